// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliRunner.h"
#include "TempProfile.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Runs mrsms-cli as a separate process and judges it from outside: by its exit code, its two
// output streams and the files in the profile. Each test makes its own TempProfile and passes it
// to RunCli, so what one run stores is there for the next run of that test, and the order of the
// runs matters. The tests expect 0 for success, 1 for a command that was understood but failed,
// and 2 for wrong usage. Input comes from fixture files or is written into the profile by the
// test.
QString Fixture(const char* name) {
    return QStringLiteral(MRSMS_TEST_DATA "/transfer/") + QString::fromLatin1(name);
}

// A file that cannot be opened reads as empty, with no error of its own.
QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(TransferCliTest, TemplatesListAddAndDelete) {
    TempProfile profile;
    CliRun r = RunCli(profile, {QStringLiteral("templates"), QStringLiteral("mytext")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    // A profile with no template file of its own lists 25 entries. SkipEmptyParts drops the empty
    // piece after the last newline, which would otherwise make it 26.
    ASSERT_EQ(lines.size(), 25);
    EXPECT_EQ(lines.first(), QStringLiteral("Bad news!"));

    r = RunCli(profile, {QStringLiteral("templates"), QStringLiteral("mytext"),
                         QStringLiteral("--add"), QStringLiteral("Running late, sorry")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // A new text goes to the top of the list, and the run prints the list as it is after the
    // change.
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("Running late, sorry\n")));

    r = RunCli(profile, {QStringLiteral("templates"), QStringLiteral("mytext"),
                         QStringLiteral("--add"), QStringLiteral("running")});
    // A refused add counts as a failed command (1), not as wrong usage (2).
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("not added")));

    // The text to delete is matched without regard to case: this spelling removes "Running late,
    // sorry".
    r = RunCli(profile, {QStringLiteral("templates"), QStringLiteral("mytext"),
                         QStringLiteral("--delete"), QStringLiteral("running late, SORRY")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    // 25 + 1 added - 1 deleted = 25, so the refused "running" left no entry behind either.
    EXPECT_EQ(lines.size(), 25);
    EXPECT_FALSE(lines.contains(QStringLiteral("Running late, sorry")));

    r = RunCli(profile, {QStringLiteral("templates"), QStringLiteral("quickreply"),
                         QStringLiteral("--delete"), QStringLiteral("no such text")});
    EXPECT_EQ(r.code, 1);

    // In order: no list named, a list name that is not known, and --add together with --delete.
    const QStringList usage[] = {
        {QStringLiteral("templates")},
        {QStringLiteral("templates"), QStringLiteral("signatures")},
        {QStringLiteral("templates"), QStringLiteral("quickreply"), QStringLiteral("--add"),
         QStringLiteral("a"), QStringLiteral("--delete"), QStringLiteral("b")},
    };
    for (const QStringList& args : usage)
        EXPECT_EQ(RunCli(profile, args).code, 2) << args.join(u' ').toStdString();
}

// A list that cannot be read fails the command, and nothing is saved over it.
TEST(TransferCliTest, AnUnreadableTemplateListFailsAndIsKept) {
    TempProfile profile;
    // The length is passed because a QByteArray made from the bare literal would end at the first
    // NUL and hold just "H".
    const QByteArray odd("H\0i\0\n", 5); // NUL bytes, odd length: not UTF-16LE, not text
    ASSERT_TRUE(profile.Write(QStringLiteral("QuickReply.dat"), odd));
    // One run that reads the list and one that would have to save it; the file is compared after
    // both.
    for (const QStringList& args : {QStringList{"templates", "quickreply"},
                                    QStringList{"templates", "quickreply", "--add", "New"}}) {
        const CliRun r = RunCli(profile, args);
        EXPECT_EQ(r.code, 1) << args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains(profile.File(QStringLiteral("QuickReply.dat")) +
                                   QStringLiteral(" holds NUL bytes")))
            << r.err.toStdString();
        // Standard output stays empty, so a script cannot take a part of the damaged list for the
        // whole.
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
    EXPECT_EQ(profile.Read(QStringLiteral("QuickReply.dat")), odd);
}

// The command line's import ends as the window's: the counts, and the lines kept that no
// folder tab shows, with the command that lists them, which does.
TEST(TransferCliTest, ImportNamesLinesOfAnotherFolderAndHowToListThem) {
    TempProfile profile;
    // One line for Trash and one for Inbox: both are imported, but the note must count the first
    // alone.
    const QString lines = QStringLiteral("Trash\t01/01/06  10:00:01\t+1\tA\tone \r\n"
                                         "Inbox\t01/01/06  10:00:02\t+2\tB\ttwo \r\n");
    // The byte order mark of UTF-16LE, followed by the code units. utf16() gives them in the
    // host's byte order, so the two agree on a little-endian machine; the length is doubled
    // because append counts bytes.
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(lines.utf16()), lines.size() * 2);
    ASSERT_TRUE(profile.Write(QStringLiteral("odd.txt"), bytes));
    const QString file = profile.File(QStringLiteral("odd.txt"));
    CliRun r = RunCli(profile, {QStringLiteral("import"), file});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString note =
        QStringLiteral("1 line with the folder Trash, shown by mrsms-cli list --folder Trash");
    EXPECT_TRUE(r.err.contains(QStringLiteral("Info: importing SMS finished. 2 messages has been "
                                              "imported. (2 added, 0 already stored, 0 "
                                              "unreadable)\n") +
                               note))
        << r.err.toStdString();
    // The note appears on both streams, and on standard output it has to be the last line.
    EXPECT_TRUE(r.out.endsWith(note + QStringLiteral("\n"))) << r.out.toStdString();
    // Runs the very command the note names, to prove that it finds the Trash line and leaves out
    // the Inbox one.
    r = RunCli(profile,
               {QStringLiteral("list"), QStringLiteral("--folder"), QStringLiteral("Trash")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("one"))) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("two"))) << r.out.toStdString();
}

TEST(TransferCliTest, ImportThenExportGivesBackTheSameFile) {
    TempProfile profile;
    CliRun r = RunCli(profile, {QStringLiteral("import"), Fixture("own_export.txt")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("5 lines, 5 added")));
    EXPECT_TRUE(r.err.contains(
        QStringLiteral("Info: importing SMS finished. 5 messages has been imported.")));

    // The same five lines again, now with the format named: all are recognised as stored, so a
    // repeated import makes no duplicates.
    r = RunCli(profile, {QStringLiteral("import"), Fixture("own_export.txt"),
                         QStringLiteral("--format"), QStringLiteral("simple")});
    ASSERT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.contains(QStringLiteral("0 added, 5 already stored")));

    // Given without an extension; the export adds ".txt", which is why the result is read from
    // "backup.txt".
    const QString out = profile.File(QStringLiteral("backup"));
    r = RunCli(profile, {QStringLiteral("export"), out});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(
        QStringLiteral("Info: Exporting SMS finished. 5 messages has been processed.")));
    // Compared byte for byte, so encoding, line ends and the order of the messages count as well
    // as the texts.
    EXPECT_EQ(FileBytes(out + QStringLiteral(".txt")), FileBytes(Fixture("own_export.txt")));
}

TEST(TransferCliTest, MPhoneSendersAreNamedFromTheAddressBook) {
    TempProfile profile;
    // The vCard's number is the one the exported line carries, which is what ties the name Anna
    // Berg to the message.
    ASSERT_TRUE(profile.Write(QStringLiteral("contacts.vcf"),
                              "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anna Berg\r\n"
                              "TEL;TYPE=CELL:+4917012345\r\nEND:VCARD\r\n"));
    CliRun r = RunCli(profile, {QStringLiteral("import"), Fixture("mphone.csv"),
                                QStringLiteral("--format=mphone")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("5 lines, 3 added")));
    // This name already ends in the extension, in capitals, and the file is read back under
    // exactly that name.
    const QString out = profile.File(QStringLiteral("out.TXT"));
    ASSERT_EQ(RunCli(profile, {QStringLiteral("export"), out}).code, 0);
    const QByteArray bytes = FileBytes(out);
    // fromUtf16 counts code units of two bytes, hence half the byte count.
    const QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    EXPECT_TRUE(text.contains(QStringLiteral("\t+4917012345\tAnna Berg\tHallo, wie geht's? ")))
        << text.toStdString();
}

TEST(TransferCliTest, ImportFailuresAndUsageErrors) {
    TempProfile profile;
    CliRun r =
        RunCli(profile, {QStringLiteral("import"), profile.File(QStringLiteral("none.txt"))});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("does not exist"))) << r.err.toStdString();

    // The file exists but has the wrong content: still a failure of the command, code 1.
    r = RunCli(profile, {QStringLiteral("import"), Fixture("store_file.dat")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("not a UTF-16 text file")));

    // The fixture is one that imports under "mphone", so the 2 comes from the format name "csv"
    // and not from the file.
    EXPECT_EQ(RunCli(profile, {QStringLiteral("import"), Fixture("mphone.csv"),
                               QStringLiteral("--format"), QStringLiteral("csv")})
                  .code,
              2);
    EXPECT_EQ(RunCli(profile, {QStringLiteral("import")}).code, 2);
    EXPECT_EQ(RunCli(profile, {QStringLiteral("export")}).code, 2);
}

} // namespace
