#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// A guarded little-endian reader over archive bytes. Every read first checks that the bytes
// are there; the first failure is kept as an error naming what ran out, and every later read
// fails too, so a caller may check once after a group of reads.
class ArchiveReader {
public:
    explicit ArchiveReader(const QByteArray& bytes)
        : m_data(reinterpret_cast<const uchar*>(bytes.constData())), m_size(bytes.size()) {}

    bool Ok() const { return m_error.isEmpty(); }
    QString Error() const { return m_error; }
    void Fail(const QString& error) {
        if (m_error.isEmpty())
            m_error = error;
    }
    qint64 Offset() const { return m_pos; }
    qint64 Remaining() const { return m_size - m_pos; }
    bool AtEnd() const { return m_pos == m_size; }

    // False (and the error "ends early ... reading <what>") when fewer than n bytes are left.
    bool Need(qint64 n, const char* what);

    bool U8(quint8& v, const char* what);
    bool U16(quint16& v, const char* what);
    bool U32(quint32& v, const char* what);
    bool I32(qint32& v, const char* what);
    // The next n bytes, checked; null on failure.
    const uchar* Take(qint64 n, const char* what);

private:
    const uchar* m_data;
    qint64 m_size;
    qint64 m_pos = 0;
    QString m_error;
};
