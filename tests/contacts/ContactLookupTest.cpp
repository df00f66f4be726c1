// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtPrinters.h"
#include "contacts/CContactTable.h"
#include "contacts/VCardAddressBook.h"
#include "services/RecordingUserInterface.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// Each number goes into the slot of its kind, so the order of the list does not matter and a kind
// given twice keeps the last number. Ann below is written Home first, yet her Mobile row still
// comes out first.
AddressBookContact Contact(const QString& fileAs,
                           std::initializer_list<std::pair<NumberKind, QString>> numbers,
                           const QString& categories = QString()) {
    AddressBookContact c;
    c.fileAs = fileAs;
    c.categories = categories;
    for (const auto& [kind, number] : numbers)
        c.numbers[NumberKinds::Index(kind)] = number;
    return c;
}

// The table is built from the book and the user interface, so it is declared last: members are
// constructed in this order and destroyed in reverse. The vCard path can name a file that does not
// exist because these tests fill the table through SetContacts.
struct TableFixture {
    VCardAddressBook book{QStringLiteral("/nonexistent/contacts.vcf")};
    RecordingUserInterface ui;
    CContactTable table{book, ui};
};

TEST(ContactTable, RowsFollowKindOrderAndCategoriesOnlyGrow) {
    TableFixture f;
    // Ann's name loses "<", ">" and ";" on its way into a row, since a row is written as
    // name<number>,code and those signs would blur its parts.
    f.table.SetContacts({
        Contact("Ann <Boss>; Work",
                {{NumberKind::Home, "030 1234"}, {NumberKind::Mobile, "+49 (171) 55-66"}},
                "Workshop"),
        Contact("No Numbers", {}, "Golf"),
        Contact("Bob", {{NumberKind::Business, "1"}}, "Work"), // inside "Workshop": not added
        Contact("Cy", {{NumberKind::Radio, "2"}}, ""),         // empty: never added
    });
    const std::vector<CContactEntry>& rows = f.table.Rows();
    // Two rows for Ann and one each for Bob and Cy. A contact without numbers makes no row, yet
    // its category still reaches the list.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].m_strEntry, "Ann Boss Work<+491715566>,MOB");
    EXPECT_EQ(rows[1].m_strEntry, "Ann Boss Work<0301234>,HM1");
    EXPECT_EQ(rows[1].m_strCategories, "Workshop");
    EXPECT_EQ(rows[2].m_strEntry, "Bob<1>,WK1");
    EXPECT_EQ(rows[0].m_bChecked, 0);
    EXPECT_EQ(f.table.CategoryList(), "Workshop|Golf|");

    // A second call replaces the rows but appends to the category list, so categories of contacts
    // that are gone remain.
    f.table.SetContacts({Contact("Dee", {}, "Family")});
    EXPECT_TRUE(f.table.Rows().empty());
    EXPECT_EQ(f.table.CategoryList(), "Workshop|Golf|Family|");
}

// The expected text is a contact's name on a hit and the normalised number on a miss.
struct LookupCase {
    const char* name;
    const char* number;
    const char* expected;
};

class Lookup : public ::testing::TestWithParam<LookupCase> {
protected:
    void SetUp() override {
        // The order matters where numbers overlap. "0812 3456 7890" leaves the key "234567890",
        // which lies inside both Ida's and Later's numbers, and Ida's row comes first. Whole
        // stands last so that only an exact match can put it ahead of Ida.
        f.table.SetContacts({
            Contact("Ida", {{NumberKind::Mobile, "+62 812 3456 7890"}}), // international
            Contact("Jo", {{NumberKind::Home, "0812-555-0101"}}),        // national
            Contact("Short", {{NumberKind::Pager, "123"}}),
            Contact("Four", {{NumberKind::Car, "+4567"}}),
            Contact("Later", {{NumberKind::Mobile, "0999 812 3456 7890"}}), // also holds Ida's key
            Contact("Five", {{NumberKind::Home, "12345"}}),
            Contact("Six", {{NumberKind::Business, "+998 123"}}),   // its key "123" is Short's
            Contact("Whole", {{NumberKind::Radio, "5 3456 7890"}}), // inside Ida's and Later's
        });
    }
    TableFixture f;
};

// The three-digit rule and the substring match: keys of more than four characters after
// dropping three are looked for inside numbers, shorter ones must equal a number.
TEST_P(Lookup, FollowsTheRule) {
    // "+62 812 5550101" becomes "+628125550101"; without its first three characters it is
    // "8125550101", found inside Jo's "08125550101". "0004567" leaves "4567", which is too short
    // for a search inside numbers but equals Four's number without its plus.
    EXPECT_EQ(f.table.LookupContactName(GetParam().number), GetParam().expected);
}

// The lambda turns each case's name into the test's suffix, so names must be unique and hold no
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Numbers, Lookup,
    ::testing::Values(
        LookupCase{"NationalFindsInternational", "0812 3456 7890", "Ida"}, // first row wins
        LookupCase{"InternationalFindsNational", "+62 812 5550101", "Jo"},
        LookupCase{"SameForm", "+6281234567890", "Ida"}, LookupCase{"ShortExact", "123", "Short"},
        LookupCase{"ShortNotInside", "12", "12"}, LookupCase{"FourWithPlusExact", "+4567", "Four"},
        LookupCase{"SixKeepsThreeExact", "999123", "Short"},
        LookupCase{"SevenKeepsFourExact", "0004567", "Four"},
        LookupCase{"SixNotInside", "000812", "000812"},
        LookupCase{"UnknownKeepsPlus", "+44 20 7946 0000", "+442079460000"},
        LookupCase{"Empty", "", ""}, LookupCase{"OnlyPlus", "+", "+"},
        // A number equal to a contact's ("+" aside) is that contact's before the key rule runs.
        LookupCase{"FiveFindsItsOwn", "12345", "Five"},
        LookupCase{"FiveWithPlusFindsItsOwn", "+12345", "Five"},
        LookupCase{"SixFindsItsOwnBeforeTheKeyRule", "998123", "Six"},
        LookupCase{"ExactBeforeAnEarlierSubstring", "53456 7890", "Whole"},
        LookupCase{"FiveOtherwiseAsBefore", "99345", "99345"}),
    [](const auto& info) { return std::string(info.param.name); });

// A miss returns the cleaned number, not the caller's text: spaces, brackets and hyphens go, a
// leading plus stays, and text without digits becomes empty.
TEST(ContactTable, WithoutContactsEveryLookupGivesTheNormalisedNumber) {
    TableFixture f;
    EXPECT_EQ(f.table.LookupContactName("+62 (812) 3456-7890"), "+6281234567890");
    EXPECT_EQ(f.table.LookupContactName("abc"), "");
}

// A number without any digit makes a row with an empty number; an empty key must not match it.
TEST(ContactTable, EmptyKeyNeverMatchesARowWithoutDigits) {
    TableFixture f;
    f.table.SetContacts({Contact("Nobody", {{NumberKind::Mobile, "n/a"}})});
    // The row has to exist, or the two lookups below would pass without testing anything.
    ASSERT_EQ(f.table.Rows().size(), 1u);
    EXPECT_EQ(f.table.LookupContactName(""), "");
    EXPECT_EQ(f.table.LookupContactName("+"), "+");
}

TEST(ContactTable, NameLookupSeesReloads) {
    TableFixture f;
    // The function is made once, while the table is still empty, and must read the rows as they
    // are at each call. A copy of the rows taken here would miss Eve.
    const NameLookup lookup = f.table.MakeNameLookup();
    EXPECT_EQ(lookup("5550001234"), "5550001234");
    f.table.SetContacts({Contact("Eve", {{NumberKind::Mobile, "5550001234"}})});
    EXPECT_EQ(lookup("5550001234"), "Eve");
}

// The index must give what the linear walk gives, first row in table order winning, over
// tables where numbers overlap heavily.
TEST(ContactTable, IndexAgreesWithTheLinearRule) {
    // A fixed seed gives the same tables and queries on every run, so a failure can be repeated.
    QRandomGenerator rng(20261222);
    auto digits = [&](int n) {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar('0' + rng.bounded(3)); // three digits only: many shared pieces
        return s;
    };
    for (int round = 0; round < 20; ++round) {
        std::vector<AddressBookContact> contacts;
        for (int i = 0; i < 60; ++i) {
            const QString plus = rng.bounded(2) ? QStringLiteral("+") : QString();
            contacts.push_back(Contact(QStringLiteral("C%1").arg(i),
                                       {{NumberKind::Mobile, plus + digits(1 + rng.bounded(12))},
                                        {NumberKind::Home, digits(1 + rng.bounded(9))}}));
        }
        TableFixture f;
        f.table.SetContacts(contacts);
        for (int q = 0; q < 400; ++q) {
            // Queries have 0 to 13 digits, about a third of them with a plus. That covers the
            // empty number, the lone plus, keys short enough to need equality and keys searched
            // for inside numbers.
            const QString number =
                (rng.bounded(3) ? QString() : QStringLiteral("+")) + digits(rng.bounded(14));
            ASSERT_EQ(f.table.LookupContactName(number),
                      LinearLookupContactName(f.table.Rows(), number))
                << number.toStdString();
        }
    }
}

} // namespace
