// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineReader.h"

#include "Cp1252.h"

#include <QIODevice>
#include <QtEndian>

namespace {
constexpr qint64 kChunkBytes = 64 * 1024;
}

LineReader::LineReader(QIODevice& device, Encoding encoding, qsizetype maxLineBytes)
    : m_device(device), m_encoding(encoding), m_maxLineBytes(maxLineBytes) {}

// Index of the LF that ends the line starting at from, or -1 when the buffer holds none yet.
qsizetype LineReader::FindLineEnd(qsizetype from) const {
    if (m_encoding != Encoding::Utf16Le)
        return m_buffer.indexOf('\n', from);
    for (qsizetype i = from; i + 1 < m_buffer.size(); i += 2) {
        if (m_buffer.at(i) == '\n' && m_buffer.at(i + 1) == '\0')
            return i;
    }
    return -1;
}

bool LineReader::Fill() {
    if (m_start > 0) {
        m_buffer.remove(0, m_start);
        m_start = 0;
    }
    const QByteArray chunk = m_device.read(kChunkBytes);
    if (chunk.isEmpty()) {
        m_atEnd = true;
        return false;
    }
    m_buffer += chunk;
    return true;
}

QString LineReader::Decode(const char* data, qsizetype size) const {
    switch (m_encoding) {
    case Encoding::Utf16Le: {
        QString text(size / 2, Qt::Uninitialized);
        const uchar* p = reinterpret_cast<const uchar*>(data);
        for (qsizetype i = 0; i < text.size(); ++i)
            text[i] = QChar(qFromLittleEndian<quint16>(p + 2 * i));
        return text;
    }
    case Encoding::Utf8:
        return QString::fromUtf8(data, size);
    case Encoding::Cp1252:
        break;
    }
    return Cp1252::ToUnicode(data, size);
}

LineReader::Status LineReader::Next(QString* line) {
    const qsizetype unit = m_encoding == Encoding::Utf16Le ? 2 : 1;
    qsizetype scanned = 0; // bytes of the line already searched for its end
    bool tooLong = false;
    for (;;) {
        qsizetype end = FindLineEnd(m_start + scanned);
        const bool atLineEnd = end >= 0;
        if (!atLineEnd) {
            scanned = (m_buffer.size() - m_start) / unit * unit;
            if (scanned > m_maxLineBytes + unit) {
                // What was read of the line is let go; only its end is still looked for.
                tooLong = true;
                m_start += scanned;
                scanned = 0;
            }
            if (!m_atEnd && Fill())
                continue;
            if (!m_device.atEnd())
                return Status::Error;
            end = m_start + (m_buffer.size() - m_start) / unit * unit;
            if (end == m_start && !tooLong)
                return Status::End;
        }
        ++m_lineNumber;
        qsizetype size = end - m_start;
        if (atLineEnd && size >= unit && m_buffer.at(end - unit) == '\r' &&
            (unit == 1 || m_buffer.at(end - 1) == '\0'))
            size -= unit;
        tooLong = tooLong || size > m_maxLineBytes;
        if (!tooLong)
            *line = Decode(m_buffer.constData() + m_start, size);
        m_start = atLineEnd ? end + unit : m_buffer.size();
        return tooLong ? Status::TooLong : Status::Line;
    }
}
