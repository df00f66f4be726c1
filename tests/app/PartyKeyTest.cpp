// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PartyKey.h"

#include <gtest/gtest.h>

TEST(PartyKey, KeysOfTheFormsAnAddressTakes) {
    const struct {
        const char* address;
        const char* key;
    } rows[] = {
        {"+6281234567890", "234567890"}, // long numbers: their last nine digits
        {"081234567890", "234567890"},
        {"62 812-3456-7890", "234567890"},
        {"(0812) 3456.7890", "234567890"},
        {"123456789", "123456789"}, // exactly nine: whole
        {"12345678", "12345678"},   // shorter: whole, no prefix dropped
        {"+123", "123"},
        {"  5554  ", "5554"},
        {"TELKOMSEL", "TELKOMSEL"}, // alphanumeric senders: whole, as written
        {"Bank 24", "Bank 24"},
        {"0812+3456789", "0812+3456789"}, // a "+" inside is no number
        {"*123#", "*123#"},
        {"", ""},
        {"   ", ""},
    };
    for (const auto& r : rows)
        EXPECT_EQ(PartyKey::Of(QString::fromUtf8(r.address)), QString::fromUtf8(r.key))
            << r.address;
}

TEST(PartyKey, OnePersonsNumbersAreOnePartyAndOthersAreNot) {
    EXPECT_TRUE(PartyKey::Same(QStringLiteral("0812345678901"), QStringLiteral("+62812345678901")));
    EXPECT_TRUE(PartyKey::Same(QStringLiteral("Telkomsel "), QStringLiteral("Telkomsel")));
    // Short codes that share trailing digits are different services.
    EXPECT_FALSE(PartyKey::Same(QStringLiteral("12345"), QStringLiteral("2345")));
    EXPECT_FALSE(PartyKey::Same(QStringLiteral("0812345678901"), QStringLiteral("0812345678902")));
    // Senders compare as they are written, case included.
    EXPECT_FALSE(PartyKey::Same(QStringLiteral("Info"), QStringLiteral("INFO")));
}
