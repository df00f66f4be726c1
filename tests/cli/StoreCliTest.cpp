// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliRunner.h"
#include "TempProfile.h"
#include "app/StoreArchive.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {

// Runs the command-line program against a store file encoded directly through StoreArchive, then
// checks its exit code, what it printed and the bytes left on disk. SetUp writes three records
// before each test body. Tests that need other content overwrite MarvosaSms.dat before the run,
// because the program is a separate process that sees only the file. The records member mirrors
// what SetUp wrote, so comparing its encoding with the file shows whether a run changed the store.
// The exit codes expected are 0 for success, 1 for a refusal or failure and 2 for a usage error.
class StoreCli : public ::testing::Test {
protected:
    void SetUp() override {
        CSMS a;
        a.m_strDay = "22", a.m_strMonth = "12", a.m_strYear = "26";
        a.m_strHour = "10", a.m_strMinute = "30", a.m_strSecond = "15";
        a.m_strFrom = "Ann", a.m_strFromNumber = "+4911", a.m_strText = "line one\nline two";
        a.m_strFolder = "Inbox", a.m_nLinkRef = 7, a.m_bLinked = 1, a.m_nLinkSeq = 2;
        // Each record starts as a copy of the one before, so b keeps a's date and link fields, and
        // c keeps b's recipient, read and flash values. Changing a or b therefore changes expected
        // results in several tests.
        CSMS b = a;
        b.m_strFrom.clear(), b.m_strFromNumber.clear(), b.m_strText = "sent text";
        // The folder is stored in lower case; tests that ask for "SENT" or "Sent" still have to
        // find this record.
        b.m_strFolder = "sent", b.m_strToNumber = "+4912", b.m_strToName = "Bob";
        b.m_bRead = 1, b.m_bFlash = 1;
        CSMS c = b;
        c.m_strFolder = "Drafts", c.m_strText = "draft";
        records = {a, b, c};
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // missing store.
        ASSERT_TRUE(profile.Write("MarvosaSms.dat", StoreArchive::Encode(records)));
    }

    CliRun Run(const QStringList& args) { return RunCli(profile, args); }
    // Reads the file afresh at each call; a value taken before a run can be compared with one
    // taken after it.
    QByteArray Store() const { return profile.Read("MarvosaSms.dat"); }

    TempProfile profile;
    std::list<CSMS> records;
};

TEST_F(StoreCli, ListJsonHasEveryStoredField) {
    const CliRun r = Run({"list", "--json"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Output that is not valid JSON gives an empty array here, so the size check below stops the
    // test before any element is looked up.
    const QJsonArray list = QJsonDocument::fromJson(r.out.toUtf8()).array();
    ASSERT_EQ(list.size(), 3);
    const QJsonObject first = list.at(0).toObject();
    // Comparing whole objects also catches an extra key, a missing one, or a number written as a
    // string; the flags are numbers, not booleans.
    const QJsonObject expected{
        {"day", "22"},
        {"month", "12"},
        {"year", "26"},
        {"hour", "10"},
        {"minute", "30"},
        {"second", "15"},
        {"from", "Ann"},
        {"fromNumber", "+4911"},
        {"toNumber", ""},
        {"toName", ""},
        {"text", "line one\nline two"},
        {"folder", "Inbox"},
        {"read", 0},
        {"linkRef", 7},
        {"linked", 1},
        {"linkSeq", 2},
        {"flash", 0},
    };
    EXPECT_EQ(first, expected);
    EXPECT_EQ(list.at(1).toObject().value("flash").toInt(), 1);
    EXPECT_EQ(list.at(2).toObject().value("text").toString(), QStringLiteral("draft"));
    EXPECT_EQ(Store(), StoreArchive::Encode(records)) << "listing does not rewrite the store";
}

// QJsonObject keeps its keys sorted, so the order of the pairs here does not matter. A byte
// comparison with its output does require the listing to write its keys in that sorted order.
QJsonObject AsJson(const CSMS& r) {
    return QJsonObject{
        {"day", r.m_strDay},           {"month", r.m_strMonth},
        {"year", r.m_strYear},         {"hour", r.m_strHour},
        {"minute", r.m_strMinute},     {"second", r.m_strSecond},
        {"from", r.m_strFrom},         {"fromNumber", r.m_strFromNumber},
        {"toNumber", r.m_strToNumber}, {"toName", r.m_strToName},
        {"text", r.m_strText},         {"folder", r.m_strFolder},
        {"read", r.m_bRead},           {"linkRef", r.m_nLinkRef},
        {"linked", r.m_bLinked},       {"linkSeq", r.m_nLinkSeq},
        {"flash", r.m_bFlash},
    };
}

// The listing writes its JSON record by record; the bytes are those QJsonDocument writes for
// the whole list, whatever the fields hold: quotes, backslashes, control characters, text
// beyond the BMP, surrogates without their other half, negative numbers.
TEST_F(StoreCli, ListJsonIsWhatTheJsonDocumentWouldWrite) {
    // These are UTF-16 code units, not characters: 0xD83D followed by 0xDE00 makes a valid pair,
    // while other neighbours leave a surrogate half alone.
    const char16_t units[] = {'a',    '"',    '\\',   '/',    0x00,   0x01,   '\b',   '\f', '\n',
                              '\r',   '\t',   0x1B,   0x1F,   0x7F,   0x80,   0x9B,   0xE9, 0x20AC,
                              0x2028, 0xFEFF, 0xFFFF, 0xD83D, 0xDE00, 0xDBFF, 0xDC00, ' '};
    // With a fixed seed the engine gives the same sequence everywhere, and the plain modulo below
    // keeps the strings the same too, so a failure can be repeated.
    std::mt19937 random(2026);
    auto field = [&] {
        QString s;
        // Lengths run from 0 to 11, so empty fields are covered as well.
        for (int n = random() % 12; n > 0; --n)
            s += QChar(units[random() % std::size(units)]);
        return s;
    };
    std::list<CSMS> odd;
    QJsonArray expected;
    for (int i = 0; i < 60; ++i) {
        CSMS r;
        for (QString* f : {&r.m_strDay, &r.m_strMonth, &r.m_strYear, &r.m_strHour, &r.m_strMinute,
                           &r.m_strSecond, &r.m_strFrom, &r.m_strText, &r.m_strFolder,
                           &r.m_strFromNumber, &r.m_strToNumber, &r.m_strToName})
            *f = field();
        // The reference starts at -30000000, is -999913 at i = 29 and 90 at i = 30, so both signs
        // occur.
        r.m_nLinkRef = i * 1000003 - 30000000, r.m_bLinked = i % 2, r.m_nLinkSeq = -i;
        // The read value also takes 2, so it has to be written as a number and not reduced to true
        // or false; record 7 alone carries the smallest 32-bit value.
        r.m_bRead = i % 3, r.m_bFlash = i == 7 ? std::numeric_limits<qint32>::min() : 0;
        odd.push_back(r);
        expected.append(AsJson(r));
    }
    ASSERT_TRUE(profile.Write("MarvosaSms.dat", StoreArchive::Encode(odd)));
    const CliRun r = Run({"list", "--json"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.toUtf8(), QJsonDocument(expected).toJson(QJsonDocument::Compact) + "\n");

    // With no records the listing must still write both brackets and the line end.
    ASSERT_TRUE(profile.Write("MarvosaSms.dat", StoreArchive::Encode({})));
    EXPECT_EQ(Run({"list", "--json"}).out, QStringLiteral("[]\n"));
}

TEST_F(StoreCli, ListFiltersByFolderInAnyCaseAndKeepsOneLinePerRecord) {
    CliRun r = Run({"list", "--folder", "SENT"});
    ASSERT_EQ(r.code, 0);
    // The columns are date and time, folder as stored, other party, read state and text, parted by
    // tabs; a recipient is marked with "to".
    EXPECT_EQ(r.out, QStringLiteral("22/12/26 10:30:15\tsent\tto Bob\tread\tsent text\n"));
    r = Run({"list", "--folder=inbox"});
    EXPECT_EQ(r.out, QStringLiteral("22/12/26 10:30:15\tInbox\tAnn\tnew\tline one\\nline two\n"));
}

// A name from the address book or a sender's alphanumeric address may hold a tab or a line
// break, a text may hold terminal escapes; a record without recipient names shows its numbers,
// one without sender or recipient an empty column.
TEST_F(StoreCli, ListKeepsEveryFieldOfARecordInItsColumn) {
    CSMS odd = records.front();
    odd.m_strFrom = "Ann\tB\nC", odd.m_strText = "t\x1b]0;owned\x07\x1b[2J";
    // This is the draft, which still has the number +4912 once its name is cleared, and the
    // listing falls back on it.
    CSMS unnamed = records.back();
    unnamed.m_strToName.clear(), unnamed.m_strText = "u";
    // The sender's number +4911 is still set, yet the expected column is empty: unlike a
    // recipient's, a sender's number does not stand in for the name.
    CSMS anonymous = records.front();
    anonymous.m_strFrom.clear(), anonymous.m_strText = "a";
    ASSERT_TRUE(profile.Write("MarvosaSms.dat", StoreArchive::Encode({odd, unnamed, anonymous})));
    const CliRun r = Run({"list"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The doubled backslashes stand for visible text: an escape character in the store comes out
    // as the four characters \x1b, which a terminal does not act on.
    EXPECT_EQ(r.out.toStdString(),
              "22/12/26 10:30:15\tInbox\tAnn\\tB\\nC\tnew\tt\\x1b]0;owned\\x07\\x1b[2J\n"
              "22/12/26 10:30:15\tDrafts\tto +4912\tread\tu\n"
              "22/12/26 10:30:15\tInbox\t\tnew\ta\n");
}

TEST_F(StoreCli, UsageErrorsSayWhatWasWrong) {
    const struct {
        QStringList args;
        const char* message;
    } cases[] = {
        {{"list", "--json=yes"}, "--json takes no value"},
        {{"list", "--colour"}, "unknown option --colour"},
        {{"list", "--folder"}, "--folder needs a value"},
        {{"list", "Inbox"}, "list takes no arguments"},
        {{"--data-dir", "", "list"}, "--data-dir needs a folder"},
        {{"--data-dir=", "list"}, "--data-dir needs a folder"},
    };
    for (const auto& c : cases) {
        const CliRun r = Run(c.args);
        EXPECT_EQ(r.code, 2) << c.message;
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        // Nothing may reach standard output, where a script could take it for a listing.
        EXPECT_TRUE(r.out.isEmpty()) << c.message;
    }
}

// A script that saves the listing to a full disk must not be told it has it.
TEST_F(StoreCli, ListThatCannotBeWrittenFails) {
    QProcess p;
    // On Linux every write to this device fails as if the disk were full.
    p.setStandardOutputFile("/dev/full");
    p.start(QStringLiteral(MRSMS_CLI_BIN), {"--data-dir", profile.Dir(), "list", "--json"});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(p.readAllStandardError().contains("the output could not be written"));
}

TEST_F(StoreCli, CommandHelpShowsItsUsage) {
    const CliRun r = Run({"list", "--help"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("list [--folder F] [--json]")) << r.out.toStdString();
}

TEST_F(StoreCli, StoreCheckCountsOrSaysWhatIsDamagedAndChangesNothing) {
    CliRun r = Run({"store-check", profile.File("MarvosaSms.dat")});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, QStringLiteral("3 records\n"));

    // Ten bytes less cuts into the last record, and the message counts records from 1.
    const QByteArray cut = Store().chopped(10);
    ASSERT_TRUE(profile.Write("cut.dat", cut));
    r = Run({"store-check", profile.File("cut.dat")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("damaged: record 3: the file ends early")) << r.err.toStdString();
    EXPECT_EQ(profile.Read("cut.dat"), cut);
    // The check leaves a damaged file under its own name, whereas list moves a damaged store
    // aside.
    EXPECT_EQ(QDir(profile.Dir()).entryList({"*.unreadable*"}), QStringList());

    // What a save cut short between its new records and their count leaves: readable, with a
    // tail that is named.
    ASSERT_TRUE(profile.Write("tail.dat", Store() + QByteArray(37, 'x')));
    // Unlike the cut file, this one has all its records, so the exit code is 0 and the tail is
    // only reported.
    r = Run({"store-check", profile.File("tail.dat")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("3 records\n37 bytes after the last record are not part of "
                                    "the store (left by a save that did not finish; the next "
                                    "save drops them)\n"));

    EXPECT_EQ(Run({"store-check", profile.File("none.dat")}).code, 1);
    // /dev/zero never ends, so reading it to the end would never finish; the refusal has to come
    // from the kind of file.
    for (const char* notAFile : {"/dev/zero", "/tmp"}) {
        r = Run({"store-check", notAFile});
        EXPECT_EQ(r.code, 1) << notAFile;
        EXPECT_TRUE(r.err.contains("not a regular file")) << r.err.toStdString();
    }
    EXPECT_EQ(Run({"store-check"}).code, 2);
}

TEST_F(StoreCli, DamagedStoreIsSetAsideAndListFails) {
    const QByteArray damaged = Store().left(60);
    ASSERT_TRUE(profile.Write("MarvosaSms.dat", damaged));
    const CliRun r = Run({"list"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("It has been kept as ")) << r.err.toStdString();
    // The pattern leaves the end of the name open, and exactly one match shows that a single copy
    // was kept.
    const QStringList aside = QDir(profile.Dir()).entryList({"MarvosaSms.dat.unreadable*"});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(profile.Read(aside.first()), damaged);
}

TEST_F(StoreCli, DeleteFolderAsksAndSavesOnlyOnYes) {
    const QByteArray before = Store();
    // Without --yes the question goes unanswered, which counts as a refusal.
    CliRun r = Run({"delete-folder", "sent"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("All SMS in Sent will be erased, do you want to continue ?"));
    EXPECT_EQ(Store(), before);

    r = Run({"--yes", "delete-folder", "Sent"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("1 deleted from Sent\n"));
    // Takes the sent record out of the expected list; the other two must remain in their order,
    // byte for byte.
    records.erase(std::next(records.begin()));
    EXPECT_EQ(Store(), StoreArchive::Encode(records));

    r = Run({"--yes", "delete-folder", "Drafts"});
    EXPECT_TRUE(
        r.err.contains("All SMS in Drafts folder will be erased, do you want to continue ?"));
    // An unknown folder is a usage error even when --yes is given.
    EXPECT_EQ(Run({"--yes", "delete-folder", "Trash"}).code, 2);
}

TEST_F(StoreCli, ResetNeedsYesToBothQuestions) {
    const QByteArray before = Store();
    CliRun r = Run({"--no", "reset"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(
        r.err.contains("This command will erase ALL YOUR SMS, are you sure you want to do this ?"));
    EXPECT_EQ(Store(), before);

    r = Run({"--yes", "reset"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Do you really want to delete all sms ?"));
    // The store file is not removed by a reset; it stays with just these two zero bytes.
    EXPECT_EQ(Store(), QByteArray::fromHex("0000"));
}

// /proc/self is a folder in which no file can be created, even by root.
// A folder where not even the lock file can be made: the change is refused before it is made,
// rather than made in memory and then not saved.
TEST_F(StoreCli, AChangeWhereNothingCanBeSavedIsRefusedWithOne) {
    QProcess p;
    // The answer --yes is given, so the failure can only come from the lock and not from an
    // unanswered question.
    p.start(QStringLiteral(MRSMS_CLI_BIN), {"--data-dir", "/proc/self", "--yes", "reset"});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 1);
    const QByteArray err = p.readAllStandardError();
    EXPECT_TRUE(err.contains("cannot be locked against other runs (cannot create the lock file "
                             "/proc/self/MarvosaSms.dat.lock"))
        << err.toStdString();
}

} // namespace
