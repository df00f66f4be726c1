// SPDX-License-Identifier: GPL-3.0-or-later
#include "ArchiveReader.h"

#include <QIODevice>
#include <cstring>

namespace {
constexpr qint64 kChunk = 256 * 1024;
}

bool ArchiveReader::NotThere(qint64 n, const char* what) {
    if (Ok())
        Fail(QStringLiteral("the file ends early: the %1 at byte %2 needs %3 bytes, %4 are left")
                 .arg(QLatin1String(what))
                 .arg(m_pos)
                 .arg(n)
                 .arg(Remaining()));
    return false;
}

// Keeps the bytes not yet taken and reads on until n of them are there. n has been checked
// against the size, so the buffer never grows beyond what the device holds.
bool ArchiveReader::Fill(qint64 n) {
    const qint64 kept = m_end - m_pos;
    const qint64 wanted = qMin(qMax(n, kChunk), Remaining());
    if (m_buffer.size() < wanted)
        m_buffer.resize(wanted);
    char* base = m_buffer.data();
    if (kept > 0)
        std::memmove(base, base + (m_pos - m_windowStart), kept);
    m_windowStart = m_pos;
    m_window = reinterpret_cast<const uchar*>(base);
    qint64 have = kept;
    while (have < wanted) {
        const qint64 got = m_device->read(base + have, wanted - have);
        if (got <= 0) {
            if (got < 0)
                Fail(QStringLiteral("the file cannot be read at byte %1: %2")
                         .arg(m_pos + have)
                         .arg(m_device->errorString()));
            break;
        }
        have += got;
    }
    m_end = m_pos + have;
    return have >= n;
}

const uchar* ArchiveReader::TakeAfterFill(qint64 n, const char* what) {
    if (!Ok() || n < 0 || n > Remaining() || !m_device || !Fill(n)) {
        NotThere(n, what);
        return nullptr;
    }
    const uchar* p = m_window;
    m_pos += n;
    return p;
}
