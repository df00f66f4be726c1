/*
 * Decides whether a private file may be written, then writes it. OpenAtomic and Append ask
 * RefusedLink first and stop with its message when a symbolic link is not acceptable. WriteAtomic
 * runs OpenAtomic, one write and a commit through QSaveFile, while Append adds to the file in
 * place. Whether the owner-only mode is applied is settled before a file is opened, from what
 * stood at the path then. A caller that fills its own QSaveFile after OpenAtomic must commit it
 * itself.
 */
#include "SecureFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <sys/stat.h>
#include <unistd.h>

namespace SecureFile {
namespace {

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

// lstat looks at the link itself, so a link whose target is gone still counts as a link. A missing
// path gives false.
bool LStat(const QString& path, struct stat* st) {
    return ::lstat(QFile::encodeName(path).constData(), st) == 0;
}

bool IsLink(const QString& path) {
    struct stat st {};
    return LStat(path, &st) && S_ISLNK(st.st_mode);
}

// Whether the file written for path gets the owner-only mode: a profile file in its place, or
// a file that does not exist yet. A link's target and a named file keep their own mode.
bool SetsMode(const QString& path, Place place) {
    if (place == Place::Profile && !IsLink(path))
        return true;
    // exists follows links: a link to a missing target gives true here, so the file created there
    // becomes owner-only.
    return !QFileInfo::exists(path);
}

} // namespace

QString RefusedLink(const QString& path, Place place) {
    struct stat link {};
    if (place == Place::Named || !LStat(path, &link) || !S_ISLNK(link.st_mode))
        return QString();
    const QString folder = QFileInfo(path).absolutePath();
    struct stat dir {};
    // stat, unlike lstat, follows links in the folder path, so the directory that really holds the
    // link is judged.
    if (::stat(QFile::encodeName(folder).constData(), &dir) != 0)
        return QStringLiteral("%1 is a link whose folder cannot be examined").arg(path);
    const uid_t me = ::geteuid();
    QStringList why;
    if (link.st_uid != me)
        why.append(QStringLiteral("the link belongs to user %1").arg(link.st_uid));
    if (dir.st_uid != me)
        why.append(QStringLiteral("the folder %1 belongs to user %2").arg(folder).arg(dir.st_uid));
    // Either write bit is enough: mode 0775 is refused, 0755 passes.
    if (dir.st_mode & (S_IWGRP | S_IWOTH))
        why.append(QStringLiteral("others may write to the folder %1").arg(folder));
    if (why.isEmpty())
        return QString();
    return QStringLiteral("%1 is a link to %2 and is not written through: %3")
        .arg(path, QFileInfo(path).symLinkTarget(), why.join(QStringLiteral(", ")));
}

bool OpenAtomic(QSaveFile& file, QString* error, Place place) {
    const QString path = file.fileName();
    const QString refused = RefusedLink(path, place);
    if (!refused.isEmpty()) {
        if (error)
            *error = refused;
        return false;
    }
    const bool setMode = SetsMode(path, place);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // The new file has the old one's mode until now (QSaveFile copies it).
    if (setMode)
        file.setPermissions(kOwnerOnly);
    return true;
}

bool WriteAtomic(const QString& path, const QByteArray& bytes, QString* error, Place place) {
    QSaveFile file(path);
    if (!OpenAtomic(file, error, place))
        return false;
    if (file.write(bytes) != bytes.size()) {
        if (error)
            *error = file.errorString();
        // A short write must not reach commit, which would replace the old file with part of the
        // new one.
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool Append(const QString& path, const QByteArray& bytes, QString* error) {
    const QString refused = RefusedLink(path);
    if (!refused.isEmpty()) {
        if (error)
            *error = refused;
        return false;
    }
    QFile file(path);
    // Asked before open, because opening for append creates a missing file and it would then look
    // old.
    const bool existed = file.exists();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (!existed)
        file.setPermissions(kOwnerOnly);
    const bool ok = file.write(bytes) == bytes.size();
    if (!ok && error)
        *error = file.errorString();
    return ok;
}

void MakePrivate(const QString& path) {
    // setPermissions follows links and would change the target's mode.
    if (!IsLink(path))
        QFile::setPermissions(path, kOwnerOnly);
}

} // namespace SecureFile
