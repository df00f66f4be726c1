// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LineReader.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringDecoder>

// Which encoding a text file is in, from its bytes alone (fed in chunks, so that a large file is
// never held whole). A byte-order mark decides: FF FE is UTF-16LE, EF BB BF is UTF-8. Without
// one, a text read as Unicode is UTF-16LE when its length is even and it holds a NUL byte at
// an odd offset (the high byte of an ASCII character), else UTF-8 when it is valid UTF-8, else
// Windows-1252; any other one with a NUL byte is not text. An 8-bit text without a mark is
// Windows-1252.
class TextEncodingDetector {
public:
    struct Result {
        LineReader::Encoding encoding = LineReader::Encoding::Cp1252;
        int markBytes = 0; // the byte-order mark to skip
        bool text = true;  // false: NUL bytes in what is not UTF-16LE
        bool operator==(const Result& o) const {
            return encoding == o.encoding && markBytes == o.markBytes && text == o.text;
        }
    };

    explicit TextEncodingDetector(bool unicode) : m_unicode(unicode) {}

    void Feed(QByteArrayView chunk);
    // Whether more bytes could change the result (false once a mark has been seen).
    bool NeedsMore() const;
    Result Finish() const;

    static Result Detect(QByteArrayView bytes, bool unicode);

private:
    int Mark() const;

    bool m_unicode;
    QByteArray m_head; // the first three bytes
    QByteArray m_tail; // the last four bytes, for a character cut off by the end
    qint64 m_size = 0;
    bool m_oddNul = false;
    bool m_anyNul = false;
    QStringDecoder m_utf8{QStringDecoder::Utf8};
};
