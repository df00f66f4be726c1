// SPDX-License-Identifier: GPL-3.0-or-later
#include "extras/FeedbackMessage.h"

#include <QRegularExpression>

#ifndef MRSMS_FEEDBACK_NUMBER
// Must be a string literal when the build defines it, as QStringLiteral takes it.
#define MRSMS_FEEDBACK_NUMBER ""
#endif

namespace FeedbackMessage {

// Checks the number given at build time and makes the record for a feedback message. "+123456"
// passes, "+12345" and "00123456" do not; a number that fails counts as none.
bool IsInternational(const QString& number) {
    static const QRegularExpression form(QStringLiteral("^\\+[0-9]{6,20}$"));
    return form.match(number).hasMatch();
}

QString BuildNumber() {
    const QString number = QStringLiteral(MRSMS_FEEDBACK_NUMBER).trimmed();
    return IsInternational(number) ? number : QString();
}

CSMS Record(const QString& name, const QString& email, const QString& comment,
            const QString& number, const QDateTime& now) {
    CSMS r;
    r.m_strDay = now.toString(QStringLiteral("dd"));
    r.m_strMonth = now.toString(QStringLiteral("MM"));
    r.m_strYear = now.toString(QStringLiteral("yy"));
    r.m_strHour = now.toString(QStringLiteral("HH"));
    r.m_strMinute = now.toString(QStringLiteral("mm"));
    // The seconds are fixed, so a message stamped at 14:05:37 is recorded as 14:05:00.
    r.m_strSecond = QStringLiteral("00");
    // "Ann", "ann@host" and "Hi" become "Ann:ann@host:Hi". Nothing is cut here: the form keeps the
    // parts within their limits.
    r.m_strText = name + QLatin1Char(':') + email + QLatin1Char(':') + comment;
    r.m_strFolder = QStringLiteral("Sent");
    r.m_strToNumber = number;
    r.m_strToName = QStringLiteral("Name");
    r.m_bLinked = 0;
    r.m_bRead = 1;
    return r;
}

} // namespace FeedbackMessage
