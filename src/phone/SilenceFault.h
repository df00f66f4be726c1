// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A phone that goes dead after a number of command lines: no echo, no answer, for the
// rest of its life.
class SilenceFault {
public:
    explicit SilenceFault(int afterCommands = -1) : m_after(afterCommands) {}

    bool Enabled() const { return m_after >= 0; }
    // True once the given number of command lines has been answered.
    bool SilentAfter(int answeredLines) const { return Enabled() && answeredLines >= m_after; }

private:
    int m_after;
};
