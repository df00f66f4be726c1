// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/at/ListingParser.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using ListingParser::Entry;

// Checks how an AT+CMGL listing is cut into entries and how linked message parts become one
// record, all on text and records built in memory, with no port. Listings carry the literal marks
// <CR><LF> between lines instead of control characters. The join tests build their records with
// Part; the table sorts them with SortForJoin before JoinLinkedParts, while the last test passes
// parts already in order.
TEST(ListingParserTest, EntriesIndexesAndPdus) {
    // As ReadListing collects it: the echo glued to the first header, then separators.
    const QString listing = QStringLiteral(
        "<CR><LF>AT+CMGL=4+CMGL: 3,1,,23<CR><LF>0791AA<CR><LF>+CMGL: 12,0,\"Ann\",24<CR><LF>"
        "RING<CR><LF>0791BB<CR><LF>+CMGL:7,1,,5<CR><LF>0791CC<CR><LF>OK");
    const QVector<Entry> e = ListingParser::ParseListing(listing);
    ASSERT_EQ(e.size(), 3);
    EXPECT_EQ(e[0].index, QStringLiteral("3"));
    EXPECT_EQ(e[0].pdu, QStringLiteral("0791AA"));
    EXPECT_EQ(e[1].index, QStringLiteral("12"));
    EXPECT_EQ(e[1].pdu, QStringLiteral("0791BB")); // the RING between is not the PDU
    // No blank after the colon: no index, so the message can never be deleted by mistake.
    EXPECT_TRUE(e[2].index.isEmpty());
    EXPECT_EQ(e[2].pdu, QStringLiteral("0791CC"));
    EXPECT_TRUE(
        ListingParser::ParseListing(QStringLiteral("<CR><LF>AT+CMGL=4<CR><LF>OK")).isEmpty());
}

TEST(ListingParserTest, LengthField) {
    // The length is the last field of the header, and the comma inside the quoted name must not
    // shift it. -1 means no usable length: " 3,1" has too few fields, so its 1 is not taken for
    // one.
    const std::pair<const char*, int> cases[] = {
        {" 3,1,,23", 23}, {" 12,0,\"Ann, Lee\",24", 24},
        {" 3,1,24", 24}, // no alpha field
        {" 3,1", -1},     {" 3,1,,", -1},
        {" 3,1,,2x", -1}, {" 3,1,,1234", -1}, // no PDU is that long
    };
    for (const auto& [header, length] : cases) {
        EXPECT_EQ(ListingParser::LengthField(QString::fromLatin1(header)), length) << header;
    }
    // The same number has to reach Entry::length when a whole listing is parsed.
    const QVector<Entry> e = ListingParser::ParseListing(
        QStringLiteral("<CR><LF>+CMGL: 3,1,,23<CR><LF>0791AA<CR><LF>OK"));
    ASSERT_EQ(e.size(), 1);
    EXPECT_EQ(e[0].length, 23);
}

TEST(ListingParserTest, StorageCount) {
    // The first number is the count of messages in use. An empty store gives "0" and a line that
    // is no +CPMS reply gives an empty string, so the two stay distinguishable.
    EXPECT_EQ(ListingParser::StorageCount("+CPMS: 3,30,3,30,3,30"), QStringLiteral("3"));
    EXPECT_EQ(ListingParser::StorageCount("+CPMS: 0,30,0,30,0,30"), QStringLiteral("0"));
    EXPECT_EQ(ListingParser::StorageCount("RING"), QString());
}

// Builds one record for the join tests. Reference 0 marks a message that stands alone, and the
// linked flag follows from it.
CSMS Part(const char* from, int ref, int seq, const char* text) {
    CSMS r;
    r.m_strFromNumber = QString::fromLatin1(from);
    r.m_nLinkRef = ref;
    r.m_nLinkSeq = seq;
    r.m_bLinked = ref != 0 ? 1 : 0;
    r.m_strText = QString::fromLatin1(text);
    return r;
}

struct JoinCase {
    const char* name;
    QVector<CSMS> read; // in listing order
    QStringList texts;  // after sorting and joining
};

class JoinTable : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinTable, JoinsWhatBelongsTogether) {
    // A copy, because SortForJoin reorders the vector in place and the parameter is const.
    QVector<CSMS> records = GetParam().read;
    ListingParser::SortForJoin(records);
    QStringList texts;
    for (const CSMS& r : ListingParser::JoinLinkedParts(records)) {
        texts.append(r.m_strText);
    }
    EXPECT_EQ(texts, GetParam().texts);
}

// In TwoReferences, p (8,1), a (7,1) and q (8,2) sort to a, p, q and join to "a" and "pq". A
// missing part leaves no mark in the text: parts 1 and 3 give "ac".
const JoinCase kJoins[] = {
    {"PartsOutOfOrder", {Part("1", 7, 2, "b"), Part("1", 7, 1, "a")}, {"ab"}},
    {"MissingMiddle", {Part("1", 7, 3, "c"), Part("1", 7, 1, "a")}, {"ac"}},
    {"LonePart", {Part("1", 7, 2, "b")}, {"b"}},
    {"SingleBetween",
     {Part("1", 7, 1, "a"), Part("1", 0, 0, "x"), Part("1", 7, 2, "b")},
     {"x", "ab"}},
    {"TwoReferences",
     {Part("1", 8, 1, "p"), Part("1", 7, 1, "a"), Part("1", 8, 2, "q")},
     {"a", "pq"}},
    // Same reference from two senders stays two messages.
    {"SameReferenceOtherSender",
     {Part("2", 7, 1, "x"), Part("1", 7, 2, "b"), Part("1", 7, 1, "a")},
     {"ab", "x"}},
};

INSTANTIATE_TEST_SUITE_P(Join, JoinTable, ::testing::ValuesIn(kJoins),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ListingParserTest, JoinedRecordKeepsTheLastPartsFields) {
    QVector<CSMS> records{Part("1", 7, 1, "a"), Part("1", 7, 2, "b")};
    // Only the second part gets a minute, so finding "59" in the result shows which part supplied
    // the fields.
    records[1].m_strMinute = QStringLiteral("59");
    const QVector<CSMS> joined = ListingParser::JoinLinkedParts(records);
    ASSERT_EQ(joined.size(), 1);
    EXPECT_EQ(joined[0].m_nLinkSeq, 2);
    EXPECT_EQ(joined[0].m_strMinute, QStringLiteral("59"));
}

} // namespace
