// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Cp1252.h"

#include <gtest/gtest.h>

// Both directions come from one table: every byte reads as a character that writes back as the
// same byte, and no other character has a byte.
TEST(Cp1252, EachDirectionIsTheInverseOfTheOther) {
    QByteArray all(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        all[b] = char(b);
    const QString text = Cp1252::ToUnicode(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(Cp1252::FromUnicode(text), all);

    int withByte = 0;
    for (int u = 0; u < 0x10000; ++u) {
        const int b = Cp1252::ToByte(char16_t(u));
        if (b < 0)
            continue;
        ++withByte;
        EXPECT_EQ(Cp1252::ToChar(static_cast<unsigned char>(b)), char16_t(u)) << u;
    }
    EXPECT_EQ(withByte, 256);
}

TEST(Cp1252, KnownCharactersAndTheReplacement) {
    const struct {
        char16_t c;
        int byte; // -1: none
    } rows[] = {{u'A', 0x41},   {u'\r', 0x0D},  {0x20AC, 0x80}, {0x201A, 0x82}, {0x2122, 0x99},
                {0x0178, 0x9F}, {0x00A0, 0xA0}, {u'é', 0xE9},   {0x00FF, 0xFF}, {0x0081, 0x81},
                {0x0080, -1},   {0x009E, -1},   {0x0416, -1},   {0xD83D, -1}};
    for (const auto& r : rows)
        EXPECT_EQ(Cp1252::ToByte(r.c), r.byte) << int(r.c);
    EXPECT_EQ(Cp1252::FromUnicode(QStringLiteral("5€ Жx")), QByteArray("5\x80 ?x"));
    EXPECT_EQ(Cp1252::FromUnicode(QStringLiteral("Ж"), '_'), QByteArray("_"));
    EXPECT_EQ(Cp1252::ToUnicode(QByteArray("\x80\x9f\xe9")), QStringLiteral("€Ÿé"));
}
