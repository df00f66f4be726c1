// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/RowFilter.h"

#include "main/MirrorRow.h"
#include "main/SmsListRules.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

inline char16_t Fold(char16_t c) {
    if (c < 0x80) {
        return c >= 'A' && c <= 'Z' ? char16_t(c + 32) : c;
    }
    return char16_t(QChar::toCaseFolded(char32_t(c)));
}

inline bool RestAt(const char16_t* at, QStringView folded) {
    for (qsizetype k = 0; k < folded.size(); ++k) {
        if (Fold(at[k]) != folded[k].unicode()) {
            return false;
        }
    }
    return true;
}

} // namespace

RowFilter::RowFilter(const QString& text) : m_text(text), m_folded(Folded(text)) {}

QString RowFilter::Folded(QStringView text) {
    QString out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        out[i] = QChar(Fold(text[i].unicode()));
    }
    return out;
}

bool RowFilter::Narrows(const RowFilter& wider) const {
    return m_folded.contains(wider.m_folded);
}

// A key stroke searches every text of a large folder: the first character is looked for eight
// at a time (an ASCII letter in either case at once), and only there the rest is compared.
bool RowFilter::FoldedIn(QStringView haystack, QStringView folded) {
    const qsizetype m = folded.size();
    if (m == 0) {
        return true;
    }
    const qsizetype last = haystack.size() - m;
    if (last < 0) {
        return false;
    }
    const char16_t* p = haystack.utf16();
    const char16_t first = folded[0].unicode();
    if (first >= 0x80) {
        for (qsizetype i = 0; i <= last; ++i) {
            if (RestAt(p + i, folded)) {
                return true;
            }
        }
        return false;
    }
    // "a" | 0x20 and "A" | 0x20 are both "a"; a character that only looks so is checked below.
    const char16_t either = first >= 'a' && first <= 'z' ? 0x20 : 0;
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i wanted = _mm_set1_epi16(short(first));
    const __m128i mask = _mm_set1_epi16(short(either));
    for (; i + 8 <= last + 1; i += 8) {
        const __m128i chars =
            _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), mask);
        unsigned bits = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(chars, wanted)));
        while (bits != 0) {
            const int lane = __builtin_ctz(bits) / 2;
            bits &= ~(3u << (lane * 2));
            if (RestAt(p + i + lane, folded)) {
                return true;
            }
        }
    }
#endif
    for (; i <= last; ++i) {
        if ((p[i] | either) == first && RestAt(p + i, folded)) {
            return true;
        }
    }
    return false;
}

bool RowFilter::Holds(QStringView field) const {
    return FoldedIn(field, m_folded);
}

bool RowFilter::HoldsShown(const QString& field) const {
    if (FoldedIn(field, m_folded)) {
        return true;
    }
    // Shown as "+" and the field: a text from its "+" on starts the field.
    return m_folded.startsWith(QLatin1Char('+')) && SmsListRules::WithPlus(field) != field &&
           FoldedIn(QStringView(field).left(m_folded.size() - 1), QStringView(m_folded).mid(1));
}

bool RowFilter::Takes(const MirrorRow& row, const QString& folder) const {
    if (IsEmpty()) {
        return true;
    }
    const bool inbox = Folder::Same(folder, Folder::Inbox());
    return HoldsShown(inbox ? row.from : row.toName) ||
           HoldsShown(inbox ? row.fromNumber : row.toNumber) || Holds(row.text);
}
