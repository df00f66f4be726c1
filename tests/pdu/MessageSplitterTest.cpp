// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdu/MessageSplitter.h"

#include <gtest/gtest.h>

namespace {
// Compares the parts a long text is cut into with a table, and checks which texts need UCS-2. Each
// row gives a text and the expected part sizes; the parameterised test splits the text, then
// checks rules that hold whatever the row says: the joined parts give the text back, a 7-bit part
// among several stays within 153 septets, and no part ends in half a surrogate pair. Sizes count
// UTF-16 units, so 76 braces stand for 152 septets.
struct SplitCase {
    const char* name;
    QString text;
    std::vector<int> partSizes; // UTF-16 units of each part
};

class SplitText : public ::testing::TestWithParam<SplitCase> {};

const QString kEmoji = QStringLiteral("😀");
} // namespace

TEST_P(SplitText, CutsWhereItShould) {
    const SplitCase& c = GetParam();
    const QStringList parts = ::SplitMessageText(c.text);
    std::vector<int> sizes;
    for (const QString& p : parts)
        sizes.push_back(int(p.size()));
    EXPECT_EQ(sizes, c.partSizes);
    EXPECT_EQ(parts.join(QString()), c.text);
    // Asked of the whole text, as one character decides for all parts: "ç" and 100 plain letters
    // are cut as 67 and 34.
    const bool ucs2 = NeedsUcs2(c.text);
    for (const QString& p : parts) {
        if (parts.size() > 1 && !ucs2) {
            EXPECT_LE(GsmSeptetCount(p), 153);
        }
        if (parts.size() > 1) {
            // Stops the test here, because back() must not be called on an empty string.
            ASSERT_FALSE(p.isEmpty());
            EXPECT_FALSE(p.back().isHighSurrogate()) << "a surrogate pair was split";
        }
    }
}

// In ucs2_pair_on_boundary the emoji fills units 67 and 68, so a cut after 67 would halve it: the
// first part ends at 66 and leaves 12 of the 78 units.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitText,
    ::testing::Values(
        SplitCase{"empty", QString(), {0}},
        SplitCase{"gsm_160", QString(160, QLatin1Char('a')), {160}},
        SplitCase{"gsm_161", QString(161, QLatin1Char('a')), {152, 9}},
        SplitCase{"gsm_304", QString(304, QLatin1Char('a')), {152, 152}},
        // An escape pair takes two septets: 159 characters with one euro fit, 160 do not.
        SplitCase{"euro_fits", QString(158, QLatin1Char('a')) + QStringLiteral("€"), {159}},
        SplitCase{"euro_overflows", QString(159, QLatin1Char('a')) + QStringLiteral("€"), {152, 8}},
        SplitCase{"all_escapes", QString(170, QLatin1Char('{')), {76, 76, 18}},
        SplitCase{"ucs2_70", QString(70, QChar(0x416)), {70}},
        SplitCase{"ucs2_71", QString(71, QChar(0x416)), {67, 4}},
        SplitCase{"ucs2_pair_on_boundary",
                  QString(66, QChar(0x416)) + kEmoji + QString(10, QChar(0x416)),
                  {66, 12}},
        SplitCase{"ucs2_pair_after_boundary",
                  QString(65, QChar(0x416)) + kEmoji + QString(10, QChar(0x416)),
                  {67, 10}},
        SplitCase{"one_accent_forces_ucs2",
                  QStringLiteral("ç") + QString(100, QLatin1Char('a')),
                  {67, 34}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NeedsUcs2, OnlyForCharactersNeitherTableHolds) {
    EXPECT_FALSE(NeedsUcs2(QString()));
    EXPECT_FALSE(NeedsUcs2(QStringLiteral("Hello @ $ _ € {} [] ~ \\ | ^ \f \r\n ΔΩ äöüßÉ")));
    for (const char16_t* s : {u"`", u"ç", u"Привет", u"مرحبا", u"中文", u"😀", u"\t"})
        EXPECT_TRUE(NeedsUcs2(QString::fromUtf16(s))) << QString::fromUtf16(s).toStdString();
    // One septet each for "a" and "Δ", two each for "{" and "€".
    EXPECT_EQ(GsmSeptetCount(QStringLiteral("a{€Δ")), 6);
}
