#include "FileLock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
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

// The lock file's text comes from whoever wrote the file: keep it short and printable.
QString Printable(const QByteArray& line) {
    QString text = QString::fromUtf8(line.left(64));
    for (QChar& c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char('?');
    }
    return text;
}

qint64 NamedPid(const QByteArray& content) {
    bool ok = false;
    const qint64 pid = content.split('\n').value(0).trimmed().toLongLong(&ok);
    return ok && pid > 0 && pid <= 0x7FFFFFFF ? pid : 0;
}

} // namespace

FileLock::FileLock(const QString& lockPath, const QString& appName)
    : m_path(lockPath),
      m_appName(appName.isEmpty() ? QCoreApplication::applicationName() : appName) {}

FileLock::~FileLock() {
    Release();
}

QString FileLock::DescribeHolder(const QByteArray& content) {
    const qint64 pid = NamedPid(content);
    if (pid == 0)
        return QStringLiteral("another program");
    const QString app = Printable(content.split('\n').value(1).trimmed());
    const QString process = QStringLiteral("process %1").arg(pid);
    return app.isEmpty() ? process : QStringLiteral("%1 (%2)").arg(app, process);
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
            return result;
        }
        if (t == Try::Refused || t == Try::Unavailable) {
            result.outcome = t == Try::Refused ? Outcome::Refused : Outcome::Unavailable;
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
    int fd = -1;
    bool writable = false;
    bool created = false;
    const Try opened = OpenFile(fd, writable, created, result);
    if (opened != Try::Acquired)
        return opened;

    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
        ::close(fd);
        // A second name for the file would let our pid be written into another file.
        result.message =
            QStringLiteral("the lock file %1 is not a plain file of its own").arg(m_path);
        return Try::Refused;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK || e == EINTR)
            return Try::Busy;
        if (created)
            ::unlink(path.constData());
        result.message = QStringLiteral("cannot lock %1: %2").arg(m_path, ErrnoText(e));
        // A file system without locks (a network share without its lock service) is used as
        // a read-only folder is: without the lock.
        return e == ENOLCK || e == EOPNOTSUPP ? Try::Unavailable : Try::Refused;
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
    fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | kFlags, 0600);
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
    // A folder where nothing can be made (read-only, full): the store can still be read, and
    // a save there fails on its own.
    result.message = QStringLiteral("cannot create the lock file %1: %2").arg(m_path, ErrnoText(e));
    return Try::Unavailable;
}

void FileLock::WriteOwnInfo(Result& result) {
    struct stat st {};
    const bool stat = ::fstat(m_fd, &st) == 0;
    const QByteArray previous = ReadAt(m_fd);
    if (stat && st.st_size > 0) {
        const qint64 pid = NamedPid(previous);
        result.notice =
            pid != 0
                ? QStringLiteral("the lock file %1 was left by %2, which no longer "
                                 "holds it; taken over")
                      .arg(m_path, DescribeHolder(previous))
                : QStringLiteral("the lock file %1 did not name a process; taken over").arg(m_path);
    } else if (stat && std::time(nullptr) - st.st_mtim.tv_sec > kFreshSeconds) {
        result.notice = QStringLiteral("the lock file %1 was empty; taken over").arg(m_path);
    }
    const QByteArray info = QByteArray::number(qint64(::getpid())) + '\n' + m_appName.toUtf8() +
                            '\n' + QSysInfo::machineHostName().toUtf8() + '\n';
    // The name is only shown to a waiting run; the lock holds without it, so a failed write
    // is not an error.
    if (::ftruncate(m_fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(m_fd, info.constData(), info.size(), 0);
    }
    ::fchmod(m_fd, 0600);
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
