// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/operations/RecipientParser.h"

#include <gtest/gtest.h>

namespace {

// One row of the parse table. The label becomes part of the test's name, so it must be unique in
// its suite and hold only letters, digits or underscores.
struct ParseCase {
    const char* label;
    QString toText;
    QStringList names;   // one per recipient
    QStringList numbers; // as typed, before the number check
};

class SendRecipientParse : public testing::TestWithParam<ParseCase> {};

// Names and numbers are gathered into two lists and compared whole, so a missing, extra or
// reordered recipient fails as well as a wrong value.
TEST_P(SendRecipientParse, GivesNamesAndNumbersInOrder) {
    const ParseCase& c = GetParam();
    const QVector<Recipient> got = ParseRecipients(c.toText);
    QStringList names;
    QStringList numbers;
    for (const Recipient& r : got) {
        names.append(r.name);
        numbers.append(r.number);
    }
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(numbers, c.numbers);
}

// A recipient without a usable name takes its own text as both name and number: "<0811>" gives
// "0811" twice, and "0811<x>" stays whole because it starts with a digit. A semicolon separates
// recipients only outside brackets, so "Ann<08;11>" is one recipient whose number "08;11" is left
// for the number check to judge.
INSTANTIATE_TEST_SUITE_P(
    Cases, SendRecipientParse,
    testing::Values(
        ParseCase{"NamedThenBare", "Ann<0811>;0812", {"Ann", "0812"}, {"0811", "0812"}},
        ParseCase{"BareThenNamed", "0812;Ann<0811>", {"0812", "Ann"}, {"0812", "0811"}},
        ParseCase{"TrailingSeparator", "0811;", {"0811"}, {"0811"}},
        ParseCase{"BlankPiecesSkipped", " ;0811;; ;", {"0811"}, {"0811"}},
        ParseCase{"DigitsFirstIsBare", "0811<x>", {"0811<x>"}, {"0811<x>"}},
        ParseCase{"SpacesAroundPieces", " Ann <0811> ; 0812 ", {"Ann", "0812"}, {"0811", "0812"}},
        // A spaced number before a named one stays its own recipient instead of becoming part
        // of the next name.
        ParseCase{"SpacedNumberBeforeName",
                  "0 812 34;Ann<0811>",
                  {"0 812 34", "Ann"},
                  {"0 812 34", "0811"}},
        // A forgotten ";" after ">" must not drop the second number.
        ParseCase{"TextAfterBracket", "Ann<0811>0812", {"Ann<0811>0812"}, {"Ann<0811>0812"}},
        ParseCase{"SemicolonInsideBrackets", "Ann<08;11>", {"Ann"}, {"08;11"}},
        ParseCase{"EmptyName", "<0811>", {"0811"}, {"0811"}}, ParseCase{"Empty", "", {}, {}}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.label); });

// One row of the number table; for a refused input the expected number is empty.
struct NumberCase {
    const char* label;
    QString typed;
    bool ok;
    QString number;
};

class SendRecipientNumber : public testing::TestWithParam<NumberCase> {};

// The three checks tie the outputs together: an accepted number comes with no error text, and a
// refused one leaves the number empty and gives a reason.
TEST_P(SendRecipientNumber, KeepsOnlyDigitsAndLeadingPlus) {
    const NumberCase& c = GetParam();
    QString number;
    QString error;
    EXPECT_EQ(NormalizeSendNumber(c.typed, number, error), c.ok) << error.toStdString();
    EXPECT_EQ(number, c.number);
    EXPECT_EQ(error.isEmpty(), c.ok);
}

// Spaces, brackets, hyphens and dots are dropped, so "+62 (812) 345-67.8" becomes "+62812345678".
// Other characters refuse the whole number instead of being stripped: a carriage return would end
// an AT command early, and what follows it could run as a command of its own. Twenty digits pass
// and twenty-one do not.
INSTANTIATE_TEST_SUITE_P(
    Cases, SendRecipientNumber,
    testing::Values(NumberCase{"Plain", "0812345678", true, "0812345678"},
                    NumberCase{"Formatted", "+62 (812) 345-67.8", true, "+62812345678"},
                    NumberCase{"TwentyDigits", "12345678901234567890", true,
                               "12345678901234567890"},
                    NumberCase{"TwentyOneDigits", "123456789012345678901", false, ""},
                    NumberCase{"Letters", "0812abc", false, ""},
                    NumberCase{"CarriageReturn", "0812\rAT+CMGD=1", false, ""},
                    NumberCase{"LineFeed", "08\n12", false, ""},
                    NumberCase{"CtrlZ", QStringLiteral("0812") + QChar(0x1A), false, ""},
                    NumberCase{"Escape", QStringLiteral("0812") + QChar(0x1B), false, ""},
                    NumberCase{"Quote", "0812\",145", false, ""},
                    NumberCase{"PlusInside", "0812+1", false, ""},
                    NumberCase{"OnlyPlus", "+", false, ""}, NumberCase{"Empty", "", false, ""},
                    NumberCase{"StarAndHash", "*123#", false, ""}),
    [](const testing::TestParamInfo<NumberCase>& info) { return std::string(info.param.label); });

// Both arguments are lists separated by semicolons. In the second check the first pair has the
// plus only in its name and the second only in its number, and both come out with it.
TEST(SendRecipientText, BuildsToTextKeepingPlusAndParsesBack) {
    EXPECT_EQ(BuildRecipientText("Ann;+62812", "+62811;+62812"), "Ann<+62811>;+62812");
    // A name that is the number with the "+" the number lost shows once, with it.
    EXPECT_EQ(BuildRecipientText("+62811;62812", "62811;+62812"), "+62811;+62812");
    // Two unnamed numbers keep their separator.
    EXPECT_EQ(BuildRecipientText("0811;0812", "0811;0812"), "0811;0812");
    // Unequal lists pair by position, a missing name is empty.
    EXPECT_EQ(BuildRecipientText("Ann", "0811;0812"), "Ann<0811>;<0812>");
    // The text built here is "Ann<0811>;0812". Each entry must give back its piece as it stood in
    // that text, brackets included.
    const QVector<Recipient> back = ParseRecipients(BuildRecipientText("Ann;0812", "0811;0812"));
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[0].entry, "Ann<0811>");
    EXPECT_EQ(back[1].entry, "0812");
}

} // namespace
