// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QtGlobal>

// Where the store writer puts its bytes. A sink that refuses a write ends the save; the file
// being replaced is then left as it was.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual bool Write(const char* data, qint64 size) = 0;
};

// Collects everything in memory.
class ByteArraySink : public ByteSink {
public:
    bool Write(const char* data, qint64 size) override {
        m_bytes.append(data, size);
        return true;
    }
    const QByteArray& Bytes() const { return m_bytes; }
    void Reserve(qsizetype size) { m_bytes.reserve(size); }

private:
    QByteArray m_bytes;
};
