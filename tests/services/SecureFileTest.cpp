// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the profile's files: links in the data folder, the modes of files and folders.
#include "services/SecureFile.h"
#include "services/DataPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using SecureFile::Place;

// Uses stat, not lstat, so for a link it reports the mode of the target. The mask drops the file
// type bits and keeps the permission and special bits. A failed stat gives -1, which equals no
// expected mode, so a missing file fails the comparison.
int ModeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// A file that cannot be opened and an empty file both give an empty array, so callers compare with
// content that is not empty.
QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The explicit chmod is needed because the mode a new file gets from open depends on the umask. It
// runs only if every byte was accepted.
bool Write(const QString& path, const QByteArray& bytes, int mode) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() &&
           ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// A data folder holding "book.vcf", a link to a file elsewhere (mode 0644) that a dotfile
// manager could have made.
class LinkInDataFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Write(Target(), "old", 0644));
        ASSERT_TRUE(QFile::link(Target(), Link()));
    }
    QString Link() const { return data.filePath("book.vcf"); }
    QString Target() const { return elsewhere.filePath("book.vcf"); }
    // Adds group write to the data folder alone. The link, its owner and the target stay as SetUp
    // left them, so a refusal afterwards can only come from the folder's mode.
    void AllowOthersToWrite() const {
        ASSERT_EQ(::chmod(QFile::encodeName(data.path()).constData(), 0770), 0);
    }

    QTemporaryDir data;      // 0700, the user's
    QTemporaryDir elsewhere; // outside the data folder
};

TEST_F(LinkInDataFolder, TheUsersOwnLinkIsWrittenThroughAndTheTargetKeepsItsMode) {
    QString error;
    ASSERT_TRUE(SecureFile::WriteAtomic(Link(), "new", &error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(Link()).isSymLink()) << "the link stays, its target is replaced";
    EXPECT_EQ(Read(Target()), QByteArray("new"));
    EXPECT_EQ(ModeOf(Target()), 0644) << "nothing outside the data folder is chmod'ed";
    // Appends to what WriteAtomic just left, so "new+" shows that both calls reached the same
    // target through the link.
    ASSERT_TRUE(SecureFile::Append(Link(), "+", &error)) << error.toStdString();
    EXPECT_EQ(Read(Target()), QByteArray("new+"));
    // A chmod on a link's path acts on its target, so MakePrivate has to leave a link alone for
    // the 0644 to survive.
    SecureFile::MakePrivate(Link());
    EXPECT_EQ(ModeOf(Target()), 0644);
}

TEST_F(LinkInDataFolder, ALinkInAFolderOthersMayWriteToIsRefusedAndNamed) {
    AllowOthersToWrite();
    QString error;
    EXPECT_FALSE(SecureFile::WriteAtomic(Link(), "new", &error));
    // The message has to name the link, its target and the folder at fault, so that the user can
    // find all three.
    EXPECT_TRUE(error.contains(Link()) && error.contains(Target()) &&
                error.contains(QStringLiteral("others may write to the folder ") + data.path()))
        << error.toStdString();
    EXPECT_FALSE(SecureFile::Append(Link(), "+", &error));
    // Checked after both refused calls, so neither the write nor the append may have touched the
    // target.
    EXPECT_EQ(Read(Target()), QByteArray("old"));
    EXPECT_EQ(ModeOf(Target()), 0644);
    EXPECT_TRUE(QFileInfo(Link()).isSymLink());
    // A path the user named is written as named.
    EXPECT_TRUE(SecureFile::RefusedLink(Link(), Place::Named).isEmpty());
    // The folder is still 0770 here. Only Place::Named differs from the refused call above, and
    // the target keeps its mode in this case too.
    ASSERT_TRUE(SecureFile::WriteAtomic(Link(), "named", &error, Place::Named));
    EXPECT_EQ(Read(Target()), QByteArray("named"));
    EXPECT_EQ(ModeOf(Target()), 0644);
}

TEST_F(LinkInDataFolder, ALinkOfAnotherUserIsRefused) {
    // The order matters: lchown is tried only as root, and it changes the owner of the link itself
    // where chown would change the target's. If it fails even for root, the test is skipped as
    // well.
    if (::geteuid() != 0 || ::lchown(QFile::encodeName(Link()).constData(), 65534, 65534) != 0)
        GTEST_SKIP() << "giving the link to another user needs root";
    QString error;
    EXPECT_FALSE(SecureFile::WriteAtomic(Link(), "new", &error));
    EXPECT_TRUE(error.contains(QStringLiteral("the link belongs to user 65534")))
        << error.toStdString();
    EXPECT_EQ(Read(Target()), QByteArray("old"));
}

TEST_F(LinkInDataFolder, ALinkToNothingYetMakesAnOwnerOnlyFile) {
    // Leaves the link dangling. WriteAtomic must then create the file the link points to, and with
    // no earlier mode to keep it uses 0600.
    ASSERT_TRUE(QFile::remove(Target()));
    ASSERT_TRUE(SecureFile::WriteAtomic(Link(), "new"));
    EXPECT_EQ(Read(Target()), QByteArray("new"));
    EXPECT_EQ(ModeOf(Target()), 0600);
}

TEST(SecureFileModes, ProfileFilesBecomeOwnerOnlyNamedFilesKeepTheirs) {
    QTemporaryDir dir;
    const QString profileFile = dir.filePath("store.dat");
    const QString namedFile = dir.filePath("export.txt");
    ASSERT_TRUE(Write(profileFile, "a", 0644));
    ASSERT_TRUE(Write(namedFile, "a", 0644));
    // Both files start with the same content and mode, so the differing results below come from
    // the Place argument alone. Leaving it out applies the profile rule.
    ASSERT_TRUE(SecureFile::WriteAtomic(profileFile, "b"));
    ASSERT_TRUE(SecureFile::WriteAtomic(namedFile, "b", nullptr, Place::Named));
    EXPECT_EQ(ModeOf(profileFile), 0600);
    EXPECT_EQ(ModeOf(namedFile), 0644);
    // A named file keeps its mode only if it already exists; a new one starts at 0600 like a
    // profile file.
    const QString newNamed = dir.filePath("new.txt");
    ASSERT_TRUE(SecureFile::WriteAtomic(newNamed, "c", nullptr, Place::Named));
    EXPECT_EQ(ModeOf(newNamed), 0600);
}

// A log made by an older version or another program with a wider mode: the next line makes
// it the user's alone.
TEST(SecureFileModes, AnAppendMakesAProfileFileOwnerOnly) {
    QTemporaryDir dir;
    for (const int mode : {0644, 0666}) {
        // arg() prints the mode in decimal, so the files are log420.txt for 0644 and log438.txt
        // for 0666. Separate names keep the second round from appending to the first round's file.
        const QString log = dir.filePath(QStringLiteral("log%1.txt").arg(mode));
        ASSERT_TRUE(Write(log, "a", mode));
        ASSERT_TRUE(SecureFile::Append(log, "b"));
        EXPECT_EQ(Read(log), "ab");
        EXPECT_EQ(ModeOf(log), 0600) << mode;
    }
}

TEST(DataPathsFolders, EveryLevelMadeIs0700AndExistingFoldersKeepTheirMode) {
    QTemporaryDir dir;
    // QTemporaryDir makes its folder 0700. Widening it to 0755 lets the check below tell an
    // untouched parent from one that was set to 0700.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const DataPaths paths = DataPaths::InFolder(dir.filePath("a/b/c"));
    ASSERT_TRUE(paths.EnsureFolders());
    // Checks the parents too, since setting the mode on the last level only would leave "a" and
    // "a/b" at whatever the umask allows.
    for (const char* level : {"a", "a/b", "a/b/c"})
        EXPECT_EQ(ModeOf(dir.filePath(level)), 0700) << level;
    EXPECT_EQ(ModeOf(dir.path()), 0755) << "a folder that was there is not chmod'ed";

    // The second EnsureFolders meets a folder that it made itself. It now counts as existing, so
    // the 0750 must survive.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.filePath("a/b/c")).constData(), 0750), 0);
    ASSERT_TRUE(paths.EnsureFolders());
    EXPECT_EQ(ModeOf(dir.filePath("a/b/c")), 0750);

    // A plain file stands where the data folder should be. EnsureFolders must fail and name that
    // path, not take its existence for success.
    ASSERT_TRUE(Write(dir.filePath("file"), "x", 0600));
    QString error;
    EXPECT_FALSE(DataPaths::InFolder(dir.filePath("file")).EnsureFolders(&error));
    EXPECT_TRUE(error.contains(dir.filePath("file"))) << error.toStdString();
}

TEST(DataPathsFolders, PlaceOfTellsProfileFilesFromNamedOnes) {
    QTemporaryDir dir;
    QTemporaryDir other;
    const DataPaths paths = DataPaths::InFolder(dir.path());
    EXPECT_EQ(paths.PlaceOf(paths.File(QStringLiteral("contacts.vcf"))), Place::Profile);
    EXPECT_EQ(paths.PlaceOf(paths.RegistryPath()), Place::Profile);
    EXPECT_EQ(paths.PlaceOf(other.filePath("contacts.vcf")), Place::Named);
    // Only files directly in the data folder count as profile files; one in a subfolder is treated
    // as named by the user.
    EXPECT_EQ(paths.PlaceOf(dir.filePath("sub/contacts.vcf")), Place::Named);
    // The data folder reached through a link to it is still the data folder.
    const QString alias = other.filePath("alias");
    ASSERT_TRUE(QFile::link(dir.path(), alias));
    // The text of this path does not begin with the data folder's path, so comparing strings would
    // give Named. As x.txt is never created, the folder part has to be resolved without the file.
    EXPECT_EQ(paths.PlaceOf(alias + QStringLiteral("/x.txt")), Place::Profile);
}

} // namespace
