// SPDX-License-Identifier: GPL-3.0-or-later
// The command line on a really full disk (a small tmpfs): a command that cannot write its file
// fails with exit 1 naming the file and the reason, the old file stays, nothing is left beside
// it, and a retrieval deletes nothing from the phone.
#include "CliRunner.h"
#include "SmallDisk.h"
#include "TempProfile.h"
#include "VirtualPhone.h"
#include "app/CMarvosa_smsDoc.h"
#include "app/StoreArchive.h"
#include "phone/PduBuilder.h"
#include "services/RecordingUserInterface.h"
#include "settings/CSetting.h"

#include <QDir>
#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

// Every test first puts its files in place, then fills the disk, takes a snapshot of the folder,
// runs a command and compares the folder with the snapshot. The order matters, because nothing can
// be written once the disk is full, the test's own files included. The store is tried with a
// folder deletion and with a retrieval, and the settings, templates and contacts with a change to
// each. The text here is the system's reason that has to appear in the error message.
const QString kNoSpace = QStringLiteral("No space left on device");

CSMS Record(int i) {
    CSMS r;
    r.m_strFrom = QStringLiteral("+62811%1").arg(i);
    r.m_strFromNumber = r.m_strFrom;
    r.m_strText = QStringLiteral("stored message %1").arg(i);
    r.m_strFolder = Folder::Inbox();
    r.m_strDay = QStringLiteral("02");
    r.m_strMonth = QStringLiteral("01");
    r.m_strYear = QStringLiteral("2027");
    r.m_strHour = QStringLiteral("10");
    r.m_strMinute = QStringLiteral("00");
    r.m_strSecond = QStringLiteral("00");
    r.SetKey();
    return r;
}

// The text stays within a single message: 14 characters nine times are 126, and 135 from number 10
// on. Each number gives its own text and its own second, so no two messages are alike. The zone
// counts quarter hours, and 28 of them are seven hours.
QString Pdu(int i) {
    PduBuilder::Deliver d;
    d.smsc = QStringLiteral("+6281100000");
    d.sender = QStringLiteral("+6281234567890");
    d.text = QStringLiteral("new message %1 ").arg(i).repeated(9);
    d.timestamp.date = QDate(2027, 1, 2);
    d.timestamp.time = QTime(9, 0).addSecs(i);
    d.timestamp.zoneQuarters = 28;
    return QString::fromLatin1(PduBuilder::BuildDeliver(d));
}

class FullDiskCli : public ::testing::Test {
protected:
    void SetUp() override {
        // Mount returns the reason it failed, or an empty string when it worked. Where the disk
        // cannot be mounted, the tests are skipped and not counted as failures.
        const QString why = disk.Mount(profile.Dir(), 64);
        if (!why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        // Has to follow the mount, since a file written before it would be hidden beneath the
        // mounted disk. It turns on deleting received messages from the phone, without which
        // messages left there would prove nothing.
        CSetting(profile.Paths()).SetIsHapus(1);
    }
    void WriteStore(int records) {
        std::list<CSMS> list;
        for (int i = 0; i < records; ++i)
            list.push_back(Record(i));
        ASSERT_TRUE(profile.Write("MarvosaSms.dat", StoreArchive::Encode(list)));
    }
    QStringList Entries() const {
        // Hidden files are listed too, so that a leftover temporary file is noticed. The filler
        // and the lock file are left out because they are no part of the user's data.
        QStringList e = QDir(profile.Dir()).entryList(QDir::Files | QDir::Hidden);
        e.removeAll(QStringLiteral(".filler"));
        e.removeAll(QStringLiteral("MarvosaSms.dat.lock"));
        return e;
    }
    // Every file of the folder, byte for byte.
    QMap<QString, QByteArray> Files() const {
        // Comparing two such maps covers names and contents at once: a file that is added, lost or
        // changed makes them differ.
        QMap<QString, QByteArray> files;
        for (const QString& name : Entries())
            files.insert(name, profile.Read(name));
        return files;
    }

    TempProfile profile;
    SmallDisk disk; // unmounted before the profile's folder goes
};

TEST_F(FullDiskCli, DeleteFolderFailsAndKeepsTheStore) {
    WriteStore(40);
    ASSERT_TRUE(disk.Fill(0));
    const auto before = Files();
    const CliRun run = RunCli(profile, {"--yes", "delete-folder", "Inbox"});
    EXPECT_EQ(run.code, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(profile.File("MarvosaSms.dat") + ": " + kNoSpace))
        << run.err.toStdString();
    EXPECT_EQ(Files(), before);
}

// With a store to append to and without one (written whole): nothing leaves the phone.
TEST_F(FullDiskCli, ReceiveWithDeletesFailsAndLeavesTheMessagesOnThePhone) {
    for (const bool stored : {true, false}) {
        SCOPED_TRACE(stored ? "appended" : "written whole");
        // The second round finds the disk still full from the first, so room is made before a
        // store or the phone's messages are set up again.
        disk.Unfill();
        QFile::remove(profile.File("MarvosaSms.dat"));
        if (stored)
            WriteStore(3);
        QJsonArray me;
        for (int i = 1; i <= 12; ++i)
            me.append(VirtualPhone::Message(i, 1, Pdu(i)));
        VirtualPhone phone(VirtualPhone::State(me, {}));
        ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
        ASSERT_TRUE(disk.Fill(0));
        const auto before = Files();
        const CliRun run = RunCli(profile, {"--device", phone.Device(), "receive"});
        phone.Stop();
        EXPECT_EQ(run.code, 1) << run.out.toStdString() << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(profile.File("MarvosaSms.dat") + ": " + kNoSpace))
            << run.err.toStdString();
        // Deleting is switched on, so all twelve may still be there only because the failed save
        // stopped the deletions.
        EXPECT_EQ(phone.MessageIndexes("ME").size(), 12);
        EXPECT_EQ(Files(), before);
    }
}

TEST_F(FullDiskCli, SettingsTemplatesAndContactsKeepTheirFiles) {
    // Runs while there is still room, so that the failure further down comes from the added text
    // and not from the command itself.
    ASSERT_TRUE(RunCli(profile, {"templates", "mytext"}).code == 0);
    ASSERT_TRUE(profile.Write("contacts.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bob\r\n"
                                              "TEL;TYPE=CELL:+4911\r\nEND:VCARD\r\n"));
    ASSERT_TRUE(disk.Fill(0));
    const auto before = Files();
    // Makes sure the settings file is in the snapshot, as the comparison at the end says something
    // about it only then.
    ASSERT_TRUE(before.contains("registry.reg"));

    // The setter reports the failed write through its return value, as no command runs here to
    // print a message.
    EXPECT_FALSE(CSetting(profile.Paths()).SetIsHapus(0));
    CliRun run = RunCli(profile, {"templates", "mytext", "--add", QString(3000, 'x')});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains(profile.File("MyText.dat"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(kNoSpace)) << run.err.toStdString();
    run = RunCli(profile, {"add-contact", "--first", "Ann", "--number", "+49123"});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains(profile.File("contacts.vcf") + ": " + kNoSpace))
        << run.err.toStdString();
    EXPECT_EQ(Files(), before);
    // A new CSetting reads the value afresh: it is still the 1 from SetUp, so the refused 0 did
    // not reach the file.
    EXPECT_EQ(CSetting(profile.Paths()).GetIsHapus(), 1);
}

} // namespace
