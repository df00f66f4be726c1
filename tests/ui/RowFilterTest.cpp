// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/RowFilter.h"
#include "main/MirrorRow.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

TEST(RowFilter, FindsTheTextInAnyCaseWhereverItLies) {
    const struct {
        const char* haystack;
        const char* needle;
        bool found;
    } cases[] = {
        {"Hello World", "world", true},
        {"hello world", "WORLD", true},
        {"abc", "abcd", false},
        {"", "", true},
        {"x", "", true},
        // Around the eight characters compared at once: first, last, across the boundary.
        {"abcdefgh", "a", true},
        {"abcdefgh", "h", true},
        {"abcdefghi", "hi", true},
        {"abcdefghijklmnop", "gHiJ", true},
        {"abcdefghijklmnoP", "p", true},
        {"abcdefghijklmnopq", "pq", true},
        {"abcdefghijklmnopq", "pqr", false},
        // "@" | 0x20 is "`": no letter match for a character that only looks so.
        {"@@@@@@@@@@", "`", false},
        {"[[[[[[[[[[", "{", false},
        {"12345678 9", "8 9", true},
        {"\xc3\x89t\xc3\xa9 \xc3\xa0 Paris", "\xc3\xa9t\xc3\x89", true}, // Été / éTÉ
        {"\xce\xa3\xce\x9f\xce\xa6\xce\x99\xce\x91", "\xcf\x83\xce\xbf\xcf\x86",
         true}, // ΣΟΦΙΑ / σοφ
        {"\xce\xb1\xce\xb2\xce\xb3", "\xce\x92\xce\x93\xce\x94", false},
    };
    for (const auto& c : cases) {
        const RowFilter filter{QString::fromUtf8(c.needle)};
        EXPECT_EQ(filter.Holds(QString::fromUtf8(c.haystack)), c.found)
            << c.haystack << " / " << c.needle;
    }
}

// The fast search agrees with Qt's case-insensitive one on texts of every length.
TEST(RowFilter, AgreesWithQtsCaseInsensitiveSearch) {
    const QString alphabet = QString::fromUtf8("abAB z@`1\xc3\xa9\xc3\x89\xcf\x83\xce\xa3");
    QRandomGenerator random(22);
    const auto text = [&](int length) {
        QString s;
        for (int i = 0; i < length; ++i) {
            s += alphabet[random.bounded(int(alphabet.size()))];
        }
        return s;
    };
    for (int round = 0; round < 4000; ++round) {
        const QString haystack = text(random.bounded(40));
        const QString needle = text(1 + random.bounded(3));
        ASSERT_EQ(RowFilter(needle).Holds(haystack), haystack.contains(needle, Qt::CaseInsensitive))
            << haystack.toStdString() << " / " << needle.toStdString();
    }
}

TEST(RowFilter, NarrowsWhenTheTextHoldsTheOneBefore) {
    EXPECT_TRUE(RowFilter(QStringLiteral("Ann")).Narrows(RowFilter(QStringLiteral("an"))));
    EXPECT_TRUE(RowFilter(QStringLiteral("xan")).Narrows(RowFilter(QStringLiteral("AN"))));
    EXPECT_TRUE(RowFilter(QStringLiteral("a")).Narrows(RowFilter()));
    EXPECT_FALSE(RowFilter(QStringLiteral("a")).Narrows(RowFilter(QStringLiteral("an"))));
    EXPECT_FALSE(RowFilter(QStringLiteral("ab")).Narrows(RowFilter(QStringLiteral("b c"))));
}

// A row is found by what the list shows of it: the other party's name and number (with the
// "+" the list puts before a bare international number) and the text; not by fields it hides.
TEST(RowFilter, TakesARowByTheNameNumberAndTextTheListShows) {
    CSMS in;
    in.m_strFolder = QStringLiteral("Inbox");
    in.m_strFrom = QStringLiteral("Budi Santoso");
    in.m_strFromNumber = QStringLiteral("6281234567");
    in.m_strToName = QStringLiteral("Hidden");
    in.m_strToNumber = QStringLiteral("0999");
    in.m_strText = QStringLiteral("See you at Nine");
    CSMS sent = in;
    sent.m_strFolder = QStringLiteral("Sent");
    const MirrorRow inRow = MirrorRow::Of(1, in);
    const MirrorRow sentRow = MirrorRow::Of(2, sent);
    const struct {
        const char* text;
        bool inInbox;
        bool inSent;
    } cases[] = {
        {"santoso", true, false}, {"6281", true, false},   {"+6281", true, false},
        {"+81", false, false},    {"hidden", false, true}, {"0999", false, true},
        {"AT NINE", true, true},  {"nine!", false, false}, {"", true, true},
    };
    for (const auto& c : cases) {
        const RowFilter filter{QString::fromLatin1(c.text)};
        EXPECT_EQ(filter.Takes(inRow, QStringLiteral("Inbox")), c.inInbox) << c.text;
        EXPECT_EQ(filter.Takes(sentRow, QStringLiteral("Sent")), c.inSent) << c.text;
    }
}

} // namespace
