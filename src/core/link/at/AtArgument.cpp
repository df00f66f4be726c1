// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/at/AtArgument.h"

namespace AtArgument {

namespace {

// One definition of a control character for the whole namespace: QuotedText drops what matches,
// IsPlainCommandText refuses it and Printable replaces it.
bool IsControl(QChar c) {
    const ushort u = c.unicode();
    return u < 0x20 || u == 0x7F || (u >= 0x80 && u <= 0x9F);
}

// Compares with '0' to '9' because QChar::isDigit would also accept the digits of other scripts.
// Empty text gives true, so callers test for emptiness themselves.
bool AllDigits(QStringView text) {
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
    }
    return true;
}

// Only blanks are trimmed: a CR or LF pasted with a number is refused, not hidden.
QString TrimBlanks(const QString& text) {
    int start = 0;
    int end = text.size();
    while (start < end && text.at(start) == QLatin1Char(' ')) {
        ++start;
    }
    while (end > start && text.at(end - 1) == QLatin1Char(' ')) {
        --end;
    }
    return text.mid(start, end - start);
}

void SetError(QString* error, const QString& text) {
    if (error) {
        *error = text;
    }
}

} // namespace

bool Number(const QString& text, QString& out, QString* error) {
    const QString t = TrimBlanks(text);
    const bool plus = t.startsWith(QLatin1Char('+'));
    // A view into t, so t must outlive it. One "+" is skipped at most: "++49" leaves "+49", which
    // AllDigits then refuses.
    const QStringView digits = QStringView(t).mid(plus ? 1 : 0);
    if (digits.isEmpty()) {
        SetError(error, QStringLiteral("the number is empty"));
        return false;
    }
    if (!AllDigits(digits)) {
        SetError(error, QStringLiteral("the number \"%1\" may hold only digits and a leading +")
                            .arg(Printable(t)));
        return false;
    }
    // The "+" is not counted, so the accepted text can be 33 characters long.
    if (digits.size() > kMaxNumberDigits) {
        SetError(error,
                 QStringLiteral("the number is longer than %1 digits").arg(kMaxNumberDigits));
        return false;
    }
    out = t;
    return true;
}

bool Index(const QString& text, QString& out, QString* error) {
    const QString t = TrimBlanks(text);
    // Leading zeros count and are kept: "000012" passes unchanged, "0000012" is refused.
    if (t.isEmpty() || t.size() > 6 || !AllDigits(t)) {
        SetError(error, QStringLiteral("the index \"%1\" is not a number").arg(Printable(t)));
        return false;
    }
    out = t;
    return true;
}

QString QuotedText(const QString& text, int maxLength) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Dropped, not escaped: a"b\c comes out as abc.
        if (c == QLatin1Char('"') || c == QLatin1Char('\\') || IsControl(c)) {
            continue;
        }
        out.append(c);
    }
    // Cutting comes after the filtering, so removed characters use up none of maxLength. The
    // length counts UTF-16 units, and 0 gives an empty text.
    if (maxLength >= 0 && out.size() > maxLength) {
        out.truncate(maxLength);
        // Never leave half of a surrogate pair at the end.
        if (!out.isEmpty() && out.back().isHighSurrogate()) {
            // With maxLength 3, "ab" and an emoji (two units) is first cut to "ab" and a lone high
            // surrogate, then to "ab".
            out.chop(1);
        }
    }
    return out;
}

bool IsPlainCommandText(const QString& text) {
    for (const QChar c : text) {
        if (IsControl(c)) {
            return false;
        }
    }
    return true;
}

QString Printable(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        if (IsControl(c)) {
            c = QLatin1Char('?');
        }
    }
    return out;
}

} // namespace AtArgument
