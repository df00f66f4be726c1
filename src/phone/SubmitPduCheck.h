// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Checks an SMS-SUBMIT PDU given after AT+CMGS=<length> the way a handset does before it
// hands it to the network: hex, the announced TPDU length, and that each TS 23.040 field
// fits. On failure the error names the field.
namespace SubmitPduCheck {

bool Check(const QByteArray& hexPdu, int announcedLength, QString* error);

} // namespace SubmitPduCheck
