// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/Clock.h"

#include <QElapsedTimer>
#include <QThread>

// Real time sped up: every wait measured by this clock passes `factor` times faster, so the
// link's fixed 5 and 10 second time-outs take a fraction of that in a test against a real
// pseudo-terminal.
class FastClock : public Clock {
public:
    explicit FastClock(int factor = 25) : m_factor(factor) { m_timer.start(); }
    QDateTime Now() const override { return m_start.addMSecs(MonotonicMs()); }
    qint64 MonotonicMs() const override { return m_timer.elapsed() * m_factor; }
    void SleepMs(int ms) override { QThread::msleep(static_cast<unsigned long>(ms / m_factor)); }

private:
    int m_factor;
    QElapsedTimer m_timer;
    QDateTime m_start = QDateTime(QDate(2026, 12, 22), QTime(9, 0, 0));
};
