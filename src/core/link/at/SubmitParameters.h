// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class CSMSMessage;

// The parameters every outgoing part is built with, in one place for the link and for anyone
// who shows the PDUs a send would write (encode-pdu).
namespace SubmitParameters {

// The type of address sending gives a destination (digits, without "+"): 0x81 for a national
// number (one that begins with "0" or has fewer than 5 digits), 0x91 otherwise, and always
// 0x91 when it was written with "+".
quint8 DestinationType(const QString& digits, bool plus);

// Fills message for one part to number ("+" and digits, as the recipient check leaves it):
// destination and its type, no service centre (the phone's own), a validity of one day and a
// status report. False, with the reason in error, for a number that is not "+" and digits.
bool Apply(CSMSMessage& message, const QString& number, const QString& text,
           QString* error = nullptr);

} // namespace SubmitParameters
