// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileLock.h"

#include "LockFileText.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QSysInfo>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A lock file names one process in a few dozen bytes; more is not a lock of ours.
constexpr qint64 kMaxContent = 4096;
// A file made by another run an instant ago may not carry its name yet.
constexpr int kFreshSeconds = 2;
// The guard of a take-over is held for an instant; one older than this was left by a run that
// ended while taking over.
constexpr int kGuardStaleSeconds = 10;

std::atomic<void (*)(const char*)> g_stepHook{nullptr};

void Step(const char* name) {
    if (auto hook = g_stepHook.load())
        hook(name);
}

QString ErrnoText(int e) {
    return QString::fromLocal8Bit(std::strerror(e));
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

QByteArray ReadAt(int fd) {
    QByteArray bytes(kMaxContent, Qt::Uninitialized);
    const ssize_t n = ::pread(fd, bytes.data(), bytes.size(), 0);
    bytes.resize(n > 0 ? int(n) : 0);
    return bytes;
}

// Test seam: MRSMS_TEST_LOCK_FAULTS="flock=ENOLCK,create=EROFS" makes these calls fail with
// that error, as on a file system without locks or a read-only folder.
int InjectedFault(const char* call) {
    const QByteArray faults = qgetenv("MRSMS_TEST_LOCK_FAULTS");
    if (faults.isEmpty())
        return 0;
    static const struct {
        const char* name;
        int value;
    } kErrors[] = {{"ENOLCK", ENOLCK},
                   {"EOPNOTSUPP", EOPNOTSUPP},
                   {"EROFS", EROFS},
                   {"EACCES", EACCES},
                   {"ENOSPC", ENOSPC}};
    for (const QByteArray& fault : faults.split(',')) {
        const QList<QByteArray> parts = fault.trimmed().split('=');
        if (parts.size() != 2 || parts[0] != call)
            continue;
        for (const auto& e : kErrors) {
            if (parts[1] == e.name)
                return e.value;
        }
    }
    return 0;
}

int Flock(int fd, int operation) {
    if (const int e = InjectedFault("flock")) {
        errno = e;
        return -1;
    }
    return ::flock(fd, operation);
}

int CreateExclusive(const QByteArray& path, int flags) {
    if (const int e = InjectedFault("create")) {
        errno = e;
        return -1;
    }
    return ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | flags, 0600);
}

int WriteAll(int fd, const QByteArray& bytes) {
    if (bytes.isEmpty())
        return 0; // nothing to keep: a probe
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        done += n;
    }
    return ::fsync(fd) == 0 ? 0 : errno;
}

// A new file beside `path` already holding `text` (written and synced), to be put in place
// whole: a lock file is never seen empty or half written while its maker lives. Returns the
// open file, or -1 with errno.
int MakeFilled(const QByteArray& path, const QByteArray& text, QByteArray& madeName) {
    static std::atomic<unsigned> serial{0};
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        madeName = path + '.' + QByteArray::number(qint64(::getpid())) + '-' +
                   QByteArray::number(serial.fetch_add(1)) + ".new";
        fd = CreateExclusive(madeName, O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0 && errno != EEXIST)
            return -1;
    }
    if (fd < 0)
        return -1;
    const int e = WriteAll(fd, text);
    if (e != 0 || ::fchmod(fd, 0600) != 0) {
        const int err = e != 0 ? e : errno;
        ::unlink(madeName.constData());
        ::close(fd);
        errno = err;
        return -1;
    }
    return fd;
}

// Gives `made` the name `path` unless that name is taken (EEXIST). Where the file system cannot
// rename without replacing (NFS), a hard link does the same, and the made name is removed.
int PlaceUnlessTaken(const QByteArray& made, const QByteArray& path) {
    if (::renameat2(AT_FDCWD, made.constData(), AT_FDCWD, path.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    if (::link(made.constData(), path.constData()) != 0)
        return errno;
    ::unlink(made.constData());
    return 0;
}

qint64 AgeSeconds(const struct stat& st) {
    return qint64(std::time(nullptr)) - qint64(st.st_mtim.tv_sec);
}

// What is said when a lock file that nobody holds is taken over; "" for a file just made.
QString TakeOverNotice(const QString& path, const QByteArray& previous, qint64 ageSeconds) {
    if (!previous.isEmpty()) {
        return LockFileText::NamedPid(previous) != 0
                   ? QStringLiteral("the lock file %1 was left by %2, which no longer "
                                    "holds it; taken over")
                         .arg(path, LockFileText::DescribeHolder(previous))
                   : QStringLiteral("the lock file %1 did not name a process; taken over")
                         .arg(path);
    }
    if (ageSeconds > kFreshSeconds)
        return QStringLiteral("the lock file %1 was empty; taken over").arg(path);
    return QString();
}

} // namespace

FileLock::FileLock(const QString& lockPath, const QString& appName)
    : m_path(lockPath),
      m_appName(appName.isEmpty() ? QCoreApplication::applicationName() : appName) {}

FileLock::~FileLock() {
    Release();
}

QString FileLock::DescribeHolder(const QByteArray& content) {
    return LockFileText::DescribeHolder(content);
}

void FileLock::SetStepHookForTest(void (*hook)(const char* step)) {
    g_stepHook = hook;
}

FileLock::Result FileLock::Acquire(int timeoutMs,
                                   const std::function<void(const QString&)>& onWait) {
    Result result;
    if (IsHeld()) {
        result.outcome = Outcome::Acquired;
        return result;
    }
    const QDeadlineTimer deadline(qMax(0, timeoutMs));
    bool told = false;
    int pauseMs = 20;
    int changes = 0;
    for (;;) {
        result = Result();
        const Try t = TryOnce(result);
        if (t == Try::Acquired) {
            result.outcome = Outcome::Acquired;
            if (result.notice.isEmpty())
                result.notice = m_takenOver;
            m_takenOver.clear();
            return result;
        }
        if (t == Try::Refused || t == Try::Unavailable) {
            result.outcome = t == Try::Refused ? Outcome::Refused : Outcome::Unavailable;
            m_takenOver.clear();
            return result;
        }
        // Released and removed between our open and our lock: try the new file at once.
        if (t == Try::Changed && ++changes < 10)
            continue;
        changes = 0;
        const QString holder = DescribeHolder(ReadContent());
        if (!told && onWait) {
            onWait(holder);
        }
        told = true;
        if (deadline.hasExpired()) {
            m_takenOver.clear();
            result.outcome = Outcome::Busy;
            result.message = holder;
            return result;
        }
        QThread::msleep(ulong(qMin<qint64>(pauseMs, qMax<qint64>(1, deadline.remainingTime()))));
        pauseMs = qMin(pauseMs * 2, 250);
    }
}

FileLock::Try FileLock::TryOnce(Result& result) {
    const QByteArray path = QFile::encodeName(m_path);
    struct stat before {};
    if (::lstat(path.constData(), &before) == 0) {
        if (S_ISLNK(before.st_mode)) {
            result.message =
                QStringLiteral("the lock file %1 is a symbolic link; it is not followed")
                    .arg(m_path);
            return Try::Refused;
        }
        if (!S_ISREG(before.st_mode)) {
            result.message = QStringLiteral("the lock file %1 is not a plain file").arg(m_path);
            return Try::Refused;
        }
    }
    if (m_kernel == Kernel::Unknown)
        m_kernel = ProbeKernelLocks();
    if (m_kernel == Kernel::NoLocks)
        return TryLockless(result);
    int fd = -1;
    bool writable = false;
    bool created = false;
    const Try opened = OpenFile(fd, writable, created, result);
    if (opened != Try::Acquired)
        return opened;

    // One look: a holder may release (and remove the file) at any moment after it.
    struct stat st {};
    const bool looked = ::fstat(fd, &st) == 0;
    if (looked && S_ISREG(st.st_mode) && st.st_nlink == 0) {
        ::close(fd); // released and removed by its holder since our open
        return Try::Changed;
    }
    if (!looked || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
        ::close(fd);
        // A second name for the file would let our pid be written into another file.
        result.message =
            QStringLiteral("the lock file %1 is not a plain file of its own").arg(m_path);
        return Try::Refused;
    }
    if (Flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        // A file system without locks (a network share without its lock service, some FUSE
        // mounts): the lock is the file itself, made with O_EXCL.
        if (e == ENOLCK || e == EOPNOTSUPP) {
            // Found only now (nothing could be made to ask beforehand): withdraw an empty file
            // we made, and take the lock the way this file system allows.
            m_kernel = Kernel::NoLocks;
            struct stat now {};
            if (created && ::lstat(path.constData(), &now) == 0 && SameFile(now, st))
                ::unlink(path.constData());
            ::close(fd);
            return Try::Changed;
        }
        ::close(fd);
        if (e == EWOULDBLOCK || e == EINTR)
            return Try::Busy;
        if (created)
            ::unlink(path.constData());
        result.message = QStringLiteral("cannot lock %1: %2").arg(m_path, ErrnoText(e));
        return Try::Refused;
    }
    // The holder before us may have removed the file between our open and our lock.
    struct stat now {};
    if (::lstat(path.constData(), &now) != 0 || !SameFile(now, st)) {
        ::close(fd);
        return Try::Changed;
    }
    m_fd = fd;
    if (writable)
        WriteOwnInfo(result);
    return Try::Acquired;
}

FileLock::Try FileLock::OpenFile(int& fd, bool& writable, bool& created, Result& result) const {
    const QByteArray path = QFile::encodeName(m_path);
    constexpr int kFlags = O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    writable = true;
    fd = CreateExclusive(path, kFlags);
    created = fd >= 0;
    if (fd >= 0)
        return Try::Acquired;
    int e = errno;
    if (e == EEXIST) {
        fd = ::open(path.constData(), O_RDWR | kFlags);
        if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
            writable = false; // a read-only profile can still be locked for reading
            fd = ::open(path.constData(), O_RDONLY | kFlags);
        }
        if (fd >= 0)
            return Try::Acquired;
        e = errno;
        if (e == ENOENT)
            return Try::Changed;
        if (e == ELOOP) {
            result.message =
                QStringLiteral("the lock file %1 is a symbolic link; it is not followed")
                    .arg(m_path);
            return Try::Refused;
        }
        result.message =
            QStringLiteral("the lock file %1 cannot be read: %2").arg(m_path, ErrnoText(e));
        return Try::Refused;
    }
    // A folder where nothing can be made (read-only, full): the store can still be read; what
    // would change it is refused by the caller.
    result.message = QStringLiteral("cannot create the lock file %1: %2").arg(m_path, ErrnoText(e));
    return Try::Unavailable;
}

void FileLock::WriteOwnInfo(Result& result) {
    struct stat st {};
    if (::fstat(m_fd, &st) == 0)
        result.notice = TakeOverNotice(m_path, ReadAt(m_fd), AgeSeconds(st));
    const QByteArray info = LockFileText::Own(m_appName);
    // The name is only shown to a waiting run; the lock holds without it, so a failed write
    // is not an error.
    if (::ftruncate(m_fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(m_fd, info.constData(), info.size(), 0);
    }
    ::fchmod(m_fd, 0600);
}

FileLock::Kernel FileLock::ProbeKernelLocks() const {
    QByteArray made;
    const int fd = MakeFilled(QFile::encodeName(m_path), QByteArray(), made);
    if (fd < 0)
        return Kernel::Unknown;
    const bool noLocks =
        Flock(fd, LOCK_EX | LOCK_NB) != 0 && (errno == ENOLCK || errno == EOPNOTSUPP);
    ::unlink(made.constData());
    ::close(fd);
    return noLocks ? Kernel::NoLocks : Kernel::Locks;
}

FileLock::Try FileLock::TryLockless(Result& result) {
    const QByteArray path = QFile::encodeName(m_path);
    QByteArray made;
    const int fd = MakeFilled(path, LockFileText::Own(m_appName), made);
    if (fd < 0) {
        result.message =
            QStringLiteral("cannot create the lock file %1: %2").arg(m_path, ErrnoText(errno));
        return Try::Unavailable;
    }
    Step("created");
    const int e = PlaceUnlessTaken(made, path);
    if (e == 0) {
        m_fd = fd;
        return Try::Acquired;
    }
    ::unlink(made.constData());
    ::close(fd);
    if (e != EEXIST) {
        result.message =
            QStringLiteral("cannot create the lock file %1: %2").arg(m_path, ErrnoText(e));
        return Try::Unavailable;
    }
    return JudgeExisting(result);
}

FileLock::Try FileLock::JudgeExisting(Result& result) {
    const int fd = ::open(QFile::encodeName(m_path).constData(),
                          O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int e = errno;
        if (e == ENOENT)
            return Try::Changed;
        result.message =
            e == ELOOP
                ? QStringLiteral("the lock file %1 is a symbolic link; it is not followed")
                      .arg(m_path)
                : QStringLiteral("the lock file %1 cannot be read: %2").arg(m_path, ErrnoText(e));
        return Try::Refused;
    }
    struct stat st {};
    const bool looked = ::fstat(fd, &st) == 0;
    if (looked && S_ISREG(st.st_mode) && st.st_nlink == 0) {
        ::close(fd);
        return Try::Changed;
    }
    // Two names for an instant: a maker putting its lock in place with a hard link.
    const bool placing = looked && S_ISREG(st.st_mode) && st.st_nlink == 2 &&
                         qint64(std::time(nullptr)) - qint64(st.st_ctim.tv_sec) <= kFreshSeconds;
    if (placing || !looked || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
        ::close(fd);
        if (placing)
            return Try::Busy;
        result.message =
            QStringLiteral("the lock file %1 is not a plain file of its own").arg(m_path);
        return Try::Refused;
    }
    return JudgeHolder(fd, st, result);
}

FileLock::Try FileLock::JudgeHolder(int fd, const struct stat& st, Result& result) {
    const QByteArray content = ReadAt(fd);
    ::close(fd);
    // Our own text has four lines. A lock is put in place whole, so fewer is a file of a run
    // that broke off while making it the old way, or junk: trusted for a moment, then taken.
    const bool complete = content.count('\n') >= 4;
    if (!complete && AgeSeconds(st) <= kFreshSeconds)
        return Try::Busy;
    if (complete && LockFileText::NamesLiveHolder(content))
        return Try::Busy;
    return TakeOverStale(st, content, result);
}

// The guard is put in place whole with our name, like the lock: it is broken only when the run
// it names has ended (or, holding junk, after a long while), never because its holder is slow.
FileLock::Try FileLock::TakeGuard(const QByteArray& guard, int& fd, Result& result) const {
    QByteArray made;
    fd = MakeFilled(guard, LockFileText::Own(m_appName), made);
    const int e = fd < 0 ? errno : PlaceUnlessTaken(made, guard);
    if (e == 0)
        return Try::Acquired;
    if (fd >= 0) {
        ::unlink(made.constData());
        ::close(fd);
        fd = -1;
    }
    if (e != EEXIST) {
        result.message =
            QStringLiteral("cannot take over the lock file %1: %2").arg(m_path, ErrnoText(e));
        return Try::Unavailable;
    }
    const int g = ::open(guard.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    struct stat gs {};
    if (g >= 0 && ::fstat(g, &gs) == 0 && S_ISREG(gs.st_mode)) {
        const QByteArray content = ReadAt(g);
        const bool complete = content.count('\n') >= 4;
        // A run on another machine cannot be asked: its guard is trusted for a long while only.
        const bool elsewhere =
            complete && content.split('\n').value(2) != QSysInfo::machineHostName().toUtf8();
        const bool abandoned = complete && !elsewhere ? !LockFileText::NamesLiveHolder(content)
                                                      : AgeSeconds(gs) > kGuardStaleSeconds;
        struct stat now {};
        if (abandoned && ::lstat(guard.constData(), &now) == 0 && SameFile(now, gs))
            ::unlink(guard.constData());
    }
    if (g >= 0)
        ::close(g);
    return Try::Busy;
}

FileLock::Try FileLock::TakeOverStale(const struct stat& judged, const QByteArray& content,
                                      Result& result) {
    const QByteArray path = QFile::encodeName(m_path);
    // Two runs that both found the file stale must not both remove it: the second could remove
    // the lock the first has just made. The guard lets one at a time look again and remove it.
    const QByteArray guard = QFile::encodeName(m_path + QStringLiteral(".takeover"));
    int g = -1;
    const Try guarded = TakeGuard(guard, g, result);
    if (guarded != Try::Acquired)
        return guarded;
    Try outcome = Try::Changed;
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    struct stat now {};
    if (fd >= 0 && ::fstat(fd, &now) == 0 && SameFile(now, judged) && ReadAt(fd) == content) {
        Step("guarded");
        if (::unlink(path.constData()) == 0) {
            m_takenOver = TakeOverNotice(m_path, content, AgeSeconds(judged));
        } else {
            result.message = QStringLiteral("cannot take over the lock file %1: %2")
                                 .arg(m_path, ErrnoText(errno));
            outcome = Try::Unavailable;
        }
    }
    if (fd >= 0)
        ::close(fd);
    struct stat mine {};
    struct stat named {};
    if (::fstat(g, &mine) == 0 && ::lstat(guard.constData(), &named) == 0 && SameFile(mine, named))
        ::unlink(guard.constData());
    ::close(g);
    return outcome;
}

QByteArray FileLock::ReadContent() const {
    const int fd = ::open(QFile::encodeName(m_path).constData(),
                          O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return QByteArray();
    struct stat st {};
    QByteArray content;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        content = ReadAt(fd);
    ::close(fd);
    return content;
}

void FileLock::Release() {
    if (m_fd < 0)
        return;
    // Remove the file only while it is still ours, so that nobody else's lock is removed.
    const QByteArray path = QFile::encodeName(m_path);
    struct stat mine {};
    struct stat now {};
    if (::fstat(m_fd, &mine) == 0 && ::lstat(path.constData(), &now) == 0 && SameFile(mine, now))
        ::unlink(path.constData());
    ::close(m_fd);
    m_fd = -1;
}
