// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TextTemplates.h"
#include "app/LineReader.h"
#include "services/RecordingUserInterface.h"

#include "TempProfile.h"
#include "TransferFixtures.h"

#include <gtest/gtest.h>

using TransferFixtures::Utf16File;

namespace {

class TextTemplatesTest : public ::testing::Test {
protected:
    QString MyTextPath() const { return profile.File(QStringLiteral("MyText.dat")); }
    QString QuickReplyPath() const { return profile.File(QStringLiteral("QuickReply.dat")); }

    // gtest builds a new fixture object for each test, so no test sees the profile object or the
    // recorded boxes of another.
    TempProfile profile;
    RecordingUserInterface ui;
};

TEST_F(TextTemplatesTest, MissingFilesAreWrittenWithTheDefaultsAndReadBackTrimmedAndSorted) {
    CTextTemplates myText(CTextTemplates::MyTextKind(), MyTextPath(), &ui);
    myText.Open();
    // Every default exactly as written, joined by CR LF, no line end after the last.
    const QStringList written = CTextTemplates::DefaultTexts(CTextTemplates::MyTextKind());
    // ASSERT, because first() and last() below need a list that is not empty. A default added or
    // removed has to be matched in both counts here.
    ASSERT_EQ(written.size(), 25);
    EXPECT_EQ(profile.Read(QStringLiteral("MyText.dat")),
              Utf16File(written.join(QStringLiteral("\r\n"))));
    // Defaults can carry a line end of their own, so the file has more line ends than texts. The
    // empty lines this makes are dropped on reading, and the shown list still has 25 entries.
    EXPECT_EQ(written.first(), QStringLiteral("Hi, how are you. \n\r"));
    EXPECT_EQ(written.last(), QStringLiteral("Talk to you later.\n\r"));

    const QStringList& shown = myText.Texts();
    ASSERT_EQ(shown.size(), 25);
    EXPECT_EQ(shown.first(), QStringLiteral("Bad news!"));
    EXPECT_EQ(shown.last(), QStringLiteral("Talk to you later."));
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_TRUE(shown.contains(QStringLiteral("I appologize")));

    const QStringList quick =
        CTextTemplates::LoadForDisplay(CTextTemplates::QuickReplyKind(), QuickReplyPath(), &ui);
    EXPECT_EQ(quick, (QStringList{QStringLiteral("Can you please wait in 30 minutes"),
                                  QStringLiteral("I'll call you in 30 minutes."),
                                  QStringLiteral("I'm driving, i'll contact you later.."),
                                  QStringLiteral("I'm kinda busy right now, please wait."),
                                  QStringLiteral("Sorry, i'm in the middle of meeting.")}));
    // A missing file is the normal first run, so writing the defaults must not raise a box.
    EXPECT_TRUE(ui.boxes.isEmpty());
}

TEST_F(TextTemplatesTest, ReadingTrimsDropsEmptyAndDialogLinesAndSortsByCharacterCode) {
    // Seven lines with mixed line ends, the last without one. The empty line, the line of blanks
    // and the dialog line go, which leaves four texts.
    ASSERT_TRUE(profile.Write(
        QStringLiteral("MyText.dat"),
        Utf16File(QStringLiteral("  zebra \t\r\n\r\nApple\nbanana\r\nOK: to CDialog target\r\n"
                                 "\t \r\n Cherry"))));
    CTextTemplates list(CTextTemplates::MyTextKind(), MyTextPath(), &ui);
    list.Open();
    // Capitals have lower codes than small letters: C is 0x43 and b is 0x62, so "Cherry" comes
    // before "banana".
    EXPECT_EQ(list.Texts(), (QStringList{QStringLiteral("Apple"), QStringLiteral("Cherry"),
                                         QStringLiteral("banana"), QStringLiteral("zebra")}));
}

TEST_F(TextTemplatesTest, AnEmptiedListIsSavedAsTheMarkAloneAndStaysEmpty) {
    CTextTemplates list(CTextTemplates::QuickReplyKind(), QuickReplyPath(), &ui);
    list.Open();
    // Delete takes row numbers, so emptying the list means naming each row. It answers -1 because
    // no row is left to select.
    QList<int> all;
    for (int i = 0; i < list.Texts().size(); ++i)
        all.append(i);
    EXPECT_EQ(list.Delete(all), -1);
    ASSERT_TRUE(list.Save());
    // The two-byte file is what tells an emptied list from a missing one. Without it the next Open
    // would write the defaults again.
    EXPECT_EQ(profile.Read(QStringLiteral("QuickReply.dat")), QByteArray("\xFF\xFE", 2));

    CTextTemplates reopened(CTextTemplates::QuickReplyKind(), QuickReplyPath(), &ui);
    reopened.Open();
    EXPECT_TRUE(reopened.Texts().isEmpty());
}

TEST_F(TextTemplatesTest, AddRefusesEmptyTextsAndTextsThatBeginAListedOne) {
    CTextTemplates list(CTextTemplates::MyTextKind(), MyTextPath(), &ui);
    list.Open();
    // A copy rather than a reference, since Add changes the list it is compared with.
    const QStringList before = list.Texts();
    struct Case {
        const char* text;
        bool added;
    } cases[] = {
        {"", false},
        {"Hi", false},                 // begins "Hi, how are you."
        {"hi, HOW ARE", false},        // the prefix test ignores case
        {"Talk to you later.", false}, // the whole of a listed text
        {"Call me\nat six", false},    // the file holds one text a line
        {"Call me\rat six", false},
        {"Hi, how are you. Fine", true}, // a listed text may begin the new one
    };
    // The cases share one list and only the last one is added, so those before it are judged
    // against the defaults alone.
    for (const Case& c : cases)
        EXPECT_EQ(list.Add(QString::fromLatin1(c.text)), c.added) << c.text;
    ASSERT_EQ(list.Texts().size(), before.size() + 1);
    // Add puts the new text on top and leaves the sorted rows below as they were. Sorting is part
    // of reading, so the order changes only after saving and opening again.
    EXPECT_EQ(list.Texts().first(), QStringLiteral("Hi, how are you. Fine"));
    EXPECT_EQ(list.Texts().mid(1), before);

    // Saved and opened again, the new text takes its sorted place.
    ASSERT_TRUE(list.Save());
    CTextTemplates reopened(CTextTemplates::MyTextKind(), MyTextPath(), &ui);
    reopened.Open();
    const int at = reopened.Texts().indexOf(QStringLiteral("Hi, how are you. Fine"));
    // When one text begins another, the shorter sorts first, so the default has to stand directly
    // above the new text.
    EXPECT_EQ(reopened.Texts().at(at - 1), QStringLiteral("Hi, how are you."));
}

TEST_F(TextTemplatesTest, EditReplacesTheRowWithoutChecksAndLosesBlanksOnTheNextRead) {
    ASSERT_TRUE(
        CTextTemplates::WriteTextList(MyTextPath(), {QStringLiteral("a"), QStringLiteral("b")}));
    CTextTemplates list(CTextTemplates::MyTextKind(), MyTextPath(), &ui);
    list.Open();
    // The list has rows 0 and 1, so 2 is the first row past the end. Both refusals must leave the
    // list unchanged.
    EXPECT_FALSE(list.Edit(2, QStringLiteral("x")));
    EXPECT_FALSE(list.Edit(-1, QStringLiteral("x")));
    // Add would refuse "a" because it is listed already, but Edit takes the text as given, blanks
    // included.
    EXPECT_TRUE(list.Edit(1, QStringLiteral("  a  ")));
    EXPECT_EQ(list.Texts(), (QStringList{QStringLiteral("a"), QStringLiteral("  a  ")}));
    ASSERT_TRUE(list.Save());
    // Reading trims the second row to "a" and keeps it beside the first: duplicates are not
    // merged.
    EXPECT_EQ(CTextTemplates::ReadTextList(MyTextPath()),
              (QStringList{QStringLiteral("a"), QStringLiteral("a")}));
}

struct DeleteCase {
    const char* name;
    QStringList texts;
    QList<int> selected;
    QStringList left;
    // Row to select afterwards, counted in the shortened list, or -1 for none.
    int select;
};

class TemplateDeleteTest : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(TemplateDeleteTest, RemovesTheSelectedRowsAndSelectsWhereTheLastOneWas) {
    const DeleteCase& c = GetParam();
    TempProfile profile;
    const QString path = profile.File(QStringLiteral("MyText.dat"));
    ASSERT_TRUE(CTextTemplates::WriteTextList(path, c.texts));
    CTextTemplates list(CTextTemplates::MyTextKind(), path);
    list.Open();
    // Holds only while the cases give their texts trimmed and in sorted order, because Open sorts.
    // A case in another order would stop here before Delete is tried.
    ASSERT_EQ(list.Texts(), c.texts);
    EXPECT_EQ(list.Delete(c.selected), c.select);
    EXPECT_EQ(list.Texts(), c.left);
}

const QStringList kFive{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                        QStringLiteral("d"), QStringLiteral("e")};

// The row to select is the highest selected row less the rows removed above it, held to the last
// row left. For {3, 1} that is 3 - 1 = 2, whatever order the rows are given in; for {3, 4} it is 4
// - 1 = 3, held to 2. Case names become part of the test name, so they may use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateDeleteTest,
    ::testing::Values(
        DeleteCase{"middle", kFive, {2}, {"a", "b", "d", "e"}, 2},
        DeleteCase{"two_apart", kFive, {3, 1}, {"a", "c", "e"}, 2},
        DeleteCase{"last_row", kFive, {4}, {"a", "b", "c", "d"}, 3},
        DeleteCase{"tail_rows", kFive, {3, 4}, {"a", "b", "c"}, 2},
        DeleteCase{"nothing_selected", kFive, {}, kFive, -1},
        DeleteCase{"only_row", {"x"}, {0}, {}, -1},
        // The selected text begins an earlier one: the selected row goes, not the earlier.
        DeleteCase{"prefix_of_an_earlier_row",
                   {"Call me", "Call me later", "call me"},
                   {2},
                   {"Call me", "Call me later"},
                   1}),
    [](const ::testing::TestParamInfo<DeleteCase>& info) { return std::string(info.param.name); });

TEST_F(TextTemplatesTest, AFileThatCannotBeWrittenIsReportedAndTheListKept) {
    // The parent folder does not exist, so already the writing of the defaults in Open fails.
    const QString path = profile.File(QStringLiteral("no-such-folder/MyText.dat"));
    CTextTemplates list(CTextTemplates::MyTextKind(), path, &ui);
    list.Open();
    EXPECT_TRUE(list.Texts().isEmpty());
    EXPECT_TRUE(ui.SawBox(QStringLiteral("Could not create the file!")));
    EXPECT_TRUE(list.Add(QStringLiteral("kept")));
    // The failed save must leave the added text in memory, so that it is not lost with the file.
    EXPECT_FALSE(list.Save());
    EXPECT_EQ(list.Texts(), QStringList{QStringLiteral("kept")});
}

// A list edited by hand and saved without a mark keeps its first character, then and after the
// next save (which writes it back with the mark).
TEST_F(TextTemplatesTest, FilesWithoutAMarkKeepTheirFirstCharacter) {
    // The same two texts in two encodings: n with tilde is C3 B1 in UTF-8 and the single byte F1
    // in Windows-1252. The literals are split before "ana" because a hex escape takes in all hex
    // digits that follow, and a is one.
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {
        {"utf-8", QByteArray("Hello\r\nMa\xC3\xB1"
                             "ana\r\n")},
        {"windows-1252", QByteArray("Hello\r\nMa\xF1"
                                    "ana\r\n")},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        // Overwrites the file that the round before saved with a mark, so this round starts
        // without one again.
        ASSERT_TRUE(profile.Write(QStringLiteral("MyText.dat"), f.bytes));
        CTextTemplates list(CTextTemplates::MyTextKind(), MyTextPath(), &ui);
        list.Open();
        const QStringList expected{QStringLiteral("Hello"), QStringLiteral("Ma\u00F1"
                                                                           "ana")};
        EXPECT_EQ(list.Texts(), expected);
        ASSERT_TRUE(list.Save());
        EXPECT_EQ(CTextTemplates::ReadTextList(MyTextPath()), expected);
    }
    EXPECT_TRUE(ui.boxes.isEmpty());
}

// A list that could not be read is never saved over: the save would replace texts never shown.
TEST_F(TextTemplatesTest, AListThatCouldNotBeReadIsNotSavedOver) {
    // The second line exceeds the reader's limit by ten bytes, so reading fails after a good first
    // line.
    const QByteArray bytes = "First\r\n" + QByteArray(LineReader::kMaxLineBytes + 10, 'x');
    ASSERT_TRUE(profile.Write(QStringLiteral("MyText.dat"), bytes));
    CTextTemplates list(CTextTemplates::MyTextKind(), MyTextPath(), &ui);
    list.Open();
    // The readable first line is not shown either: a list read in part counts as not read.
    EXPECT_TRUE(list.Texts().isEmpty());
    EXPECT_TRUE(list.Add(QStringLiteral("new")));
    EXPECT_FALSE(list.Save());
    EXPECT_EQ(profile.Read(QStringLiteral("MyText.dat")), bytes);
    // One box comes from the failed read, naming file and line, and one from the refused save. Add
    // raises none.
    ASSERT_EQ(ui.boxes.size(), 2);
    EXPECT_TRUE(ui.boxes.at(0).text.contains(MyTextPath() + QStringLiteral(": line 2 ")));
    EXPECT_TRUE(ui.boxes.at(1).text.startsWith(QStringLiteral("The texts were not saved")));
}

} // namespace
