// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Helpers over PDUs kept as hex text with the service-centre part in front.
namespace PduHex {

// True when text is a non-empty, even-length run of hex digits.
bool IsHex(const QByteArray& text);

// Octets after the service-centre part (the <length> of +CMGL/+CMGR/+CMGS), or -1 with
// a reason when the text is not a whole PDU.
int TpduLength(const QByteArray& hexPdu, QString* error = nullptr);

} // namespace PduHex
