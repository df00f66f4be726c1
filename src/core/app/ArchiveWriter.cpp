// SPDX-License-Identifier: GPL-3.0-or-later
#include "ArchiveWriter.h"

#include <QtEndian>
#include <cstring>

ArchiveWriter::ArchiveWriter(ByteSink& sink, qsizetype bufferSize)
    : m_sink(sink), m_capacity(bufferSize), m_buffer(new char[bufferSize]) {}

void ArchiveWriter::Flush() {
    if (m_ok && m_used > 0)
        m_ok = m_sink.Write(m_buffer.get(), m_used);
    m_flushed += m_used;
    m_used = 0;
}

// A refused write keeps the buffer empty and drops everything after it.
void ArchiveWriter::RawAfterFlush(const void* data, qsizetype size) {
    Flush();
    if (!m_ok)
        return;
    if (size > m_capacity) {
        m_ok = m_sink.Write(static_cast<const char*>(data), size);
        m_flushed += size;
        return;
    }
    std::memcpy(m_buffer.get(), data, size);
    m_used = size;
}

void ArchiveWriter::Count(quint32 n) {
    if (n < 0xFFFF) {
        U16(static_cast<quint16>(n));
    } else {
        U16(0xFFFF);
        U32(n);
    }
}

void ArchiveWriter::WideString(const QString& s) {
    const quint32 n = static_cast<quint32>(s.size());
    uchar head[10];
    int h = 0;
    head[h++] = 0xFF;
    qToLittleEndian<quint16>(0xFFFE, head + h);
    h += 2;
    if (n < 0xFF) {
        head[h++] = static_cast<uchar>(n);
    } else if (n < 0xFFFE) {
        head[h++] = 0xFF;
        qToLittleEndian<quint16>(static_cast<quint16>(n), head + h);
        h += 2;
    } else {
        head[h++] = 0xFF;
        qToLittleEndian<quint16>(0xFFFF, head + h);
        h += 2;
        qToLittleEndian<quint32>(n, head + h);
        h += 4;
    }
    Raw(head, h);
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    Raw(s.utf16(), s.size() * 2);
#else
    for (QChar c : s)
        U16(c.unicode());
#endif
}

bool ArchiveWriter::Finish() {
    Flush();
    return m_ok;
}
