// SPDX-License-Identifier: GPL-3.0-or-later
#include "CSMS.h"

#include <algorithm>

QString CSMS::MakeKey() const {
    // Written straight into one allocation: the store sets a key for every record it loads, and
    // appending piece by piece costs more than the copying itself.
    const QStringView parts[] = {m_strDay,
                                 m_strMonth,
                                 m_strYear,
                                 m_strHour,
                                 m_strMinute,
                                 m_strSecond,
                                 QStringView(m_strText).left(20)};
    qsizetype size = 0;
    for (const QStringView& part : parts)
        size += part.size();
    QString key(size, Qt::Uninitialized);
    if (size == 0)
        return key;
    QChar* out = key.data();
    for (const QStringView& part : parts) {
        std::copy(part.begin(), part.end(), out);
        out += part.size();
    }
    return key;
}

void CSMS::SetParty(const QString& number, const QString& name) {
    if (IsInFolder(QStringLiteral("Inbox"))) {
        m_strFromNumber = number;
        m_strFrom = name;
    } else {
        m_strToNumber = number;
        m_strToName = name;
    }
}
