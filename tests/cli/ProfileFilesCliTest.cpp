// SPDX-License-Identifier: GPL-3.0-or-later
// The files of a data folder as the command line writes them: links followed only when nobody
// else can have made them, and folders made or left with the right modes.
#include "CliRunner.h"
#include "TempProfile.h"
#include "VirtualPhone.h"
#include "phone/PduBuilder.h"
#include "settings/CSetting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs mrsms-cli on data folders whose links, owners and permission bits differ, then looks at the
// files themselves for what was written. ModeOf follows links, so for a linked name it gives the
// target's permission bits, and -1 when stat fails, which equals no mode. The fixture's two tests
// run the same three writing commands: in a folder the group may write to, where links are
// refused, and in a private one, where they are written through. The last test puts one message on
// a virtual phone and checks whether it is still there after receive.
int ModeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// The byte order mark FF FE comes first, then the low byte of each unit before its high byte: "K"
// becomes 4B 00. Splitting by hand gives the same bytes on a host of either byte order.
QByteArray Utf16(const QString& text) {
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text)
        bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return bytes;
}

QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The profile's template list, contacts and store are links to files kept elsewhere (0644).
class LinkedProfileCli : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"MyText.dat", "contacts.vcf", "MarvosaSms.dat"}) {
            const QString target = elsewhere.filePath(QString::fromLatin1(name));
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // Comparing with a QByteArray compares the characters; two plain char pointers would
            // be compared by address.
            f.write(name == QByteArray("MyText.dat") ? Utf16(QStringLiteral("Kept")) : "");
            f.close();
            // Set explicitly, so that the 0644 checked later does not depend on the umask.
            ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner |
                                                          QFile::ReadGroup | QFile::ReadOther));
            ASSERT_TRUE(QFile::link(target, profile.File(QString::fromLatin1(name))));
        }
        // An empty store file is no store: a valid empty one, written the way a save writes it.
        QFile store(elsewhere.filePath("MarvosaSms.dat"));
        // Opening for writing truncates the existing file but keeps its permissions, so the 0644
        // from the loop stays.
        ASSERT_TRUE(store.open(QIODevice::WriteOnly));
        store.write(QByteArray(2, '\0'));
        store.close();
        import = elsewhere.filePath("in.txt");
        QFile in(import);
        ASSERT_TRUE(in.open(QIODevice::WriteOnly));
        // The file is flushed and closed when in goes out of scope at the end of SetUp, before a
        // test hands its path to the command.
        in.write(Utf16(QStringLiteral("Inbox\t01/01/06  10:00:01\t+5\tFive\tok\r\n")));
    }
    QString Outside(const char* name) const {
        return elsewhere.filePath(QString::fromLatin1(name));
    }

    TempProfile profile;
    QTemporaryDir elsewhere;
    QString import;
};

TEST_F(LinkedProfileCli, LinksInAFolderOthersMayWriteToAreRefusedByName) {
    // 0770 is enough for links to be refused, although UntrustedProfileCli shows that a folder
    // with this mode is itself accepted: a group member could have put the link there.
    ASSERT_EQ(::chmod(QFile::encodeName(profile.Dir()).constData(), 0770), 0);
    const QByteArray myText = Read(Outside("MyText.dat"));

    CliRun run = RunCli(profile, {"templates", "mytext", "--add", "Hello"});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(
        run.err.contains(profile.File("MyText.dat") + " is a link to " + Outside("MyText.dat")))
        << run.err.toStdString();
    EXPECT_EQ(Read(Outside("MyText.dat")), myText);

    run = RunCli(profile, {"add-contact", "--first", "Ann", "--last", "Lee", "--number", "+49"});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains(profile.File("contacts.vcf") + " is a link to"))
        << run.err.toStdString();
    EXPECT_TRUE(Read(Outside("contacts.vcf")).isEmpty());

    run = RunCli(profile, {"import", import});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains(profile.File("MarvosaSms.dat") + " is a link to"))
        << run.err.toStdString();
    EXPECT_EQ(Read(Outside("MarvosaSms.dat")), QByteArray(2, '\0'));

    // isSymLink looks at the entry in the profile and ModeOf at the file behind it, so a replaced
    // link and a changed target would both show up.
    for (const char* name : {"MyText.dat", "contacts.vcf", "MarvosaSms.dat"}) {
        EXPECT_TRUE(QFileInfo(profile.File(name)).isSymLink()) << name;
        EXPECT_EQ(ModeOf(Outside(name)), 0644) << name;
    }
}

TEST_F(LinkedProfileCli, TheUsersOwnLinksInAPrivateFolderAreWrittenThrough) {
    CliRun run = RunCli(profile, {"templates", "mytext", "--add", "Hello"});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    // The new template goes in front of the old one, with CR LF between them and a single byte
    // order mark.
    EXPECT_EQ(Read(Outside("MyText.dat")), Utf16(QStringLiteral("Hello\r\nKept")));

    run = RunCli(profile, {"add-contact", "--first", "Ann", "--last", "Lee", "--number", "+49"});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(Read(Outside("contacts.vcf")).contains("+49"));

    run = RunCli(profile, {"import", import});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    // Two bytes is the empty store from SetUp, so a larger file means that the import arrived
    // through the link.
    EXPECT_GT(Read(Outside("MarvosaSms.dat")).size(), 2);

    // Saving by renaming a new file over the path would turn the link into a regular file, which
    // the first check rules out.
    for (const char* name : {"MyText.dat", "contacts.vcf", "MarvosaSms.dat"}) {
        EXPECT_TRUE(QFileInfo(profile.File(name)).isSymLink()) << name;
        EXPECT_EQ(ModeOf(Outside(name)), 0644) << name << ": not chmod'ed outside the folder";
    }
}

TEST(ProfileFolderCli, DataDirFoldersAreMade0700AndAGivenFolderIsLeftAsItIs) {
    QTemporaryDir dir;
    // QTemporaryDir makes its folder 0700. Widening it first lets the last check see whether a
    // command tightens a folder it was given.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    QProcess p;
    p.start(QStringLiteral(MRSMS_CLI_BIN),
            {"--data-dir", dir.filePath("new/profile"), "templates", "mytext"});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(ModeOf(dir.filePath("new")), 0700);
    EXPECT_EQ(ModeOf(dir.filePath("new/profile")), 0700);

    // A folder that the user gave and that is there already: a read-only command keeps its mode.
    p.start(QStringLiteral(MRSMS_CLI_BIN), {"--data-dir", dir.path(), "list"});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(ModeOf(dir.path()), 0755);
}

// A command that only looks names up keeps the fixed box and adds the file and what is wrong.
TEST(ProfileFolderCli, AnUnreadableAddressBookIsNamedWithItsLine) {
    TempProfile profile;
    // The length is given because a plain C string would end at the NUL inside: the three lines
    // are 13 + 6 + 8 = 27 bytes, and the NUL is in the third, the line the message has to name.
    ASSERT_TRUE(profile.Write("contacts.vcf", QByteArray("BEGIN:VCARD\r\nFN:A\r\nNOTE:a\0b", 27)));
    ASSERT_TRUE(profile.Write("in.csv", "Hi,x,+1,2006/01/02 03:04:05\r\n"));
    const CliRun run = RunCli(profile, {"import", "--format", "mphone", profile.File("in.csv")});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("Error Login Outlook Contact")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(profile.File("contacts.vcf") +
                                 ": line 3: not a vCard text file (NUL byte"))
        << run.err.toStdString();
    EXPECT_EQ(run.err.count("line 3: not a vCard"), 1);

    VirtualPhone phone;
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    const CliRun receive = RunCli(profile, {"--device", phone.Device(), "receive"});
    EXPECT_TRUE(receive.err.contains(profile.File("contacts.vcf") + ": line 3: not a vCard"))
        << receive.err.toStdString();
}

// A profile another user could have changed is not used: its settings would choose the address
// book and whether messages leave the phone. A group may write to it; everyone may not.
struct Untrusted {
    // Also the suffix of the test's name, so it has to be made of letters, digits or underscores.
    const char* name;
    const char* entry; // in the data folder; "" for the folder itself
    int mode;          // chmod, or -1
    bool otherUser;    // chown to 65534 (needs root)
    // Expected outcome: true where receive should go ahead and take the message off the phone.
    bool used;
};

class UntrustedProfileCli : public ::testing::TestWithParam<Untrusted> {};

TEST_P(UntrustedProfileCli, IsRefusedByNameAndNothingLeavesThePhone) {
    const Untrusted& c = GetParam();
    if (c.otherUser && ::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    TempProfile profile;
    // With this setting on, receive deletes from the phone what it has read, as the accepted rows
    // show, so a message still there in the other rows means that it was not taken. The setting
    // and the store file are written before chmod and chown, which need their path to exist.
    ASSERT_TRUE(CSetting(profile.Paths()).SetIsHapus(1));
    ASSERT_TRUE(profile.Write("MarvosaSms.dat", QByteArray(2, '\0')));
    const QString path = *c.entry ? profile.File(QString::fromLatin1(c.entry)) : profile.Dir();
    const QByteArray native = QFile::encodeName(path);
    if (c.mode >= 0)
        ASSERT_EQ(::chmod(native.constData(), mode_t(c.mode)), 0);
    if (c.otherUser)
        ASSERT_EQ(::chown(native.constData(), 65534, 65534), 0);
    PduBuilder::Deliver d;
    d.sender = QStringLiteral("+6281234567890");
    d.text = QStringLiteral("hello");
    d.timestamp.date = QDate(2027, 1, 2);
    d.timestamp.time = QTime(9, 0);
    VirtualPhone phone(VirtualPhone::State(
        {VirtualPhone::Message(1, 1, QString::fromLatin1(PduBuilder::BuildDeliver(d)))}, {}));
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();

    const CliRun run = RunCli(profile, {"--device", phone.Device(), "receive"});
    phone.Stop();
    if (c.used) {
        EXPECT_EQ(run.code, 0) << run.err.toStdString();
        EXPECT_TRUE(phone.MessageIndexes("ME").isEmpty());
        return;
    }
    EXPECT_EQ(run.code, 1);
    const QString why =
        c.otherUser ? path + " belongs to user 65534" : "anyone may write to " + path;
    EXPECT_TRUE(run.err.contains(why)) << run.err.toStdString();
    EXPECT_EQ(phone.MessageIndexes("ME"), QList<int>{1});
    // A command that needs no phone is refused as well, so the check is not tied to receive.
    EXPECT_EQ(RunCli(profile, {"templates", "mytext"}).code, 1);
}

// For modes the write bit for others, 0002, decides: 0777, 0666 and 0646 have it, 0770 and 0660 do
// not. In the owner rows -1 skips the chmod, so that ownership alone is changed.
INSTANTIATE_TEST_SUITE_P(
    Profiles, UntrustedProfileCli,
    ::testing::Values(Untrusted{"FolderWritableByAll", "", 0777, false, false},
                      Untrusted{"RegistryWritableByAll", "registry.reg", 0666, false, false},
                      Untrusted{"StoreWritableByAll", "MarvosaSms.dat", 0646, false, false},
                      Untrusted{"FolderOfAnotherUser", "", -1, true, false},
                      Untrusted{"RegistryOfAnotherUser", "registry.reg", -1, true, false},
                      Untrusted{"StoreOfAnotherUser", "MarvosaSms.dat", -1, true, false},
                      Untrusted{"GroupWritableIsUsed", "", 0770, false, true},
                      Untrusted{"GroupWritableRegistryIsUsed", "registry.reg", 0660, false, true}),
    [](const ::testing::TestParamInfo<Untrusted>& info) { return std::string(info.param.name); });

} // namespace
