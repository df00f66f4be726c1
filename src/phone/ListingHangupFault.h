#pragma once

// Drops the line in the middle of the first listing (AT+CMGL, AT+CPBR) that has more
// than a given number of entries, after sending that many.
class ListingHangupFault {
public:
    explicit ListingHangupFault(int afterEntries = -1) : m_after(afterEntries) {}

    // The number of entries to send before hanging up, or -1 to send the whole listing.
    // Fires once.
    int Cut(int entries) {
        if (m_after < 0 || m_fired || entries <= m_after)
            return -1;
        m_fired = true;
        return m_after;
    }

private:
    int m_after;
    bool m_fired = false;
};
