// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PartyKey.h"

namespace {

constexpr int kSignificantDigits = 9;

// What may stand between the digits of a number as people write it.
bool IsNumberPunctuation(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('.') ||
           c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char('/');
}

// The digits of a text that is a number, else an empty text.
QString NumberDigits(const QString& text) {
    QString digits;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits.append(c);
        } else if (!(i == 0 && c == QLatin1Char('+')) && !IsNumberPunctuation(c)) {
            return QString();
        }
    }
    return digits;
}

} // namespace

namespace PartyKey {

QString Of(const QString& address) {
    const QString text = address.trimmed();
    const QString digits = NumberDigits(text);
    if (digits.isEmpty()) {
        return text;
    }
    return digits.size() >= kSignificantDigits ? digits.right(kSignificantDigits) : digits;
}

bool Same(const QString& a, const QString& b) {
    return Of(a) == Of(b);
}

} // namespace PartyKey
