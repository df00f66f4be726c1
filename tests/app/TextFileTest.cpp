// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordBuilder.h"
#include "TempProfile.h"
#include "app/CTextFile.h"
#include "app/LineReader.h"
#include "app/StringHelpers.h"
#include "services/RecordingUserInterface.h"

#include <QFileInfo>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

class TextFile : public ::testing::Test {
protected:
    QString Path() const { return profile.File(QStringLiteral("t.txt")); }
    // ui comes before file, which holds a pointer to it, so that ui is destroyed last.
    TempProfile profile;
    RecordingUserInterface ui;
    CTextFile file{&ui};
};

TEST_F(TextFile, CreateWritesTheMarkThenUtf16AndAppendAddsNoSecondMark) {
    // Even an empty text leaves a file of two bytes, the byte order mark.
    ASSERT_TRUE(file.WriteText(Path(), QString(), false));
    EXPECT_EQ(profile.Read("t.txt"), Hex("FF FE"));
    ASSERT_TRUE(file.WriteText(Path(), QStringLiteral("A\u20AC\r\n"), false));
    // Creating again replaces the old content. Each unit is stored low byte first, so the euro
    // sign, 20AC, becomes AC 20.
    EXPECT_EQ(profile.Read("t.txt"), Hex("FF FE 41 00 AC 20 0D 00 0A 00"));
    ASSERT_TRUE(file.WriteText(Path(), QStringLiteral("b"), true));
    EXPECT_EQ(profile.Read("t.txt"), Hex("FF FE 41 00 AC 20 0D 00 0A 00 62 00"));
    // The mask drops Qt's owner digit and keeps user, group and other, so this also proves that
    // nobody else has access.
    EXPECT_EQ(QFileInfo(Path()).permissions() & 0x0777, QFile::ReadUser | QFile::WriteUser);
    EXPECT_TRUE(ui.boxes.isEmpty());
}

TEST_F(TextFile, AppendingMakesAWiderFileOwnerOnly) {
    ASSERT_TRUE(profile.Write("t.txt", Hex("FF FE 41 00")));
    ASSERT_TRUE(QFile::setPermissions(Path(), QFile::ReadOwner | QFile::WriteOwner |
                                                  QFile::ReadOther | QFile::WriteOther));
    ASSERT_TRUE(file.WriteText(Path(), QStringLiteral("b"), true));
    EXPECT_EQ(profile.Read("t.txt"), Hex("FF FE 41 00 62 00"));
    EXPECT_EQ(QFileInfo(Path()).permissions() & 0x0777, QFile::ReadUser | QFile::WriteUser);
}

TEST_F(TextFile, AppendingToAMissingFileFails) {
    EXPECT_FALSE(file.WriteText(Path(), QStringLiteral("x"), true));
    EXPECT_TRUE(ui.SawBox(QStringLiteral("Could not create the file!")));
    // Appending needs a file that is already there; the failed attempt must not leave an empty one
    // behind.
    EXPECT_FALSE(QFileInfo::exists(Path()));
}

TEST_F(TextFile, CreatingInAMissingFolderFails) {
    EXPECT_FALSE(file.WriteText(profile.File("none/t.txt"), QStringLiteral("x"), false));
    EXPECT_TRUE(ui.SawBox(QStringLiteral("Could not create the file!")));
}

TEST_F(TextFile, UnicodeReadingTrimsDropsEmptyAndDialogLines) {
    // Builds the little-endian bytes by hand, so the reader is not tested with the writer it
    // belongs to.
    auto utf16 = [](const QString& s, bool mark) {
        QByteArray b = mark ? Hex("FF FE") : QByteArray();
        for (QChar c : s)
            b.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        return b;
    };
    // In the first row the outer blanks and the tab go and the empty line is dropped. One literal
    // is split before its f, which would otherwise be read as another digit of the hex escape.
    // Lines with "to CDialog target" are dropped whether the phrase is the whole line or only part
    // of it.
    const struct {
        QByteArray bytes;
        QStringList lines;
    } table[] = {
        {utf16(" one \r\n\r\n\ttwo\nthr\u00E9e\r\n", true), {"one", "two", "thr\u00E9e"}},
        // Without a mark: UTF-8 when it is valid UTF-8, else Windows-1252; no character lost.
        {QByteArray("abc\r\nd\xC3\xA9"
                    "f"),
         {"abc", "d\u00E9f"}},
        {QByteArray("\xEF\xBB\xBF\xE2\x82\xAC 1\n"), {"\u20AC 1"}},
        {QByteArray("caf\xE9\r\n\x80"), {"caf\u00E9", "\u20AC"}},
        {QByteArray("ab\xC3"), {"ab\u00C3"}}, // cut off inside a character: not UTF-8
        {utf16("keep\r\nWarning: to CDialog target x\r\nto CDialog target\r\nlast", true),
         {"keep", "last"}},
        {utf16("", true), {}},
        {QByteArray(), {}},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.bytes.toHex(' ').toStdString());
        ASSERT_TRUE(profile.Write("t.txt", c.bytes));
        // The old entry must be gone afterwards: a successful read replaces the list and does not
        // append to it.
        QStringList lines{"old"};
        ASSERT_TRUE(file.ReadLines(Path(), lines, true));
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(TextFile, EightBitReadingKeepsLinesAsTheyStand) {
    ASSERT_TRUE(profile.Write("t.txt", QByteArray("#  sp \r\n\r\nto CDialog target\n\x80\x93")));
    QStringList lines;
    ASSERT_TRUE(file.ReadLines(Path(), lines, false));
    // The trailing blank and the dialog line stay in this mode, but the empty line is still
    // dropped. Bytes 80 and 93 are the euro sign and an opening quote in Windows-1252.
    EXPECT_EQ(lines, (QStringList{"#  sp ", "to CDialog target", "\u20AC\u201C"}));
}

// A line over 1 MiB is not held: the file is refused with its name and the line's number.
TEST_F(TextFile, LineOverTheLimitRefusesTheFileNamingTheLine) {
    const QByteArray longLine(LineReader::kMaxLineBytes + 1, 'x');
    for (bool unicode : {true, false}) {
        ASSERT_TRUE(profile.Write("t.txt", "one\r\ntwo\n" + longLine + "\nfour\n"));
        QStringList lines{"kept"};
        EXPECT_FALSE(file.ReadLines(Path(), lines, unicode));
        // The two good lines are not handed over either: a file is read whole or not at all.
        EXPECT_EQ(lines, QStringList{"kept"});
        EXPECT_TRUE(file.LastError().contains(Path() + QStringLiteral(": line 3 ")))
            << file.LastError().toStdString();
    }
    // One message for each of the two modes.
    EXPECT_EQ(ui.boxes.size(), 2);
    // Exactly at the limit (without its CR LF) the line is read.
    ASSERT_TRUE(profile.Write("t.txt", QByteArray(LineReader::kMaxLineBytes, 'y') + "\r\nz"));
    QStringList lines;
    ASSERT_TRUE(file.ReadLines(Path(), lines, false));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(0).size(), LineReader::kMaxLineBytes);
}

TEST_F(TextFile, MissingFileLeavesLinesAndKeepsTheReason) {
    for (bool unicode : {true, false}) {
        QStringList lines{"kept"};
        EXPECT_FALSE(file.ReadLines(Path(), lines, unicode));
        EXPECT_EQ(lines, QStringList{"kept"});
    }
    EXPECT_FALSE(file.LastError().isEmpty());
    // Unlike a line that is too long, a missing file raises no message; the reason is only kept in
    // LastError.
    EXPECT_TRUE(ui.boxes.isEmpty());
}

// A sparse file: its size is there without the disk space.
TEST_F(TextFile, FileTooLargeForMemoryIsRefusedWithTheMessage) {
    QFile big(Path());
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // Two bytes more than 1 GiB.
    ASSERT_TRUE(big.resize((qint64(1) << 30) + 2));
    big.close();
    QStringList lines{"kept"};
    EXPECT_FALSE(file.ReadLines(Path(), lines, true));
    EXPECT_FALSE(file.ReadLines(Path(), lines, false));
    EXPECT_EQ(lines, QStringList{"kept"});
    // The two modes have different wording; the order is that of the two calls above.
    EXPECT_EQ(ui.BoxTexts(),
              (QStringList{"couldnt allocate memory to open file", "Couldn't Allocate Memory"}));
}

// The number of pieces is the number of separators plus one, so a separator at the end adds an
// empty piece and an empty text gives one empty piece.
TEST(StringHelpers, SplitStringKeepsEveryPiece) {
    const struct {
        QString text;
        QChar separator;
        QStringList pieces;
    } cases[] = {
        {"a\tb\t", '\t', {"a", "b", ""}},
        {"", '\t', {""}},
        {"\t", '\t', {"", ""}},
        {"a;;b", ';', {"a", "", "b"}},
        {"no separator", ';', {"no separator"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitString(c.text, c.separator), c.pieces) << c.text.toStdString();
}

TEST(StringHelpers, PiecesBeyondTheEndAreEmptyOrZero) {
    const QStringList pieces = SplitString("12\t-7\t 42x\tx\t99999999999\t", '\t');
    // The text has six pieces, so index 6 is past the end. " 42x" gives 42, because leading blanks
    // are skipped and reading stops at the first character that is no digit. "x" gives 0, and
    // 99999999999 is held at the largest 32-bit value instead of wrapping round.
    const qint32 numbers[] = {12, -7, 42, 0, 2147483647, 0, 0};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(PieceInt(pieces, i), numbers[i]) << i;
    EXPECT_EQ(Piece(pieces, 1), QStringLiteral("-7"));
    EXPECT_EQ(Piece(pieces, 6), QString());
    EXPECT_EQ(Piece(pieces, -1), QString());
}

TEST(StringHelpers, FileExistsTakesThePathLiterally) {
    TempProfile profile;
    ASSERT_TRUE(profile.Write("a1.txt", "x"));
    EXPECT_TRUE(FileExists(profile.File("a1.txt")));
    // A folder counts as existing too.
    EXPECT_TRUE(FileExists(profile.Dir()));
    // As a wildcard this would match a1.txt, but the star is taken as an ordinary character.
    EXPECT_FALSE(FileExists(profile.File("a*.txt")));
    EXPECT_FALSE(FileExists(profile.File("a2.txt")));
    EXPECT_FALSE(FileExists(QString()));
}

} // namespace
