/*
 * Checks FileLock on real files: taking over what an ended run left, refusing what is no plain
 * file of its own, waiting for a holder and naming it. Tests put a file, link or folder at the
 * lock path, call Acquire and look at the outcome, its message or notice, and often at what is on
 * disk afterwards. A lock file holds three lines: process id, program name and host name.
 */
#include "services/FileLock.h"
#include "TempProfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

class FileLockTest : public ::testing::Test {
protected:
    QString LockPath() const { return profile.Paths().StorePath() + QStringLiteral(".lock"); }
    // Leaves a file as an ended run would: it is closed again, so nothing holds a lock on it. The
    // mode is set last and explicitly, which keeps the umask out of it and lets a file without any
    // permission be written first.
    void PutLockFile(const QByteArray& bytes,
                     QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner |
                                               QFile::ReadGroup | QFile::ReadOther) {
        QFile f(LockPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        ASSERT_TRUE(QFile::setPermissions(LockPath(), mode));
    }
    // Uses lstat, so a link would be reported itself and not its target; -1 means there is nothing
    // at the path.
    int Mode() const {
        struct stat st {};
        return ::lstat(QFile::encodeName(LockPath()).constData(), &st) == 0
                   ? int(st.st_mode & 07777)
                   : -1;
    }
    TempProfile profile;
};

// Whatever a run that ended left behind is taken over at once, with a note that says so.
TEST_F(FileLockTest, LeftoverLockFilesAreTakenOverAtOnce) {
    // The stale pid is above the highest one Linux hands out (4194304), so no process can have it.
    // The reused pid is that of the parent, which is certainly running while the test does.
    const struct {
        const char* name;
        QByteArray content;
        const char* notice; // part of the note, "" for none
    } cases[] = {
        {"empty", "", ""}, // just made: no note, as another run may be about to write it
        {"junk", "\x01\xFFnot a lock\n", "did not name a process"},
        {"stale pid", "999999999\nmrsms-cli\nhost\n", "mrsms-cli (process 999999999)"},
        // a pid in use again by an unrelated process does not hold the lock either
        {"reused pid", QByteArray::number(qint64(::getppid())) + "\nmrsms-cli\nhost\n",
         "no longer holds it"},
    };
    for (const auto& c : cases) {
        PutLockFile(c.content);
        FileLock lock(LockPath(), QStringLiteral("mrsms-test"));
        const FileLock::Result r = lock.Acquire(0);
        EXPECT_EQ(r.outcome, FileLock::Outcome::Acquired)
            << c.name << ": " << r.message.toStdString();
        if (*c.notice) {
            EXPECT_TRUE(r.notice.contains(QLatin1String(c.notice)))
                << c.name << ": " << r.notice.toStdString();
            EXPECT_TRUE(r.notice.contains(LockPath())) << c.name;
        }
        // PutLockFile made the file 0644, so 0600 shows that taking it over also narrowed its
        // mode.
        EXPECT_EQ(Mode(), 0600) << c.name;
        QFile f(LockPath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The whole content is compared: nothing of the old text may remain behind the new lines.
        EXPECT_EQ(f.readAll(), QByteArray::number(qint64(::getpid())) + "\nmrsms-test\n" +
                                   QSysInfo::machineHostName().toUtf8() + "\n")
            << c.name;
        lock.Release();
        // Releasing removes the file, which also leaves the path free for the next case.
        EXPECT_FALSE(QFileInfo::exists(LockPath())) << c.name;
    }
}

TEST_F(FileLockTest, AnEmptyLockFileOfAnEndedRunIsNamedWhenTakenOver) {
    PutLockFile("");
    // A minute in the past tells this empty file from one just made, which another run may be
    // about to fill.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-60);
    QFile f(LockPath());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    f.close();
    FileLock lock(LockPath());
    const FileLock::Result r = lock.Acquire(0);
    EXPECT_TRUE(r.Held());
    EXPECT_EQ(r.notice, QStringLiteral("the lock file %1 was empty; taken over").arg(LockPath()));
}

// A link is never followed (it could point anywhere, and we would write and chmod its target),
// nor is anything but a plain file of its own used.
TEST_F(FileLockTest, SymlinksAndOtherKindsOfFileAreRefusedByName) {
    const QString target = profile.File(QStringLiteral("elsewhere"));
    QFile t(target);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    // These bytes are the witness: if Acquire wrote through a link, they would be gone.
    t.write("keep me");
    t.close();

    ASSERT_TRUE(QFile::link(target, LockPath()));
    FileLock lock(LockPath());
    FileLock::Result r = lock.Acquire(1000);
    EXPECT_EQ(r.outcome, FileLock::Outcome::Refused);
    EXPECT_EQ(
        r.message,
        QStringLiteral("the lock file %1 is a symbolic link; it is not followed").arg(LockPath()));
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    EXPECT_EQ(t.readAll(), QByteArray("keep me"));
    t.close();
    ASSERT_TRUE(QFile::remove(LockPath()));

    ASSERT_TRUE(QFile::link(profile.File(QStringLiteral("nowhere")), LockPath())); // dangling
    EXPECT_EQ(lock.Acquire(0).outcome, FileLock::Outcome::Refused);
    // Creating a file through a dangling link would make its target, so the target must still be
    // missing.
    EXPECT_FALSE(QFileInfo::exists(profile.File(QStringLiteral("nowhere"))));
    ASSERT_TRUE(QFile::remove(LockPath()));

    // A hard link is a plain file to lstat, so the file type gives nothing away; its link count of
    // 2 does. Writing to it would change the target as well.
    ASSERT_EQ(
        ::link(QFile::encodeName(target).constData(), QFile::encodeName(LockPath()).constData()),
        0);
    r = lock.Acquire(0);
    EXPECT_EQ(r.outcome, FileLock::Outcome::Refused);
    EXPECT_TRUE(r.message.contains(LockPath())) << r.message.toStdString();
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    EXPECT_EQ(t.readAll(), QByteArray("keep me"));
    // Removes only the second name and frees the path, as mkdir fails on a name that exists.
    ASSERT_TRUE(QFile::remove(LockPath()));

    ASSERT_TRUE(QDir().mkdir(LockPath()));
    r = lock.Acquire(0);
    EXPECT_EQ(r.outcome, FileLock::Outcome::Refused);
    EXPECT_EQ(r.message, QStringLiteral("the lock file %1 is not a plain file").arg(LockPath()));
}

TEST_F(FileLockTest, ALockFileThatCannotBeReadSaysSo) {
    // Permission bits do not stop root from reading, so the refusal could not be brought about.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    PutLockFile("123\nmrsms-cli\n", QFile::Permissions());
    FileLock lock(LockPath());
    const FileLock::Result r = lock.Acquire(1000);
    EXPECT_EQ(r.outcome, FileLock::Outcome::Refused);
    EXPECT_TRUE(
        r.message.startsWith(QStringLiteral("the lock file %1 cannot be read: ").arg(LockPath())))
        << r.message.toStdString();
}

TEST_F(FileLockTest, AFolderWhereNothingCanBeMadeIsReadWithoutALock) {
    // Nobody, not even root, can create a file in /proc/self, so this works for any user. The
    // outcome is Unavailable, not Refused, which is kept for something unsuitable found at the
    // path.
    FileLock lock(QStringLiteral("/proc/self/MarvosaSms.dat.lock"));
    const FileLock::Result r = lock.Acquire(0);
    EXPECT_EQ(r.outcome, FileLock::Outcome::Unavailable);
    EXPECT_TRUE(r.message.contains(QStringLiteral("/proc/self/MarvosaSms.dat.lock")));
    EXPECT_FALSE(lock.IsHeld());
}

// The holder is named to the one that waits; a try with no time-out gives up at once.
TEST_F(FileLockTest, AHolderKeepsOthersOutUntilItReleases) {
    FileLock holder(LockPath(), QStringLiteral("mrsms"));
    ASSERT_TRUE(holder.Acquire(0).Held());
    // Both locks live in one process and have the same pid, so the exclusion must work between
    // objects too. Classic fcntl record locks belong to the process and would let both through.
    FileLock other(LockPath());
    QString told;
    FileLock::Result r = other.Acquire(0, [&](const QString& h) { told = h; });
    EXPECT_EQ(r.outcome, FileLock::Outcome::Busy);
    const QString expected = QStringLiteral("mrsms (process %1)").arg(::getpid());
    EXPECT_EQ(r.message, expected);
    EXPECT_EQ(told, expected);

    std::atomic<bool> waiting{false};
    FileLock::Result waited;
    // The two minutes are only an upper bound for slow machines; the wait ends soon after the
    // release. The main thread reads the result after the join.
    std::thread t([&] { waited = other.Acquire(120000, [&](const QString&) { waiting = true; }); });
    // Waits at most 6000 times 10 ms, a minute, for the callback. Releasing earlier could let the
    // other lock succeed without ever having waited.
    for (int i = 0; i < 6000 && !waiting; ++i)
        QThread::msleep(10);
    // EXPECT and not ASSERT: returning here would destroy a thread that was not joined, which ends
    // the whole program.
    EXPECT_TRUE(waiting);
    EXPECT_FALSE(other.IsHeld());
    holder.Release();
    t.join();
    EXPECT_TRUE(waited.Held()) << waited.message.toStdString();
    EXPECT_TRUE(other.IsHeld());
    // With the roles swapped, the former holder is now the one kept out.
    EXPECT_EQ(holder.Acquire(0).outcome, FileLock::Outcome::Busy);
}

TEST(FileLockHolder, NamesOnlyWhatTheFileSays) {
    EXPECT_EQ(FileLock::DescribeHolder("42\nmrsms-cli\nbox\n"),
              QStringLiteral("mrsms-cli (process 42)"));
    EXPECT_EQ(FileLock::DescribeHolder("42\n"), QStringLiteral("process 42"));
    // The name comes from a file, so the escape character is replaced by "?" before it can reach a
    // terminal; the printable rest stays.
    EXPECT_EQ(FileLock::DescribeHolder("42\n\x1b[2Jevil\n"),
              QStringLiteral("?[2Jevil (process 42)"));
    // Without a usable process id the name is not used either: nothing, a negative number and one
    // too large for a pid all give the general wording.
    EXPECT_EQ(FileLock::DescribeHolder(""), QStringLiteral("another program"));
    EXPECT_EQ(FileLock::DescribeHolder("-5\nx\n"), QStringLiteral("another program"));
    EXPECT_EQ(FileLock::DescribeHolder("99999999999999\nx\n"), QStringLiteral("another program"));
}

} // namespace
