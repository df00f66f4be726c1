// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextEncodingDetector.h"

#include <QString>

int TextEncodingDetector::Mark() const {
    if (m_head.startsWith("\xFF\xFE"))
        return 2;
    if (m_head.startsWith("\xEF\xBB\xBF"))
        return 3;
    return 0;
}

void TextEncodingDetector::Feed(QByteArrayView chunk) {
    if (m_head.size() < 3)
        m_head += chunk.first(qMin<qsizetype>(3 - m_head.size(), chunk.size())).toByteArray();
    for (qsizetype i = 0; i < chunk.size(); ++i) {
        if (chunk[i] == '\0') {
            m_anyNul = true;
            m_oddNul = m_oddNul || (m_size + i) % 2 == 1;
        }
    }
    m_size += chunk.size();
    if (!m_utf8.hasError())
        (void)QString(m_utf8.decode(chunk));
    m_tail = (m_tail + chunk.last(qMin<qsizetype>(4, chunk.size())).toByteArray()).right(4);
}

bool TextEncodingDetector::NeedsMore() const {
    return m_head.size() < 3 || (m_unicode && Mark() == 0);
}

namespace {
// The decoder keeps a character cut off by the end to itself: look for its lead byte.
bool EndsWithWholeCharacter(const QByteArray& tail) {
    for (qsizetype i = tail.size() - 1, back = 1; i >= 0; --i, ++back) {
        const uchar c = uchar(tail.at(i));
        if ((c & 0xC0) == 0x80)
            continue; // a continuation byte
        const int length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        return back >= length;
    }
    return true;
}
} // namespace

TextEncodingDetector::Result TextEncodingDetector::Finish() const {
    using Encoding = LineReader::Encoding;
    Result r;
    switch (Mark()) {
    case 2:
        return {Encoding::Utf16Le, 2, true};
    case 3:
        return {Encoding::Utf8, 3, true};
    default:
        break;
    }
    if (!m_unicode)
        return r;
    if (m_size % 2 == 0 && m_oddNul)
        return {Encoding::Utf16Le, 0, true};
    // A NUL byte is valid UTF-8, but text does not hold one: read so, a save would keep junk.
    if (m_anyNul) {
        r.text = false;
        return r;
    }
    if (!m_utf8.hasError() && EndsWithWholeCharacter(m_tail))
        r.encoding = Encoding::Utf8;
    return r;
}

TextEncodingDetector::Result TextEncodingDetector::Detect(QByteArrayView bytes, bool unicode) {
    TextEncodingDetector d(unicode);
    d.Feed(bytes);
    return d.Finish();
}
