// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/SmsExporter.h"

#include "services/RecordingUserInterface.h"

#include "TempProfile.h"
#include "TransferFixtures.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace TransferFixtures;

namespace {

TEST(SmsExporterTest, LinesCarryTheFiveFieldsWithTheFolderDecidingWhichNumber) {
    CSMS inbox = Record(QStringLiteral("Inbox"), QStringLiteral("07/03/05 09:15:00"),
                        QStringLiteral("+628111"), QStringLiteral("Budi"),
                        QStringLiteral("Halo,\r\napa\tkabar?\n"));
    inbox.m_strToNumber = QStringLiteral("ignored");
    // Each line-break character becomes one space, so \r\n leaves two. The final \n leaves one,
    // and the space that ends every exported text makes it two again. A TAB inside the text is
    // kept.
    EXPECT_EQ(SmsExporter::Line(inbox),
              QStringLiteral("Inbox\t07/03/05  09:15:00\t+628111\tBudi\tHalo,  apa\tkabar?  \r\n"));

    CSMS sent = Record(QStringLiteral("Sent"), QStringLiteral("01/12/04 23:59:59"),
                       QStringLiteral("+1;+2"), QStringLiteral("A;B"), QStringLiteral("x"));
    // The number of the other direction is filled in to show that the folder alone decides: Inbox
    // takes the sender's fields, Sent the receiver's.
    sent.m_strFromNumber = QStringLiteral("ignored");
    EXPECT_EQ(SmsExporter::Line(sent),
              QStringLiteral("Sent\t01/12/04  23:59:59\t+1;+2\tA;B\tx \r\n"));

    // Fields go out as stored, even when empty.
    EXPECT_EQ(SmsExporter::Line(CSMS()), QStringLiteral("\t//  ::\t\t\t \r\n"));
}

TEST(SmsExporterTest, TxtIsAppendedUnlessTheNameEndsSoInAnyCase) {
    // What counts is .txt with its dot at the very end. "backuptxt" has no dot and "a.txt.csv" has
    // it in the middle, so both get the extension; "backup.TXT" keeps its own spelling.
    const struct {
        const char* name;
        const char* path;
    } cases[] = {
        {"MarvosaSms.bck", "MarvosaSms.bck.txt"},
        {"backup.TXT", "backup.TXT"},
        {"backup.Txt", "backup.Txt"},
        {"backuptxt", "backuptxt.txt"},
        {"a.txt.csv", "a.txt.csv.txt"},
        {"txt", "txt.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SmsExporter::WithTxtExtension(QString::fromLatin1(c.name)),
                  QString::fromLatin1(c.path));
    // The folder may end in a slash or not; the path has exactly one at the join either way.
    EXPECT_EQ(SmsExporter::ExportPath(QStringLiteral("/home/u/"), QStringLiteral("a")),
              QStringLiteral("/home/u/a.txt"));
    EXPECT_EQ(SmsExporter::ExportPath(QStringLiteral("/home/u"), QStringLiteral("a.TXT")),
              QStringLiteral("/home/u/a.TXT"));
    // An empty name gives an empty path, not a file called ".txt" in the folder.
    EXPECT_EQ(SmsExporter::ExportPath(QStringLiteral("/home/u/"), QString()), QString());
}

class SmsExportFileTest : public ::testing::Test {
protected:
    QString Path() const { return profile.File(QStringLiteral("MarvosaSms.bck.txt")); }

    TempProfile profile;
    RecordingUserInterface ui;
};

TEST_F(SmsExportFileTest, WritesTheMarkAndOneLinePerTimedRecordAndCountsEveryRecord) {
    std::list<CSMS> records{
        Record(QStringLiteral("Inbox"), QStringLiteral("07/03/05 09:15:00"),
               QStringLiteral("+628111"), QStringLiteral("Budi"), QStringLiteral("one")),
        Record(QStringLiteral("Drafts"), QStringLiteral("07/03/05 10:00:00"), QString(), QString(),
               QStringLiteral("two")),
    };
    CSMS untimed = records.front();
    // The minute stays at 15, so this also shows that a minute alone does not make a record timed.
    untimed.m_strHour.clear();
    untimed.m_strSecond.clear();
    // Put between two records that are written, so that skipping one must not end the export.
    records.insert(std::next(records.begin()), untimed);
    // With hour and minute but no second the record does count as timed; its line keeps the
    // separators and reads 09:15: in the file.
    CSMS hourOnly = records.front();
    hourOnly.m_strSecond.clear();
    records.push_back(hourOnly);

    // An old, longer file of that name is replaced whole.
    ASSERT_TRUE(WriteBytes(Path(), QByteArray(4096, 'x')));
    SmsExporter exporter(ui);
    ASSERT_TRUE(exporter.Export(records, Path()));

    EXPECT_EQ(ReadBytes(Path()),
              Utf16File(QStringLiteral("Inbox\t07/03/05  09:15:00\t+628111\tBudi\tone \r\n"
                                       "Drafts\t07/03/05  10:00:00\t\t\ttwo \r\n"
                                       "Inbox\t07/03/05  09:15:\t+628111\tBudi\tone \r\n")));
    const QFile::Permissions others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    // The messages are private, so group and others may neither read nor write the exported file.
    EXPECT_FALSE(QFileInfo(Path()).permissions() & others);
    ASSERT_EQ(ui.boxes.size(), 1);
    // Four records were given and three lines written: the message counts the skipped one as well.
    EXPECT_EQ(ui.boxes[0].text,
              QStringLiteral("Exporting SMS finished. 4 messages has been processed."));
    EXPECT_EQ(ui.boxes[0].caption, QStringLiteral("Info"));
}

TEST_F(SmsExportFileTest, AStoreWithNothingToExportLeavesAnOldFileAsItWas) {
    CSMS untimed;
    untimed.m_strFolder = QStringLiteral("Inbox");
    untimed.m_strText = QStringLiteral("no time");
    ASSERT_TRUE(WriteBytes(Path(), "old"));
    SmsExporter exporter(ui);
    EXPECT_TRUE(exporter.Export({untimed, untimed}, Path()));
    // The old file may not be emptied or replaced until there is a line to write. With no timed
    // record the export still succeeds and reports both.
    EXPECT_EQ(ReadBytes(Path()), QByteArray("old"));
    EXPECT_TRUE(ui.SawBox(QStringLiteral("Exporting SMS finished. 2 messages has been processed."),
                          QStringLiteral("Info")));
}

TEST_F(SmsExportFileTest, AFileThatCannotBeMadeIsReportedAndNothingIsLeftBehind) {
    // The parent folder does not exist, so creating the file fails.
    const QString path = profile.File(QStringLiteral("missing-folder/out.txt"));
    SmsExporter exporter(ui);
    EXPECT_FALSE(
        exporter.Export({Record(QStringLiteral("Sent"), QStringLiteral("01/01/05 01:01:01"),
                                QStringLiteral("1"), QStringLiteral("n"), QStringLiteral("t"))},
                        path));
    ASSERT_EQ(ui.boxes.size(), 2);
    EXPECT_EQ(ui.boxes[0].text, QStringLiteral("Could not create the file!"));
    EXPECT_TRUE(ui.boxes[1].text.startsWith(QStringLiteral("error,")));
    // "error," has 6 characters, so a longer text means that a reason follows it.
    EXPECT_GT(ui.boxes[1].text.size(), 6) << "the reason is named";
    EXPECT_FALSE(QFileInfo::exists(path));
    // The wait cursor has to be taken off on the failure path too.
    EXPECT_EQ(ui.waitCursorCalls, (QList<bool>{true, false}));
}

} // namespace
