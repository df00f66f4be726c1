// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CSMS.h"

#include <QByteArray>
#include <QString>

// Records for store tests, filled field by field so that look-alikes differ in one place only.
struct RecordBuilder {
    CSMS r;
    RecordBuilder(const QString& from, const QString& text,
                  const QString& folder = Folder::Inbox()) {
        r.m_strDay = QStringLiteral("22");
        r.m_strMonth = QStringLiteral("12");
        r.m_strYear = QStringLiteral("26");
        r.m_strHour = QStringLiteral("10");
        r.m_strMinute = QStringLiteral("30");
        r.m_strSecond = QStringLiteral("15");
        r.m_strFrom = from;
        r.m_strText = text;
        r.m_strFolder = folder;
    }
    RecordBuilder& Time(const char* hh, const char* mm, const char* ss) {
        r.m_strHour = QLatin1String(hh);
        r.m_strMinute = QLatin1String(mm);
        r.m_strSecond = QLatin1String(ss);
        return *this;
    }
    RecordBuilder& To(const QString& number, const QString& name = QString()) {
        r.m_strToNumber = number;
        r.m_strToName = name;
        return *this;
    }
    operator CSMS() const { return r; }
};

inline QByteArray Hex(const char* spaced) {
    return QByteArray::fromHex(QByteArray(spaced));
}

// A wide string as the archive writes it, for lengths below 255.
inline QByteArray WideBytes(const QString& s) {
    // The length counts UTF-16 units, not bytes, and each unit goes low byte first: "Ann" gives FF
    // FE FF 03 41 00 6E 00 6E 00.
    QByteArray b = Hex("FF FE FF");
    b.append(char(s.size()));
    for (QChar c : s) {
        b.append(char(c.unicode() & 0xFF));
        b.append(char(c.unicode() >> 8));
    }
    return b;
}
