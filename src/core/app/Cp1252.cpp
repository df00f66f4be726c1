// SPDX-License-Identifier: GPL-3.0-or-later
#include "Cp1252.h"

QString Cp1252::ToUnicode(const char* data, qsizetype size) {
    QString text(size, Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < size; ++i)
        out[i] = QChar(ToChar(static_cast<unsigned char>(data[i])));
    return text;
}

QByteArray Cp1252::FromUnicode(const QString& text, char replacement) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (const QChar c : text) {
        const int b = ToByte(c.unicode());
        *out++ = b < 0 ? replacement : static_cast<char>(b);
    }
    return bytes;
}
