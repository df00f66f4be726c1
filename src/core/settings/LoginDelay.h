// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// After each wrong password the next try has to wait longer: 1 s, 2 s, 4 s ... at most 30 s.
// Times are the monotonic milliseconds of the caller's clock.
class LoginDelay {
public:
    static constexpr qint64 kFirstMs = 1000;
    static constexpr qint64 kMaxMs = 30000;

    void RecordFailure(qint64 nowMs);
    // Takes up failures counted earlier (another run) whose wait ends at readyAtMs.
    void Restore(int failures, qint64 readyAtMs) {
        m_failures = failures;
        m_readyAtMs = readyAtMs;
    }
    bool Ready(qint64 nowMs) const { return nowMs >= m_readyAtMs; }
    qint64 RemainingMs(qint64 nowMs) const;
    int Failures() const { return m_failures; }
    // The wait that follows the n-th wrong password (n from 1).
    static qint64 WaitAfter(int failures);

private:
    int m_failures = 0;
    qint64 m_readyAtMs = 0;
};
