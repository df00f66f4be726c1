// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/LoginDelay.h"

#include <algorithm>

// Doubles the wait with each failure and stores the time it ends: the fifth failure gives 16000
// ms, the sixth 30000 ms, since 32000 is capped.
qint64 LoginDelay::WaitAfter(int failures) {
    if (failures <= 0) {
        return 0;
    }
    qint64 wait = kFirstMs;
    for (int i = 1; i < failures && wait < kMaxMs; ++i) {
        wait *= 2;
    }
    return std::min(wait, kMaxMs);
}

void LoginDelay::RecordFailure(qint64 nowMs) {
    ++m_failures;
    m_readyAtMs = nowMs + WaitAfter(m_failures);
}

qint64 LoginDelay::RemainingMs(qint64 nowMs) const {
    return std::max<qint64>(0, m_readyAtMs - nowMs);
}
