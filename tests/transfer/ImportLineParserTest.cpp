// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/ImportLineParser.h"

#include <gtest/gtest.h>

namespace {

// The fields a parsed record is checked on, in one comparable row.
struct Fields {
    // Date and time parts are kept as text, so "07" differs from "7" and a missing part is empty,
    // not zero.
    QString folder, day, month, year, hour, minute, second;
    // from and toName hold names, fromNumber and toNumber the numbers; a record fills one pair or
    // the other.
    QString from, fromNumber, toNumber, toName, text;
};

// The order must match the declaration in Fields. All members are strings, so two swapped ones
// would still compile.
Fields Of(const CSMS& r) {
    return {r.m_strFolder,     r.m_strDay,      r.m_strMonth,  r.m_strYear,
            r.m_strHour,       r.m_strMinute,   r.m_strSecond, r.m_strFrom,
            r.m_strFromNumber, r.m_strToNumber, r.m_strToName, r.m_strText};
}

// Uses EXPECT throughout, so one bad record reports all its wrong fields at once. Date and time
// are each joined into one string to keep a failure readable.
void ExpectFields(const CSMS& r, const Fields& want, const char* name) {
    const Fields got = Of(r);
    EXPECT_EQ(got.folder, want.folder) << name;
    EXPECT_EQ(got.day + "/" + got.month + "/" + got.year,
              want.day + "/" + want.month + "/" + want.year)
        << name;
    EXPECT_EQ(got.hour + ":" + got.minute + ":" + got.second,
              want.hour + ":" + want.minute + ":" + want.second)
        << name;
    EXPECT_EQ(got.from, want.from) << name;
    EXPECT_EQ(got.fromNumber, want.fromNumber) << name;
    EXPECT_EQ(got.toNumber, want.toNumber) << name;
    EXPECT_EQ(got.toName, want.toName) << name;
    EXPECT_EQ(got.text, want.text) << name;
}

// In want, the order is folder, day, month, year, hour, minute, second, sender name, sender
// number, recipient number, recipient name, text. The name also becomes the test's name, so it may
// hold only letters, digits and underscores and must be unique.
struct LineCase {
    const char* name;
    ImportFormat format;
    const char* line;
    Fields want;
};

// Stands in for the address book: one known number, and any other comes back unchanged. That is
// why the unknown MPhone sender has +4917 as both name and number.
QString NameOf(const QString& number) {
    return number == QStringLiteral("+628111") ? QStringLiteral("Budi") : number;
}

class ImportLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ImportLineTest, GivesTheRecordOfTheLine) {
    const LineCase& c = GetParam();
    const QString line = QString::fromUtf8(c.line);
    // An empty reason means the line is readable. This is asserted first, so each row also shows
    // that the check does not turn away a line that Parse accepts.
    ASSERT_EQ(ImportLineParser::WhyUnreadable(line, c.format), QString()) << c.name;
    const std::optional<CSMS> r = ImportLineParser::Parse(line, c.format, NameOf);
    ASSERT_TRUE(r.has_value()) << c.name;
    ExpectFields(*r, c.want, c.name);
    // Imported messages count as read in every folder and format.
    EXPECT_EQ(r->m_bRead, 1);
    // One sum covers the link fields and the flash flag, which an imported line leaves at zero.
    EXPECT_EQ(r->m_bLinked + r->m_nLinkRef + r->m_nLinkSeq + r->m_bFlash, 0);
    // The key is the date and time digits followed by at most 20 characters of text. For "inbox"
    // that is 070305091500 and then the whole text, which is only 16 long. Missing parts simply
    // make it shorter.
    EXPECT_EQ(r->m_strKey, r->m_strDay + r->m_strMonth + r->m_strYear + r->m_strHour +
                               r->m_strMinute + r->m_strSecond + r->m_strText.left(20));
}

// Tab-separated lines hold folder, date, two spaces, time, number, name and text. Number and name
// go to the sender for Inbox and to the recipient for any other folder. The name is taken from the
// line: number 1 gives "One", not what NameOf returns. MPhone lines hold text, status, number and
// a year-first date, so 2005/03/07 becomes 07, 03, 05; a comma after a backslash belongs to the
// text. There the line is trimmed as a whole but the text is not, so "Ja, gerne " keeps its last
// space.
INSTANTIATE_TEST_SUITE_P(
    Lines, ImportLineTest,
    ::testing::Values(
        LineCase{"inbox",
                 ImportFormat::Own,
                 "Inbox\t07/03/05  09:15:00\t+628111\tBudi\tHalo, apa kabar? ",
                 {"Inbox", "07", "03", "05", "09", "15", "00", "Budi", "+628111", "", "",
                  "Halo, apa kabar?"}},
        LineCase{"inbox_any_case",
                 ImportFormat::Simple,
                 "INBOX\t01/02/03  04:05:06\t1\tOne\tx",
                 {"INBOX", "01", "02", "03", "04", "05", "06", "One", "1", "", "", "x"}},
        // Only Inbox is compared without case: "sent" stays as it is, number goes to To.
        LineCase{"lower_case_sent",
                 ImportFormat::Own,
                 "sent\t01/02/03  04:05:06\t+62\tSari\tok",
                 {"sent", "01", "02", "03", "04", "05", "06", "", "", "+62", "Sari", "ok"}},
        LineCase{"unknown_folder_kept",
                 ImportFormat::Own,
                 " Archive \t01/02/03  04:05:06\t\t\tt",
                 {"Archive", "01", "02", "03", "04", "05", "06", "", "", "", "", "t"}},
        LineCase{"tab_cuts_the_text",
                 ImportFormat::Own,
                 "Inbox\t01/02/03  04:05:06\t1\tOne\tPrice:\t12 EUR\textra",
                 {"Inbox", "01", "02", "03", "04", "05", "06", "One", "1", "", "", "Price:"}},
        LineCase{"missing_fields_are_empty",
                 ImportFormat::Own,
                 "Outbox\t01/02/03  04:05",
                 {"Outbox", "01", "02", "03", "04", "05", "", "", "", "", "", ""}},
        LineCase{"one_space_loses_the_time",
                 ImportFormat::Own,
                 "Drafts\t01/02/03 04:05:06\t\t\tt",
                 {"Drafts", "01", "02", "03", "", "", "", "", "", "", "", "t"}},
        // Form feed and escape come from the GSM alphabet: text, not binary data.
        LineCase{
            "gsm_control_characters",
            ImportFormat::Own,
            "Inbox\t01/02/03  04:05:06\t1\tOne\tpage\fbreak \x1B",
            {"Inbox", "01", "02", "03", "04", "05", "06", "One", "1", "", "", "page\fbreak \x1B"}},
        LineCase{"mphone",
                 ImportFormat::MPhone,
                 "Hallo\\, wie geht's?,REC READ,+628111,2005/03/07 09:15:00,",
                 {"Inbox", "07", "03", "05", "09", "15", "00", "Budi", "+628111", "", "",
                  "Hallo, wie geht's?"}},
        LineCase{
            "mphone_unknown_sender_trimmed_line",
            ImportFormat::MPhone,
            "  Ja\\, gerne ,x, +4917 , 2005/12/24 20:00:05  \r",
            {"Inbox", "24", "12", "05", "20", "00", "05", "+4917", "+4917", "", "", "Ja, gerne "}},
        LineCase{"mphone_short",
                 ImportFormat::MPhone,
                 "only text,",
                 {"Inbox", "", "", "", "", "", "", "", "", "", "", "only text"}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// A line with Head: in it gives no record, whether the word stands at the start or in a later
// field.
TEST(ImportLineParserTest, MPhoneHeaderLinesGiveNoRecord) {
    EXPECT_FALSE(ImportLineParser::ParseMPhoneLine(QStringLiteral("Head:SMS"), NameOf));
    EXPECT_FALSE(ImportLineParser::ParseMPhoneLine(QStringLiteral("x,y,Head:,z"), NameOf));
    // A header is still a readable line. It is passed over without a reason, so it is not reported
    // as broken.
    EXPECT_EQ(ImportLineParser::WhyUnreadable(QStringLiteral("Head:SMS"), ImportFormat::MPhone),
              QString());
}

TEST(ImportLineParserTest, LinesThatAreNotOfTheFormatSayWhy) {
    // A valid line to which most cases add one bad thing, so that nothing else can be the cause of
    // the refusal.
    const QString good = QStringLiteral("Inbox\t01/02/03  04:05:06\t1\tOne\tx");
    // The first half of a surrogate pair. It is held in an array because the QString constructor
    // used below takes a pointer and a length.
    const QChar lone[] = {QChar(0xD83D)};
    struct Case {
        const char* name;
        QString line;
        ImportFormat format;
        const char* reason; // start of the reason
    } cases[] = {
        {"nul", good + QChar(0) + QStringLiteral("x"), ImportFormat::Own, "binary data"},
        {"control", QStringLiteral("Inbox\t\x01\x02"), ImportFormat::Simple, "binary data"},
        {"noncharacter", good + QChar(0xFFFF), ImportFormat::Own, "binary data"},
        {"lone_surrogate", good + QString(lone, 1) + QStringLiteral("x"), ImportFormat::Own,
         "broken UTF-16"},
        {"low_surrogate_first", QString(QChar(0xDE00)) + good, ImportFormat::Own, "broken UTF-16"},
        {"too_long", good + QString(ImportLineParser::kMaxLineLength, u'a'), ImportFormat::Own,
         "line of"},
        {"no_tab", QStringLiteral("Just a note"), ImportFormat::Own, "no TAB"},
        {"no_comma", QStringLiteral("Just a note"), ImportFormat::MPhone, "no comma"},
        {"nul_in_csv", QStringLiteral("a,") + QChar(0) + QStringLiteral("b"), ImportFormat::MPhone,
         "binary data"},
    };
    for (const Case& c : cases) {
        const QString why = ImportLineParser::WhyUnreadable(c.line, c.format);
        // Only the start is compared, as the rest of a reason may carry details of the line, such
        // as its length.
        EXPECT_TRUE(why.startsWith(QString::fromLatin1(c.reason)))
            << c.name << ": " << why.toStdString();
    }
    // A pair of surrogates is one character, not broken text.
    const QString emoji = QString::fromUtf8("Inbox\t\t\t\tOke \xF0\x9F\x98\x80");
    // The four UTF-8 bytes become D83D DE00, the same two halves that are refused above when they
    // stand alone.
    EXPECT_EQ(ImportLineParser::WhyUnreadable(emoji, ImportFormat::Own), QString());
}

// Names match in any case. An unknown name gives no format at all instead of falling back to one
// of the three.
TEST(ImportLineParserTest, FormatNames) {
    EXPECT_EQ(ImportLineParser::FormatFromName(QStringLiteral("own")), ImportFormat::Own);
    EXPECT_EQ(ImportLineParser::FormatFromName(QStringLiteral("Simple")), ImportFormat::Simple);
    EXPECT_EQ(ImportLineParser::FormatFromName(QStringLiteral("MPHONE")), ImportFormat::MPhone);
    EXPECT_FALSE(ImportLineParser::FormatFromName(QStringLiteral("csv")));
}

} // namespace
