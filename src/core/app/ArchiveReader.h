// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <QtGlobal>

class QIODevice;

// A guarded little-endian reader over archive bytes, held in memory or read from a device in
// chunks. Every read first checks that the bytes are there; the first failure is kept as an
// error naming what ran out, and every later read fails too, so a caller may check once after
// a group of reads. A pointer from Take stays valid until the next read.
class ArchiveReader {
public:
    explicit ArchiveReader(const QByteArray& bytes)
        : m_window(reinterpret_cast<const uchar*>(bytes.constData())), m_end(bytes.size()),
          m_size(bytes.size()) {}
    // size: the bytes the device holds from its current position; nothing beyond is read.
    ArchiveReader(QIODevice& device, qint64 size) : m_device(&device), m_size(size) {}

    bool Ok() const { return m_error.isEmpty(); }
    QString Error() const { return m_error; }
    void Fail(const QString& error) {
        if (m_error.isEmpty())
            m_error = error;
    }
    qint64 Offset() const { return m_pos; }
    qint64 Remaining() const { return m_size - m_pos; }
    bool AtEnd() const { return m_pos == m_size; }

    // The next n bytes, checked; null on failure ("ends early ... <what> ...").
    const uchar* Take(qint64 n, const char* what) {
        if (Q_LIKELY(n >= 0 && n <= m_end - m_pos && m_error.isEmpty())) {
            const uchar* p = m_window + (m_pos - m_windowStart);
            m_pos += n;
            return p;
        }
        return TakeAfterFill(n, what);
    }
    bool U8(quint8& v, const char* what) { return Get(v, what); }
    bool U16(quint16& v, const char* what) { return Get(v, what); }
    bool U32(quint32& v, const char* what) { return Get(v, what); }
    bool I32(qint32& v, const char* what) { return Get(v, what); }

private:
    template <typename T> bool Get(T& v, const char* what) {
        const uchar* p = Take(sizeof(T), what);
        if (p)
            v = qFromLittleEndian<T>(p);
        return p != nullptr;
    }
    const uchar* TakeAfterFill(qint64 n, const char* what);
    bool Fill(qint64 n);
    bool NotThere(qint64 n, const char* what);

    QIODevice* m_device = nullptr;
    QByteArray m_buffer;             // device mode: the bytes read and not yet taken
    const uchar* m_window = nullptr; // the bytes from m_windowStart to m_end
    qint64 m_windowStart = 0;
    qint64 m_end = 0;
    qint64 m_size = 0;
    qint64 m_pos = 0;
    QString m_error;
};
