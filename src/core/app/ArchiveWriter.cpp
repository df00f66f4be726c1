// SPDX-License-Identifier: GPL-3.0-or-later
#include "ArchiveWriter.h"

#include <QtEndian>
#include <cstring>

// Gathers small little-endian items in a fixed buffer and passes them to the sink in larger
// blocks. The inline writers go to the buffer while there is room; the functions here take over
// when it is full, and when an item is longer than the whole buffer. Once the sink refuses a
// block, m_ok stays false and later bytes are dropped, so a caller may write on and ask Finish
// once at the end. Finish is also what sends the last partly filled buffer.
ArchiveWriter::ArchiveWriter(ByteSink& sink, qsizetype bufferSize)
    : m_sink(sink), m_capacity(bufferSize), m_buffer(new char[bufferSize]) {}

// m_flushed grows even when the sink has refused, because Written counts bytes taken, not bytes
// stored.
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

// 0xFFFF marks the long form, so it cannot stand for itself: 65534 takes two bytes, 65535 takes
// six.
void ArchiveWriter::Count(quint32 n) {
    if (n < 0xFFFF) {
        U16(static_cast<quint16>(n));
    } else {
        U16(0xFFFF);
        U32(n);
    }
}

char* ArchiveWriter::RoomAfterFlush(qsizetype size) {
    Flush();
    return m_ok && size <= m_capacity ? m_buffer.get() : nullptr;
}

// The length after FF FE FF grows in steps: 254 is the byte FE, 300 is FF 2C 01, and 70000 is FF
// FF FF 70 11 01 00. With the last form the head is ten bytes, the most it can be.
char* ArchiveWriter::PutWideHead(char* out, qsizetype n) {
    *out++ = char(0xFF);
    out = PutU16(out, 0xFFFE);
    if (n < 0xFF) {
        *out++ = char(n);
    } else if (n < 0xFFFE) {
        *out++ = char(0xFF);
        out = PutU16(out, quint16(n));
    } else {
        *out++ = char(0xFF);
        out = PutU16(out, 0xFFFF);
        qToLittleEndian(quint32(n), out);
        out += 4;
    }
    return out;
}

char* ArchiveWriter::PutWide(char* out, QStringView s) {
    out = PutWideHead(out, s.size());
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    if (!s.isEmpty())
        std::memcpy(out, s.utf16(), size_t(s.size()) * 2);
    return out + 2 * s.size();
#else
    for (QChar c : s)
        out = PutU16(out, c.unicode());
    return out;
#endif
}

void ArchiveWriter::WideString(QStringView s) {
    const qsizetype size = WideSize(s.size());
    if (char* out = Room(size)) {
        PutWide(out, s);
        Used(size);
        return;
    }
    if (!m_ok)
        return;
    // Longer than the buffer: the head, then the units straight from the string.
    char head[10];
    Raw(head, PutWideHead(head, s.size()) - head);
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
