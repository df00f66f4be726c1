// SPDX-License-Identifier: GPL-3.0-or-later
#include "contacts/PhonebookListing.h"
#include "QtPrinters.h"
#include "contacts/CPhonebookSync.h"

#include <gtest/gtest.h>

namespace {

using PhonebookListing::Entry;

// Type 145 gets a leading plus when the number lacks one, and a plus already there is not doubled.
// The kind comes from the letter after the slash; a name without one counts as kind 3, like "/M",
// but with suffixed false. An empty name gives -1.
TEST(PhonebookListing, EntryLinesKeepQuotedCommasAndTheirIndex) {
    struct Case {
        const char* line;
        int index;
        const char* number;
        const char* name;
        int kind;
        bool suffixed;
    } cases[] = {
        {"+CPBR: 7,\"+15550001\",145,\"Doe, John/M\"", 7, "+15550001", "Doe John/M", 3, true},
        {"+CPBR: 2,\"491711111\",145,\"Ann/H\"", 2, "+491711111", "Ann/H", 0, true}, // "+" added
        {"+CPBR: 3,\"0301234\",129,\"Carl\"", 3, "0301234", "Carl", 3, false}, // typed on the phone
        {"+CPBR: 4,\"0301234\",129,\"Car/O\",0", 4, "0301234", "Car/O", 2, true},
        {"AT+CPBR=1,100+CPBR: 1,\"1\",129,\"Echo/F\"", 1, "1", "Echo/F", 4, true},
        {"+CPBR: 5,\"\",129,\"\"", 5, "", "", -1, false},
    };
    for (const Case& c : cases) {
        // A new Entry for each case keeps values of the previous line from hiding a field the
        // parser left unset.
        Entry e;
        ASSERT_TRUE(PhonebookListing::ParseEntry(c.line, &e)) << c.line;
        EXPECT_EQ(e.index, c.index) << c.line;
        EXPECT_EQ(e.number, c.number) << c.line;
        EXPECT_EQ(e.name, c.name) << c.line;
        EXPECT_EQ(e.kind, c.kind) << c.line;
        EXPECT_EQ(e.suffixed, c.suffixed) << c.line;
    }
    Entry e;
    // Refused are a final result, the reply to the range question, an index that is no number and
    // a line that ends after its index.
    for (const char* bad : {"OK", "+CPBR: (1-100),40,18", "+CPBR: x,\"1\",129,\"A\"", "+CPBR: 1"})
        EXPECT_FALSE(PhonebookListing::ParseEntry(bad, &e)) << bad;

    PhonebookListing::ParseEntry("+CPBR: 3,\"1\",129,\"Carl\"", &e);
    EXPECT_EQ(e.MatchName(), "Carl/M");
    EXPECT_EQ(e.BaseName(), "Carl");
    // Line ends arrive here as the literal text "<CR><LF>". The echo stays joined to the first
    // entry, which ParseEntry accepts, and the closing OK is dropped.
    EXPECT_EQ(PhonebookListing::EntryLines(
                  "<CR><LF>AT+CPBR=1,9+CPBR: 1,\"1\",129,\"A/M\"<CR><LF>+CPBR: 2,\"2\",129,"
                  "\"B/M\"<CR><LF>OK"),
              std::vector<QString>(
                  {"AT+CPBR=1,9+CPBR: 1,\"1\",129,\"A/M\"", "+CPBR: 2,\"2\",129,\"B/M\""}));
}

TEST(PhonebookListing, RangeOfTheTestReply) {
    int low = 0, high = 0;
    EXPECT_TRUE(PhonebookListing::ParseRange("+CPBR: (1-250),40,18", &low, &high));
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 250);
    // A missing end, text instead of numbers and a range running backwards all fail.
    for (const char* bad : {"", "+CPBR: (1-),40,18", "+CPBR: (abc),40", "+CPBR: (9-3),1,1"})
        EXPECT_FALSE(PhonebookListing::ParseRange(bad, &low, &high)) << bad;
}

TEST(PhonebookListing, BooksOfTheTestReply) {
    const struct {
        const char* line;
        QStringList books;
    } cases[] = {
        {"+CPBS: (\"FD\",\"SM\",\"SN\")", {"FD", "SM", "SN"}}, // a SIM-only handset
        {"+CPBS: (\"ME\",\"SM\")", {"ME", "SM"}},
        {"+CPBS: (\"me\", \"sm\")", {"ME", "SM"}},
        {"+cpbs: \"SM\",\"ME\"", {"SM", "ME"}}, // without the brackets
        {"AT+CPBS=?+CPBS: (\"SM\")", {"SM"}},   // behind its echo
    };
    // One list serves all cases, so ParseBooks must replace its content: appending would make the
    // second case fail.
    QStringList books;
    for (const auto& c : cases) {
        EXPECT_TRUE(PhonebookListing::ParseBooks(c.line, &books)) << c.line;
        EXPECT_EQ(books, c.books) << c.line;
    }
    // An empty pair of brackets counts as a failure, not as a phone with no books.
    for (const char* bad : {"", "OK", "+CPBS: ()", "+CPBR: (1-100),40,18"})
        EXPECT_FALSE(PhonebookListing::ParseBooks(bad, &books)) << bad;
}

// Business fax, business, mobile and home go to the phone; names lose quotes, commas and
// backslashes so that they come back from the phone as they were written.
TEST(PhonebookListing, HandheldPairs) {
    AddressBookContact c;
    c.fileAs = QStringLiteral("Doe, \"J\" \\x");
    // Every kind gets a number ending in its own index, so "+10" below proves the pair came from
    // slot 0 and "+14" from slot 4. With all slots filled, a size of four shows that the other
    // kinds are left out.
    for (NumberKind k : NumberKinds::All())
        c.numbers[NumberKinds::Index(k)] = QStringLiteral("+1 (%1)").arg(NumberKinds::Index(k));
    const auto pairs = CPhonebookSync::BuildPdaPhonebook({c});
    ASSERT_EQ(pairs.size(), 4u);
    EXPECT_EQ(pairs[0].name, "Doe J x/F");
    EXPECT_EQ(pairs[0].number, "+10");
    EXPECT_EQ(pairs[1].name, "Doe J x/W");
    EXPECT_EQ(pairs[2].name, "Doe J x/M");
    EXPECT_EQ(pairs[3].name, "Doe J x/H");
    EXPECT_EQ(pairs[3].number, "+14");
}

} // namespace
