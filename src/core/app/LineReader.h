// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

// Reads a text file line by line in chunks, so that a large file is never held whole and one
// line never more than its limit. A line ends at LF; one CR before it goes with the line end.
// A line longer than the limit is skipped up to its end without being kept.
class LineReader {
public:
    enum class Encoding { Utf16Le, Utf8, Cp1252 };
    enum class Status { Line, TooLong, End, Error };

    // Text lines hold far less; a longer one is not text this program reads.
    static constexpr qsizetype kMaxLineBytes = qsizetype(1) << 20;

    // Reads from the device's current position.
    LineReader(QIODevice& device, Encoding encoding, qsizetype maxLineBytes = kMaxLineBytes);

    // The next line without its line end (Line), or TooLong for a line over the limit, End
    // after the last line, Error when the device failed.
    Status Next(QString* line);
    // The number (from 1) of the line that Next gave last.
    qint64 LineNumber() const { return m_lineNumber; }

private:
    qsizetype FindLineEnd(qsizetype from) const;
    bool Fill();
    QString Decode(const char* data, qsizetype size) const;

    QIODevice& m_device;
    Encoding m_encoding;
    qsizetype m_maxLineBytes;
    QByteArray m_buffer;
    qsizetype m_start = 0; // where the unread part of the buffer begins
    bool m_atEnd = false;
    qint64 m_lineNumber = 0;
};
