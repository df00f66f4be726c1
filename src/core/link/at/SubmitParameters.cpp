// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/at/SubmitParameters.h"

#include "link/at/AtArgument.h"
#include "pdu/CSMSMessage.h"

namespace {
constexpr int kOneDaySeconds = 86400;
} // namespace

quint8 SubmitParameters::DestinationType(const QString& digits, bool plus) {
    // Without "+", "0123456" and "1234" give 0x81, while "12345" gives 0x91.
    if (!plus && (digits.startsWith(QLatin1Char('0')) || digits.size() < 5)) {
        return 0x81;
    }
    return 0x91;
}

bool SubmitParameters::Apply(CSMSMessage& message, const QString& number, const QString& text,
                             QString* error) {
    QString checked;
    // Checked before the first assignment, so a refused number leaves message untouched.
    if (!AtArgument::Number(number, checked, error)) {
        return false;
    }
    const bool plus = checked.startsWith(QLatin1Char('+'));
    const QString digits = plus ? checked.mid(1) : checked;
    message.m_strMessage = text;
    message.m_strDestination = digits;
    message.m_nDestinationType = DestinationType(digits, plus);
    message.m_strServiceCentre.clear();
    message.m_bValidityPresent = true;
    message.m_nValiditySeconds = kOneDaySeconds;
    message.m_bStatusReport = true;
    return true;
}
