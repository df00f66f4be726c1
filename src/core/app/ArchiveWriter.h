// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ByteSink.h"

#include <QString>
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
    void WideString(const QString& s);
    // An object count: 16 bits below 0xFFFF, else FFFF and 32 bits.
    void Count(quint32 n);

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
    void Flush();

    ByteSink& m_sink;
    qsizetype m_capacity;
    std::unique_ptr<char[]> m_buffer;
    qsizetype m_used = 0;
    qint64 m_flushed = 0;
    bool m_ok = true;
};
