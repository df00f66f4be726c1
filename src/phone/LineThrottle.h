// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// A slow line: lets at most a given number of bytes per second through, in small bursts.
class LineThrottle {
public:
    explicit LineThrottle(int bytesPerSecond = 0) : m_bps(bytesPerSecond) {}

    bool Enabled() const { return m_bps > 0; }
    // Bytes that may be sent at time nowMs (milliseconds of any steady clock).
    int Allowance(qint64 nowMs);
    void Spent(int bytes) { m_tokens -= bytes; }
    // Milliseconds until the next byte may go.
    int WaitMs() const;

private:
    int m_bps;
    double m_tokens = 1.0;
    qint64 m_last = -1;
};
