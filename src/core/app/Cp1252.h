// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <array>

// Windows-1252, the code page of the handheld's 8-bit texts (old store strings, 8-bit text
// files) and of the phone's command line. One table gives both directions.
namespace Cp1252 {

// The characters of 0x80..0x9F; the rest of the code page is Latin-1. Bytes the code page
// leaves undefined map to the C1 control of the same value, as Windows itself does.
inline constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The character of one byte.
constexpr char16_t ToChar(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : char16_t(byte);
}

// The byte of one character, -1 when the code page has none: the inverse of ToChar.
constexpr int ToByte(char16_t c) {
    if (c < 0x100 && ToChar(static_cast<unsigned char>(c)) == c)
        return c;
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == c)
            return 0x80 + i;
    }
    return -1;
}

QString ToUnicode(const char* data, qsizetype size);
inline QString ToUnicode(const QByteArray& bytes) {
    return ToUnicode(bytes.constData(), bytes.size());
}

// The bytes of a text; a character the code page lacks becomes replacement.
QByteArray FromUnicode(const QString& text, char replacement = '?');

} // namespace Cp1252
