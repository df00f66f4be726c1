// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ByteSink.h"

#include <QString>
#include <QStringView>
#include <QtEndian>
#include <cstring>
#include <memory>

// Writes archive items little-endian through a buffer into a sink. A refused write makes
// every later one fail; Finish reports whether all bytes reached the sink.
class ArchiveWriter {
public:
    explicit ArchiveWriter(ByteSink& sink, qsizetype bufferSize = 64 * 1024);

    void U8(quint8 v) { Raw(&v, 1); }
    void U16(quint16 v) {
        uchar b[2];
        qToLittleEndian(v, b);
        Raw(b, 2);
    }
    void U32(quint32 v) {
        uchar b[4];
        qToLittleEndian(v, b);
        Raw(b, 4);
    }
    void I32(qint32 v) { U32(static_cast<quint32>(v)); }
    // A wide string: FF FE FF, the length in code units in its shortest form, the code units.
    void WideString(QStringView s);
    // An object count: 16 bits below 0xFFFF, else FFFF and 32 bits.
    void Count(quint32 n);

    // Bytes WideString writes for a string of this many code units.
    static qsizetype WideSize(qsizetype units) {
        return 3 + (units < 0xFF ? 1 : units < 0xFFFE ? 3 : 7) + 2 * units;
    }
    // WideString at out, which has WideSize(s.size()) bytes of room; gives the end.
    static char* PutWide(char* out, QStringView s);
    static char* PutWideHead(char* out, qsizetype units);
    static char* PutU16(char* out, quint16 v) {
        qToLittleEndian(v, out);
        return out + 2;
    }
    static char* PutI32(char* out, qint32 v) {
        qToLittleEndian(v, out);
        return out + 4;
    }
    // Room for size more bytes in the buffer, flushed first when needed, to be filled and then
    // taken with Used(size). Null when size exceeds the buffer or a write failed: the caller
    // then writes item by item.
    char* Room(qsizetype size) {
        if (Q_LIKELY(m_used + size <= m_capacity && m_ok))
            return m_buffer.get() + m_used;
        return RoomAfterFlush(size);
    }
    void Used(qsizetype size) { m_used += size; }

    bool Finish(); // flushes; false when the sink refused any write
    bool Ok() const { return m_ok; }
    // Bytes taken so far, whether or not they have reached the sink yet.
    qint64 Written() const { return m_flushed + m_used; }

private:
    void Raw(const void* data, qsizetype size) {
        if (Q_LIKELY(m_used + size <= m_capacity)) {
            std::memcpy(m_buffer.get() + m_used, data, size);
            m_used += size;
        } else {
            RawAfterFlush(data, size);
        }
    }
    void RawAfterFlush(const void* data, qsizetype size);
    char* RoomAfterFlush(qsizetype size);
    void Flush();

    ByteSink& m_sink;
    qsizetype m_capacity;
    std::unique_ptr<char[]> m_buffer;
    qsizetype m_used = 0;
    qint64 m_flushed = 0;
    bool m_ok = true;
};
