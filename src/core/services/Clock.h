// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>

// Wall time for message time stamps, a monotonic count for time-outs, and waiting. Tests pass
// a FakeClock so that time-outs and dates are under their control.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime Now() const = 0;
    virtual qint64 MonotonicMs() const = 0;
    virtual void SleepMs(int ms) = 0;
};

class SystemClock : public Clock {
public:
    QDateTime Now() const override;
    qint64 MonotonicMs() const override;
    void SleepMs(int ms) override;
};

// A clock that stands still until told to move; SleepMs moves it.
class FakeClock : public Clock {
public:
    explicit FakeClock(const QDateTime& start) : m_now(start) {}
    QDateTime Now() const override { return m_now.addMSecs(m_elapsed); }
    qint64 MonotonicMs() const override { return m_elapsed; }
    void SleepMs(int ms) override { m_elapsed += ms; }
    void Advance(qint64 ms) { m_elapsed += ms; }

private:
    QDateTime m_now;
    qint64 m_elapsed = 0;
};
