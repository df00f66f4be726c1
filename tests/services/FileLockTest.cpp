// SPDX-License-Identifier: GPL-3.0-or-later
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
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// What a lock does at one of its steps, once, as if that run had stalled there.
struct StepStall {
    const char* step = "";
    std::function<void()> during;
};
StepStall g_stall;

void OnStep(const char* step) {
    if (!g_stall.during || std::strcmp(step, g_stall.step) != 0)
        return;
    const std::function<void()> during = std::exchange(g_stall.during, nullptr);
    during();
}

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
        EXPECT_EQ(Mode(), 0600) << c.name;
        QFile f(LockPath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().startsWith(QByteArray::number(qint64(::getpid())) +
                                           "\nmrsms-test\n" + QSysInfo::machineHostName().toUtf8() +
                                           "\n"))
            << c.name;
        lock.Release();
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

// A file system without locks: the lock file itself, made with O_EXCL, is the lock.
class LocklessFileLock : public FileLockTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override { qputenv("MRSMS_TEST_LOCK_FAULTS", GetParam()); }
    void TearDown() override {
        qunsetenv("MRSMS_TEST_LOCK_FAULTS");
        FileLock::SetStepHookForTest(nullptr);
        g_stall = StepStall();
    }
    static void StallAt(const char* step, std::function<void()> during) {
        g_stall = StepStall{step, std::move(during)};
        FileLock::SetStepHookForTest(OnStep);
    }
    // Every file beside the lock file (the lock's own, its guard, any half-made one) looks as if
    // it was last written that long ago: a stall of that length, without the wait.
    void AgeAll(int seconds) {
        const QFileInfo lock(LockPath());
        struct timespec times[2] = {};
        times[0].tv_sec = times[1].tv_sec = std::time(nullptr) - seconds;
        for (const QFileInfo& f : lock.dir().entryInfoList(QDir::Files | QDir::Hidden))
            ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(f.filePath()).constData(), times,
                                  AT_SYMLINK_NOFOLLOW),
                      0)
                << f.filePath().toStdString();
    }
    static QByteArray Own(qint64 pid, const QByteArray& host, const QByteArray& start) {
        return QByteArray::number(pid) + "\nmrsms-cli\n" + host + "\n" + start + "\n";
    }
    static QByteArray StartOf(qint64 pid) {
        QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!f.open(QIODevice::ReadOnly))
            return QByteArray();
        const QByteArray text = f.readAll();
        return text.mid(text.lastIndexOf(')') + 1).simplified().split(' ').value(19);
    }
    void Age(int seconds) {
        QFile f(LockPath());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-seconds),
                                  QFileDevice::FileModificationTime));
    }
};

TEST_P(LocklessFileLock, HolderKeepsOthersOutAndItsFileGoesOnRelease) {
    FileLock holder(LockPath(), QStringLiteral("mrsms"));
    ASSERT_TRUE(holder.Acquire(0).Held());
    const QByteArray own =
        Own(::getpid(), QSysInfo::machineHostName().toUtf8(), StartOf(::getpid()))
            .replace("mrsms-cli", "mrsms");
    EXPECT_EQ(profile.Read(QFileInfo(LockPath()).fileName()), own);
    EXPECT_EQ(Mode(), 0600);
    FileLock other(LockPath());
    const FileLock::Result r = other.Acquire(100);
    EXPECT_EQ(r.outcome, FileLock::Outcome::Busy);
    EXPECT_EQ(r.message, QStringLiteral("mrsms (process %1)").arg(::getpid()));

    std::atomic<bool> waiting{false};
    FileLock::Result waited;
    std::thread t([&] { waited = other.Acquire(120000, [&](const QString&) { waiting = true; }); });
    for (int i = 0; i < 6000 && !waiting; ++i)
        QThread::msleep(10);
    holder.Release();
    t.join();
    EXPECT_TRUE(waited.Held()) << waited.message.toStdString();
    EXPECT_TRUE(waited.notice.isEmpty()) << waited.notice.toStdString();
    other.Release();
    EXPECT_FALSE(QFileInfo::exists(LockPath()));
}

// Without a kernel lock the file's text is all there is: a holder that ended (or whose pid now
// names another process) is taken over; a live one, one on another machine, or a file another
// run has only just made, is not.
TEST_P(LocklessFileLock, LeftoverFilesAreTakenOverAndLiveOnesAreNot) {
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    const qint64 parent = ::getppid();
    const struct {
        const char* name;
        QByteArray content;
        int ageSeconds;
        bool taken;
        const char* notice;
    } cases[] = {
        {"ended run", Own(999999999, host, "5"), 0, true, "mrsms-cli (process 999999999)"},
        {"pid used again", Own(parent, host, "1"), 0, true, "no longer holds it"},
        {"junk, old", "\x01\xFFnot a lock\n", 60, true, "did not name a process"},
        {"empty, old", "", 60, true, "was empty"},
        {"live holder", Own(parent, host, StartOf(parent)), 60, false, ""},
        {"other machine", Own(999999999, "elsewhere", "5"), 60, false, ""},
        {"just made, empty", "", 0, false, ""},
        {"just made, half written", QByteArray::number(999999999) + "\nmrs", 0, false, ""},
    };
    for (const auto& c : cases) {
        PutLockFile(c.content);
        Age(c.ageSeconds);
        FileLock lock(LockPath(), QStringLiteral("mrsms-test"));
        const FileLock::Result r = lock.Acquire(0);
        if (!c.taken) {
            EXPECT_EQ(r.outcome, FileLock::Outcome::Busy) << c.name;
            EXPECT_EQ(profile.Read(QFileInfo(LockPath()).fileName()), c.content) << c.name;
            continue;
        }
        EXPECT_EQ(r.outcome, FileLock::Outcome::Acquired)
            << c.name << ": " << r.message.toStdString();
        EXPECT_TRUE(r.notice.contains(QLatin1String(c.notice)) && r.notice.contains(LockPath()))
            << c.name << ": " << r.notice.toStdString();
        EXPECT_TRUE(profile.Read(QFileInfo(LockPath()).fileName())
                        .startsWith(QByteArray::number(::getpid()) + "\nmrsms-test\n"))
            << c.name;
        lock.Release();
        EXPECT_FALSE(QFileInfo::exists(LockPath() + QStringLiteral(".takeover"))) << c.name;
    }
}

// Many takers at once, some finding a stale file: never two holders.
TEST_P(LocklessFileLock, ConcurrentTakersNeverHoldTogether) {
    PutLockFile(Own(999999999, QSysInfo::machineHostName().toUtf8(), "5"));
    std::atomic<int> holders{0};
    std::atomic<int> overlaps{0};
    std::atomic<int> rounds{0};
    std::vector<std::thread> threads;
    for (int n = 0; n < 6; ++n) {
        threads.emplace_back([&] {
            for (int i = 0; i < 40; ++i) {
                FileLock lock(LockPath());
                const FileLock::Result r = lock.Acquire(60000);
                if (!r.Held()) {
                    ADD_FAILURE() << int(r.outcome) << ": " << r.message.toStdString();
                    return;
                }
                if (holders.fetch_add(1) != 0)
                    ++overlaps;
                QThread::usleep(200);
                holders.fetch_sub(1);
                ++rounds;
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(rounds, 240);
    EXPECT_EQ(overlaps, 0);
}

// A run stalled between making its lock and putting its name in it (descheduled, a slow disk)
// for longer than a leftover file is trusted must not let a second run in beside it.
TEST_P(LocklessFileLock, AMakerStalledBeforeItsNameIsInKeepsOthersOut) {
    FileLock maker(LockPath(), QStringLiteral("mrsms"));
    FileLock other(LockPath(), QStringLiteral("mrsms-cli"));
    bool stalled = false;
    FileLock::Result during;
    StallAt("created", [&] {
        stalled = true;
        AgeAll(60);
        during = other.Acquire(0);
    });
    const FileLock::Result made = maker.Acquire(0);
    ASSERT_TRUE(stalled);
    EXPECT_NE(made.Held(), during.Held())
        << made.message.toStdString() << " / " << during.message.toStdString();
}

// A run stalled while it removes a stale lock file keeps its guard, however long it stalls: a
// second taker that broke the guard could remove the lock the first has just made, or have its
// own removed.
TEST_P(LocklessFileLock, ATakerStalledUnderTheGuardKeepsIt) {
    PutLockFile(Own(999999999, QSysInfo::machineHostName().toUtf8(), "5"));
    const QString guard = LockPath() + QStringLiteral(".takeover");
    FileLock taker(LockPath(), QStringLiteral("mrsms"));
    FileLock other(LockPath(), QStringLiteral("mrsms-cli"));
    bool guardKept = false;
    std::vector<FileLock::Outcome> otherTries;
    StallAt("guarded", [&] {
        AgeAll(60);
        for (int i = 0; i < 2; ++i)
            otherTries.push_back(other.Acquire(0).outcome);
        guardKept = QFileInfo::exists(guard);
    });
    const FileLock::Result taken = taker.Acquire(0);
    EXPECT_TRUE(guardKept);
    EXPECT_EQ(otherTries, std::vector<FileLock::Outcome>(2, FileLock::Outcome::Busy));
    EXPECT_TRUE(taken.Held()) << taken.message.toStdString();
    EXPECT_FALSE(other.IsHeld());
    EXPECT_FALSE(QFileInfo::exists(guard));
}

INSTANTIATE_TEST_SUITE_P(FlockFails, LocklessFileLock,
                         ::testing::Values("flock=ENOLCK", "flock=EOPNOTSUPP"));

// Neither a kernel lock nor a lock file: Unavailable, naming the file and why.
TEST_F(FileLockTest, NoLockAndNoLockFileIsUnavailable) {
    qputenv("MRSMS_TEST_LOCK_FAULTS", "flock=ENOLCK,create=EROFS");
    FileLock lock(LockPath());
    const FileLock::Result r = lock.Acquire(0);
    qunsetenv("MRSMS_TEST_LOCK_FAULTS");
    EXPECT_EQ(r.outcome, FileLock::Outcome::Unavailable);
    EXPECT_EQ(r.message, QStringLiteral("cannot create the lock file %1: %2")
                             .arg(LockPath(), QString::fromLocal8Bit(std::strerror(EROFS))));
    EXPECT_FALSE(lock.IsHeld());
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
