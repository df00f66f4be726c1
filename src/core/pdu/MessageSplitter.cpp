// SPDX-License-Identifier: GPL-3.0-or-later
#include "MessageSplitter.h"

#include "GsmAlphabet.h"

namespace {
constexpr int kSingleSeptets = 160;
constexpr int kPartChars = 152;
constexpr int kPartSeptets = 153; // 160 less the 7 septets of the concatenation header
constexpr int kSingleUnits = 70;
constexpr int kPartUnits = 67;

int SeptetsOf(QChar c) {
    quint8 s[2];
    return GsmAlphabet::EncodeChar(c, s);
}

QStringList SplitGsm(const QString& text) {
    QStringList parts;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        int septets = 0;
        // Whichever limit is met first ends the part: 152 plain characters reach the character
        // limit, while 76 extension characters take 152 septets and a 77th would make 154.
        while (end < text.size() && end - start < kPartChars) {
            const int n = SeptetsOf(text.at(end));
            if (septets + n > kPartSeptets)
                break;
            septets += n;
            ++end;
        }
        parts.append(text.mid(start, end - start));
        start = end;
    }
    return parts;
}

QStringList SplitUcs2(const QString& text) {
    QStringList parts;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = qMin(start + kPartUnits, text.size());
        // A pair that straddles the limit moves whole to the next part, leaving 66 units in this
        // one.
        if (end < text.size() && text.at(end - 1).isHighSurrogate() &&
            text.at(end).isLowSurrogate())
            --end;
        parts.append(text.mid(start, end - start));
        start = end;
    }
    return parts;
}
} // namespace

bool NeedsUcs2(const QString& text) {
    for (QChar c : text) {
        if (SeptetsOf(c) == 0)
            return true;
    }
    return false;
}

int GsmSeptetCount(const QString& text) {
    int count = 0;
    for (QChar c : text)
        count += SeptetsOf(c);
    return count;
}

QStringList SplitMessageText(const QString& text) {
    if (NeedsUcs2(text)) {
        if (text.size() <= kSingleUnits)
            return {text};
        return SplitUcs2(text);
    }
    if (GsmSeptetCount(text) <= kSingleSeptets)
        return {text};
    return SplitGsm(text);
}
