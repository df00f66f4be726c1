// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoreFileSync.h"

#include "RecordTable.h"
#include "services/SecureFile.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void FromStat(const struct stat& st, StoreFileSync::Stamp& stamp) {
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.mode = st.st_mode;
}

// pwrite may take fewer bytes than asked, so the loop carries on with the rest. A return of 0 sets
// no errno, hence EIO is put there for callers that read it.
bool WriteAllAt(int fd, const char* data, qint64 size, qint64 offset) {
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size_t(size), off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        data += n;
        size -= n;
        offset += n;
    }
    return true;
}

// Writes at the file's end onward, keeping the first error.
class FdSink : public ByteSink {
public:
    FdSink(int fd, qint64 offset) : m_fd(fd), m_offset(offset) {}
    bool Write(const char* data, qint64 size) override {
        const qint64 fits = SecureFile::TakeSpace(size);
        if (!WriteAllAt(m_fd, data, fits, m_offset)) {
            m_error = errno;
            return false;
        }
        m_offset += fits;
        if (fits < size) {
            m_error = ENOSPC;
            return false;
        }
        return true;
    }
    int Error() const { return m_error; }
    qint64 Offset() const { return m_offset; }

private:
    int m_fd;
    qint64 m_offset;
    int m_error = 0;
};

bool Sync(int fd) {
    int r;
    do {
        r = ::fdatasync(fd);
    } while (r < 0 && errno == EINTR);
    return r == 0;
}

struct FdCloser {
    int fd;
    ~FdCloser() {
        if (fd >= 0)
            ::close(fd);
    }
};

// Zero means the sink recorded no system error, as when the writer or the filter fails by itself.
QString ErrorText(int error) {
    return error ? QString::fromLocal8Bit(std::strerror(error)) : QStringLiteral("write failed");
}

} // namespace

bool StoreFileSync::StampOf(int fd, Stamp& stamp) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    FromStat(st, stamp);
    return true;
}

bool StoreFileSync::StampOf(const QString& path, Stamp& stamp) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    FromStat(st, stamp);
    return true;
}

void StoreFileSync::Matched(const StoreArchive::Layout& layout, const Stamp& stamp, size_t slots) {
    m_known = true;
    m_layout = layout;
    m_stamp = stamp;
    m_slots = slots;
}

// Only a file this program's writer could have written: one class of its schema declared by
// the first record, nothing after the last record, and a count that keeps its width.
bool StoreFileSync::CanFollow(const RecordTable& records) const {
    return m_known && m_layout.count >= 1 && m_layout.schema == StoreArchive::kSchema &&
           m_layout.recordsEnd == m_stamp.size && quint32(records.Count()) >= m_layout.count &&
           records.Slots() >= m_slots &&
           StoreArchive::CountBytes(quint32(records.Count())).size() == m_layout.countBytes;
}

// Relies on m_layout and m_stamp still describing the old file, which holds because Append updates
// them only after success.
void StoreFileSync::Restore(int fd) const {
    const QByteArray count = StoreArchive::CountBytes(m_layout.count);
    WriteAllAt(fd, count.constData(), count.size(), 0);
    while (::ftruncate(fd, off_t(m_stamp.size)) < 0 && errno == EINTR) {
    }
    Sync(fd);
}

StoreFileSync::Outcome StoreFileSync::Append(const QString& path, const RecordTable& records,
                                             const SinkFilter& filter, QString* why) {
    if (!CanFollow(records))
        return Outcome::Rewrite;
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return Outcome::Rewrite; // the whole write tells why, or finds its own way
    const FdCloser closer{fd};
    Stamp now;
    if (!StampOf(fd, now) || !(now == m_stamp))
        return Outcome::Rewrite; // someone else changed the file
    if (quint32(records.Count()) == m_layout.count)
        return Outcome::Appended;
    // A file written whole is made 0600; one appended to becomes so too, whatever it was.
    if ((now.mode & 07777) != 0600 && ::fchmod(fd, 0600) != 0) {
        if (why)
            *why = QStringLiteral("%1: %2").arg(path, ErrorText(errno));
        return Outcome::Failed;
    }

    FdSink file(fd, m_stamp.size);
    const std::unique_ptr<ByteSink> filtered = filter ? filter(file) : nullptr;
    const QByteArray count = StoreArchive::CountBytes(quint32(records.Count()));
    qint64 added = 0;
    int error = 0;
    bool ok = StoreArchive::WriteFollowing(records, m_slots, filtered ? *filtered : file, &added);
    error = file.Error();
    // The records are on disk before the count names them.
    if (ok && !(Sync(fd) && WriteAllAt(fd, count.constData(), count.size(), 0) && Sync(fd) &&
                StampOf(fd, now))) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        Restore(fd);
        SecureFile::ReturnSpace(file.Offset() - m_stamp.size);
        Forget();
        if (why)
            *why = QStringLiteral("%1: %2").arg(path, ErrorText(error));
        return Outcome::Failed;
    }
    m_layout.count = quint32(records.Count());
    m_layout.recordsEnd += added;
    m_stamp = now;
    m_slots = records.Slots();
    return Outcome::Appended;
}
