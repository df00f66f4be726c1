// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "phone/PhoneState.h"

#include <QByteArrayList>

// A stored message as a phone in text mode (AT+CMGF=1) lists it: the header
// +CMGL: 3,"REC READ","+6281234567",,"26/12/23,09:00:00+28" and the text on the next line.
// A GSM 7-bit SMS-DELIVER gives its sender, time stamp and text; other messages give an
// empty address and their user data (or the TPDU) in hex, as phones show data they cannot
// print.
namespace TextModeEntry {

QByteArrayList Lines(const StoredMessage& message);

} // namespace TextModeEntry
