// SPDX-License-Identifier: GPL-3.0-or-later
#include "SecureFile.h"

#include "AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <atomic>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace SecureFile {
namespace {

// Negative means no limit. It is atomic because writers on several threads may draw on the same
// allowance.
std::atomic<qint64> g_spaceLeft{-1};

bool LStat(const QString& path, struct stat* st) {
    // lstat describes a link itself rather than its target, which the link tests below depend on.
    return ::lstat(QFile::encodeName(path).constData(), st) == 0;
}

bool IsLink(const QString& path) {
    struct stat st {};
    return LStat(path, &st) && S_ISLNK(st.st_mode);
}

} // namespace

bool SetsMode(const QString& path, Place place) {
    if (place == Place::Profile && !IsLink(path))
        return true;
    // QFileInfo::exists follows links, so a link whose target is missing counts as a new file and
    // gets the owner-only mode.
    return !QFileInfo::exists(path);
}

void SetSpaceLeftForTesting(qint64 bytes) {
    g_spaceLeft = bytes;
}

qint64 TakeSpace(qint64 size) {
    qint64 left = g_spaceLeft.load();
    for (;;) {
        if (left < 0)
            return size;
        const qint64 fits = qMin(left, size);
        // A failed exchange reloads left, and the share is worked out again from the new value.
        // With 10 left, a request for 4 gets 4, the next for 8 gets the remaining 6, and later
        // ones get 0.
        if (g_spaceLeft.compare_exchange_weak(left, left - fits))
            return fits;
    }
}

void ReturnSpace(qint64 size) {
    qint64 left = g_spaceLeft.load();
    // The left >= 0 test is repeated after each failed exchange, so giving bytes back never turns
    // "no limit" into a limit.
    while (left >= 0 && size > 0 && !g_spaceLeft.compare_exchange_weak(left, left + size)) {
    }
}

QString Untrusted(const QString& path) {
    struct stat st {};
    if (!LStat(path, &st))
        return QString();
    if (st.st_uid != ::geteuid())
        return QStringLiteral("%1 belongs to user %2").arg(path).arg(st.st_uid);
    // A link's own mode says nothing; where it leads is checked where it is written.
    if (!S_ISLNK(st.st_mode) && (st.st_mode & S_IWOTH))
        return QStringLiteral("anyone may write to %1").arg(path);
    return QString();
}

QString RefusedLink(const QString& path, Place place) {
    struct stat link {};
    if (place == Place::Named || !LStat(path, &link) || !S_ISLNK(link.st_mode))
        return QString();
    const QString folder = QFileInfo(path).absolutePath();
    struct stat dir {};
    // stat, unlike lstat, follows a folder that is itself a link, so the owner and mode judged are
    // those of the real directory.
    if (::stat(QFile::encodeName(folder).constData(), &dir) != 0)
        return QStringLiteral("%1 is a link whose folder cannot be examined").arg(path);
    const uid_t me = ::geteuid();
    // Every reason is collected before refusing, so one message names them all.
    QStringList why;
    if (link.st_uid != me)
        why.append(QStringLiteral("the link belongs to user %1").arg(link.st_uid));
    if (dir.st_uid != me)
        why.append(QStringLiteral("the folder %1 belongs to user %2").arg(folder).arg(dir.st_uid));
    // A folder of mode 0775 is refused (0775 & 0022 leaves 0020); one of mode 0755 passes.
    if (dir.st_mode & (S_IWGRP | S_IWOTH))
        why.append(QStringLiteral("others may write to the folder %1").arg(folder));
    if (why.isEmpty())
        return QString();
    return QStringLiteral("%1 is a link to %2 and is not written through: %3")
        .arg(path, QFileInfo(path).symLinkTarget(), why.join(QStringLiteral(", ")));
}

bool WriteAtomic(const QString& path, const QByteArray& bytes, QString* error, Place place) {
    AtomicFile file(path, place);
    // Each step runs only if the one before succeeded, and the file object keeps the reason for
    // the failure.
    if (file.Open() && file.Write(bytes) && file.Commit())
        return true;
    if (error)
        *error = file.Error();
    return false;
}

bool Append(const QString& path, const QByteArray& bytes, QString* error) {
    const QString refused = RefusedLink(path);
    if (!refused.isEmpty()) {
        if (error)
            *error = refused;
        return false;
    }
    QFile file(path);
    // This must be asked before the open, which creates a missing file: afterwards a link's new
    // target would look like an old file and keep its mode.
    const bool setMode = SetsMode(path, Place::Profile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // An old file made with a wider mode is the user's alone from now on too.
    if (setMode)
        file.setPermissions(kOwnerOnly);
    const qint64 fits = TakeSpace(bytes.size());
    // QFile buffers writes, so a real disk error may show only at the flush.
    bool ok = file.write(bytes.constData(), fits) == fits && file.flush();
    QString why = file.errorString();
    // With 30 bytes left for a 100-byte append, 30 reach the file and the call still fails, with
    // the system's own text for a full disk.
    if (ok && fits < bytes.size()) {
        ok = false;
        why = QString::fromLocal8Bit(std::strerror(ENOSPC));
    }
    if (!ok && error)
        *error = QStringLiteral("%1: %2").arg(path, why);
    return ok;
}

bool ReadSideFile(const QString& path, qint64 maxBytes, const QString& kind, QByteArray* bytes,
                  bool* found, QString* error) {
    // Both outputs are reset first, so no early return leaves a caller with old values.
    bytes->clear();
    *found = false;
    QFile file(path);
    if (!file.exists())
        return true;
    // A file of exactly maxBytes is accepted, and so is a link to a plain file, since isFile
    // follows links.
    if (!QFileInfo(path).isFile() || file.size() > maxBytes) {
        if (error)
            *error = QStringLiteral("%1 is not %2").arg(path, kind);
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    *bytes = file.read(maxBytes);
    *found = true;
    return true;
}

void MakePrivate(const QString& path) {
    // The mode ends as 0600 for a file and 0700 for a folder.
    struct stat st {};
    if (!LStat(path, &st) || S_ISLNK(st.st_mode))
        return;
    // A folder keeps its search bit, or nothing in it could be reached.
    QFile::setPermissions(path,
                          S_ISDIR(st.st_mode) ? kOwnerOnly | QFileDevice::ExeOwner : kOwnerOnly);
}

} // namespace SecureFile
