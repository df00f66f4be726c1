// SPDX-License-Identifier: GPL-3.0-or-later
#include "phone/LineThrottle.h"

#include <algorithm>
#include <climits>
#include <cmath>

// Works as a token bucket: Allowance refills it for the time since its last call, Spent draws it
// down and WaitMs tells when one whole byte will be available again.
int LineThrottle::Allowance(qint64 nowMs) {
    if (!Enabled())
        return INT_MAX;
    if (m_last >= 0) {
        // Idle time saves up at most 50 ms worth: 50 bytes at 1000 bytes per second, and at least
        // one byte at low speeds.
        const double burst = std::max(1.0, m_bps / 20.0);
        m_tokens = std::min(burst, m_tokens + (nowMs - m_last) * m_bps / 1000.0);
    }
    m_last = nowMs;
    return static_cast<int>(std::floor(std::max(0.0, m_tokens)));
}

int LineThrottle::WaitMs() const {
    if (!Enabled() || m_tokens >= 1.0)
        return 0;
    return std::max(1, static_cast<int>(std::ceil((1.0 - m_tokens) * 1000.0 / m_bps)));
}
