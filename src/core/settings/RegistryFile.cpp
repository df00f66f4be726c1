// SPDX-License-Identifier: GPL-3.0-or-later
#include "RegistryFile.h"

#include "services/DataPaths.h"
#include "services/FileLock.h"
#include "services/SecureFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>

#include <sys/stat.h>

namespace RegistryFile {
namespace {

// What tells one version of the file from the next, even within one clock tick: an atomic
// write gives the file a new inode.
struct Stamp {
    bool exists = false;
    qint64 size = 0;
    qint64 mtimeSec = 0;
    qint64 mtimeNsec = 0;
    quint64 inode = 0;
    quint64 device = 0;
    bool operator==(const Stamp& o) const {
        return exists == o.exists && size == o.size && mtimeSec == o.mtimeSec &&
               mtimeNsec == o.mtimeNsec && inode == o.inode && device == o.device;
    }
};

struct Cached {
    Stamp stamp;
    DocumentPtr doc;
};

QMutex g_mutex;
QHash<QString, Cached> g_cache;
QHash<QString, QString> g_notices;

Stamp StampOf(const QString& path) {
    struct stat st {};
    Stamp s;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return s;
    s.exists = true;
    s.size = st.st_size;
    s.mtimeSec = st.st_mtim.tv_sec;
    s.mtimeNsec = st.st_mtim.tv_nsec;
    s.inode = st.st_ino;
    s.device = st.st_dev;
    return s;
}

// Settings another user could have written would decide which address book is read and
// whether messages are deleted from the phone: they are not used.
QString Untrusted(const QString& path) {
    const QString folder = SecureFile::Untrusted(QFileInfo(path).absolutePath());
    return folder.isEmpty() ? SecureFile::Untrusted(path) : folder;
}

// Null with why when the file cannot be read or is not a registry file; bytes: what was read.
DocumentPtr ReadFresh(const QString& path, const Stamp& stamp, QString& why, QByteArray& bytes) {
    if (!stamp.exists)
        return std::make_shared<RegDocument>();
    if (!QFileInfo(path).isFile()) {
        why = QStringLiteral("it is not a file");
        return nullptr;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        why = QStringLiteral("it cannot be read: %1").arg(file.errorString());
        return nullptr;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        why = QStringLiteral("it cannot be read: %1").arg(file.errorString());
        return nullptr;
    }
    std::optional<RegDocument> doc = RegDocument::Parse(bytes, &why);
    if (!doc)
        return nullptr;
    return std::make_shared<RegDocument>(std::move(*doc));
}

// Whether a file that is no registry file any more still says the lock was on: the line as
// the file's own writer puts it, in either of its encodings.
bool SaysLockIsOn(const QByteArray& bytes) {
    static const QRegularExpression on(QStringLiteral("\"IsActivePass\"\\s*=\\s*dword:0*1\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    QString wide;
    if (bytes.size() >= 2) {
        const qsizetype skip = bytes.startsWith("\xFF\xFE") ? 2 : 0;
        wide = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + skip),
                                  (bytes.size() - skip) / 2);
    }
    return on.match(wide).hasMatch() || on.match(QString::fromLatin1(bytes)).hasMatch();
}

QString FreeSetAsideName(const QString& path) {
    const QString stem = path + QStringLiteral(".unreadable-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = stem;
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = stem + QStringLiteral("-%1").arg(n);
    return name;
}

// Moved out of the way, never overwritten: the user may still want what it held.
bool SetAside(const QString& path, const QString& why, const QByteArray& bytes) {
    const QString target = FreeSetAsideName(path);
    QFile file(path);
    if (!file.rename(target)) {
        g_notices.insert(path, QStringLiteral("The settings file %1 could not be read (%2) and "
                                              "could not be moved aside either (%3). mrSMS uses "
                                              "its default settings and keeps no change until "
                                              "that file is moved away.")
                                   .arg(path, why, file.errorString()));
        return false;
    }
    SecureFile::MakePrivate(target);
    QString notice = QStringLiteral("The settings file %1 could not be read (%2). It has been "
                                    "kept as %3; mrSMS starts with its default settings and "
                                    "writes a new settings file.")
                         .arg(path, why, target);
    if (SaysLockIsOn(bytes))
        notice += QStringLiteral("\nThe password lock, which was on in that file, is off now: "
                                 "set a password on the Password page of the settings to switch "
                                 "it on again.");
    g_notices.insert(path, notice);
    return true;
}

DocumentPtr LoadLocked(const QString& path, QString* error) {
    // Asked each time: a change of owner or mode leaves the cached file's stamp as it was.
    const QString untrusted = Untrusted(path);
    if (!untrusted.isEmpty()) {
        if (error)
            *error = QStringLiteral("%1 is not used: %2").arg(path, untrusted);
        return nullptr;
    }
    Stamp stamp = StampOf(path);
    auto it = g_cache.constFind(path);
    if (it != g_cache.constEnd() && it->stamp == stamp)
        return it->doc;
    QString why;
    QByteArray bytes;
    DocumentPtr doc = ReadFresh(path, stamp, why, bytes);
    if (!doc && SetAside(path, why, bytes)) {
        stamp = StampOf(path);
        doc = std::make_shared<RegDocument>();
    }
    if (doc) {
        g_cache.insert(path, Cached{stamp, doc});
    } else {
        g_cache.remove(path);
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, why);
    }
    return doc;
}

bool EnsureFolder(const QString& path, QString* error) {
    return DataPaths::MakePrivateFolder(QFileInfo(path).absolutePath(), error);
}

} // namespace

DocumentPtr Load(const QString& path, QString* error) {
    QMutexLocker locker(&g_mutex);
    return LoadLocked(path, error);
}

bool Modify(const QString& path, const std::function<bool(RegDocument&)>& edit, QString* error) {
    if (!EnsureFolder(path, error))
        return false;
    // Another process (the desktop program beside a scheduled command) may change the file
    // at the same time; the lock keeps either change from being lost. A folder where no lock
    // can be made cannot take the write either, which then says why.
    FileLock lock(path + QStringLiteral(".lock"));
    const FileLock::Result locked = lock.Acquire(5000);
    if (locked.outcome == FileLock::Outcome::Busy || locked.outcome == FileLock::Outcome::Refused) {
        if (error) {
            *error = locked.outcome == FileLock::Outcome::Busy
                         ? QStringLiteral("cannot lock %1: in use by %2").arg(path, locked.message)
                         : QStringLiteral("cannot lock %1: %2").arg(path, locked.message);
        }
        return false;
    }
    QMutexLocker locker(&g_mutex);
    const DocumentPtr current = LoadLocked(path, error);
    if (!current)
        return false;
    auto next = std::make_shared<RegDocument>(*current);
    if (!edit(*next))
        return true;
    if (!SecureFile::WriteAtomic(path, next->Serialize(), error))
        return false;
    g_cache.insert(path, Cached{StampOf(path), next});
    return true;
}

QString TakeNotice(const QString& path) {
    QMutexLocker locker(&g_mutex);
    return g_notices.take(path);
}

} // namespace RegistryFile
