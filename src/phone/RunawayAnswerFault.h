// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// Answers that do not end as they should: a phone that keeps sending lines, one that
// sends a byte now and then and never a line end, a listing that starts over and over,
// and one line far longer than any answer.
class RunawayAnswerFault {
public:
    enum class Kind { None, Stream, Trickle, Listing, LongLine };

    void StreamAfter(int lines) { m_streamAfter = lines; }
    void TrickleAfter(int lines) { m_trickleAfter = lines; }
    void EndlessListing() { m_endlessListing = true; }
    void LongLine(int commandLine, qint64 bytes) {
        m_longLineAt = commandLine;
        m_longLineBytes = bytes;
    }

    // How the answer to command line n (counting from 1) runs away, if it does. A stream
    // or a trickle takes the line after the given number of answered ones.
    Kind For(int commandLine) const {
        if (m_streamAfter >= 0 && commandLine == m_streamAfter + 1)
            return Kind::Stream;
        if (m_trickleAfter >= 0 && commandLine == m_trickleAfter + 1)
            return Kind::Trickle;
        if (commandLine == m_longLineAt)
            return Kind::LongLine;
        return Kind::None;
    }
    bool ListingNeverEnds() const { return m_endlessListing; }
    qint64 LongLineBytes() const { return m_longLineBytes; }

private:
    int m_streamAfter = -1;
    int m_trickleAfter = -1;
    bool m_endlessListing = false;
    int m_longLineAt = 0;
    qint64 m_longLineBytes = 0;
};
