// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The message of the benchmarks: number i of a large store, with its date, time and a text of
// 160 characters; the caller sets its folder and other party.
#include "app/CSMS.h"

#include <QString>

inline QString BenchTwoDigits(int n) {
    return QString::number(n % 100).rightJustified(2, QLatin1Char('0'));
}

inline CSMS BenchMessage(int i) {
    static const QString alphabet =
        QStringLiteral("abcdefghijklmnopqrstuvwxyz ABCDEFGHIJ0123456789.,");
    CSMS r;
    r.m_strDay = BenchTwoDigits(1 + i % 28);
    r.m_strMonth = BenchTwoDigits(1 + (i / 28) % 12);
    r.m_strYear = QStringLiteral("26");
    r.m_strHour = BenchTwoDigits(i % 24);
    r.m_strMinute = BenchTwoDigits(i % 60);
    r.m_strSecond = BenchTwoDigits((i * 7) % 60);
    QString text(160, Qt::Uninitialized);
    for (int c = 0; c < 160; ++c) {
        text[c] = alphabet[(i * 31 + c * 7) % alphabet.size()];
    }
    r.m_strText = text;
    return r;
}
