// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Drops the line in the middle of the first listing (AT+CMGL, AT+CPBR) that has more
// than a given number of entries, after sending that many.
class ListingHangupFault {
public:
    explicit ListingHangupFault(int afterEntries = -1) : m_after(afterEntries) {}

    // Entries a listing may send before the line drops, or -1 for no limit.
    int Limit() const { return m_fired ? -1 : m_after; }
    // The limit cut a listing short; it fires once.
    void Fire() { m_fired = true; }

private:
    int m_after;
    bool m_fired = false;
};
