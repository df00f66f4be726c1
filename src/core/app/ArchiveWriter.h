#pragma once

#include "ByteSink.h"

#include <QByteArray>
#include <QString>

// Writes archive items little-endian through a buffer into a sink. A refused write makes
// every later one fail; Finish reports whether all bytes reached the sink.
class ArchiveWriter {
public:
    explicit ArchiveWriter(ByteSink& sink, qsizetype bufferSize = 64 * 1024);

    void U8(quint8 v);
    void U16(quint16 v);
    void U32(quint32 v);
    void I32(qint32 v) { U32(static_cast<quint32>(v)); }
    // A wide string: FF FE FF, the length in code units in its shortest form, the code units.
    void WideString(const QString& s);
    // An object count: 16 bits below 0xFFFF, else FFFF and 32 bits.
    void Count(quint32 n);

    bool Finish(); // flushes; false when the sink refused any write
    bool Ok() const { return m_ok; }

private:
    void Reserve(qsizetype n);
    void Raw(const void* data, qsizetype size);
    void Flush();

    ByteSink& m_sink;
    qsizetype m_bufferSize;
    QByteArray m_buffer;
    bool m_ok = true;
};
