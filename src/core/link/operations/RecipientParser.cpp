// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/operations/RecipientParser.h"

#include "link/at/AtArgument.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// Longest address a TP-DA field carries: ten octets of two digits.
constexpr int kMaxAddressDigits = 20;

// Splits at ";" that are not inside "<...>", so a stray ";" in a number cannot cut a recipient
// in two halves that both look valid.
QStringList SplitOutsideBrackets(const QString& text) {
    // An unclosed "<" keeps the rest of the text in one piece: "Ann<0811;0812" is not cut, and
    // ParsePiece then finds no ">" and takes it whole as a number. The last piece is appended even
    // when empty, which ParseRecipients skips.
    QStringList pieces;
    QString current;
    bool inBrackets = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('<')) {
            inBrackets = true;
        } else if (c == QLatin1Char('>')) {
            inBrackets = false;
        } else if (c == QLatin1Char(';') && !inBrackets) {
            pieces.append(current);
            current.clear();
            continue;
        }
        current.append(c);
    }
    pieces.append(current);
    return pieces;
}

// A piece shorter than four characters is tested over its whole length, so "081" counts as digits
// while "12<0811>" does not, its third character being "<".
bool StartsWithFourDigits(const QString& piece) {
    const int n = qMin(4, piece.size());
    for (int i = 0; i < n; ++i) {
        if (piece.at(i) < QLatin1Char('0') || piece.at(i) > QLatin1Char('9')) {
            return false;
        }
    }
    return true;
}

QString WithoutPlus(const QString& s) {
    return s.startsWith(QLatin1Char('+')) ? s.mid(1) : s;
}

Recipient ParsePiece(const QString& piece) {
    Recipient r;
    r.entry = piece;
    const int open = piece.indexOf(QLatin1Char('<'));
    const int close = open < 0 ? -1 : piece.indexOf(QLatin1Char('>'), open + 1);
    // Text after ">" would be silently dropped; such a piece is taken whole as a number so the
    // check of the number reports it.
    const bool named = open >= 0 && close > open && !StartsWithFourDigits(piece) &&
                       piece.mid(close + 1).trimmed().isEmpty();
    if (!named) {
        r.name = piece;
        r.number = piece;
        return r;
    }
    r.name = piece.left(open).trimmed();
    r.name.replace(QLatin1Char(';'), QLatin1Char(' '));
    // For "Ann <0811>" open is 4 and close is 9, so four characters from position 5 give "0811",
    // and the name to the left is trimmed to "Ann".
    r.number = piece.mid(open + 1, close - open - 1).trimmed();
    if (r.name.isEmpty()) {
        r.name = r.number;
    }
    return r;
}

} // namespace

QVector<Recipient> ParseRecipients(const QString& text) {
    QVector<Recipient> recipients;
    for (const QString& raw : SplitOutsideBrackets(text)) {
        const QString piece = raw.trimmed();
        if (!piece.isEmpty()) {
            recipients.append(ParsePiece(piece));
        }
    }
    return recipients;
}

// split() gives at least one element even for an empty string, and value(i) gives an empty string
// past the end of the shorter list. "Ann;Bob" with "0811" therefore becomes "Ann<0811>;Bob<>": the
// missing number stays visible instead of shifting the pairs.
QString BuildRecipientText(const QString& names, const QString& numbers) {
    const QStringList nameList = names.split(QLatin1Char(';'));
    const QStringList numberList = numbers.split(QLatin1Char(';'));
    const int count = qMax(nameList.size(), numberList.size());
    QString text;
    for (int i = 0; i < count; ++i) {
        const QString name = nameList.value(i);
        const QString number = numberList.value(i);
        if (i > 0) {
            text += QLatin1Char(';');
        }
        if (WithoutPlus(name) == WithoutPlus(number)) {
            // One of them may carry the "+" the other lost: shown once, with it.
            text += number.startsWith(QLatin1Char('+')) ? number : name;
        } else {
            text += name + QLatin1Char('<') + number + QLatin1Char('>');
        }
    }
    return text;
}

// With the name "+62811" and the number "62811" the name is returned. The test for an empty number
// matters because a name of just "+" would otherwise match it and be taken as the number.
QString ReplyNumber(const QString& fromName, const QString& fromNumber) {
    if (!fromNumber.isEmpty() && !fromNumber.startsWith(QLatin1Char('+')) &&
        fromName == QLatin1Char('+') + fromNumber) {
        return fromName;
    }
    return fromNumber;
}

// Both outputs are cleared before typed is read, so typed must not be the same string as number or
// error. On a false result number stays empty.
bool NormalizeSendNumber(const QString& typed, QString& number, QString& error) {
    number.clear();
    error.clear();
    QString plain = typed;
    // The hyphen stands last in the class so that it means itself and not a range.
    plain.remove(QRegularExpression(QStringLiteral("[ .()-]")));
    QString checked;
    if (!AtArgument::Number(plain, checked, &error)) {
        return false;
    }
    // The "+" is not counted as a digit: "+" and 20 digits pass, 21 digits fail with or without
    // it.
    const int digits = checked.startsWith(QLatin1Char('+')) ? checked.size() - 1 : checked.size();
    if (digits > kMaxAddressDigits) {
        error = QStringLiteral("the number is longer than %1 digits").arg(kMaxAddressDigits);
        return false;
    }
    number = checked;
    return true;
}
