#include "RegistryFile.h"

#include "services/DataPaths.h"
#include "services/FileLock.h"
#include "services/SecureFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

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

DocumentPtr ReadFresh(const QString& path, const Stamp& stamp, QString* error) {
    if (!stamp.exists)
        return std::make_shared<RegDocument>();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return nullptr;
    }
    QString why;
    std::optional<RegDocument> doc = RegDocument::Parse(file.readAll(), &why);
    if (!doc) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, why);
        return nullptr;
    }
    return std::make_shared<RegDocument>(std::move(*doc));
}

DocumentPtr LoadLocked(const QString& path, QString* error) {
    // Asked each time: a change of owner or mode leaves the cached file's stamp as it was.
    const QString untrusted = Untrusted(path);
    if (!untrusted.isEmpty()) {
        if (error)
            *error = QStringLiteral("%1 is not used: %2").arg(path, untrusted);
        return nullptr;
    }
    const Stamp stamp = StampOf(path);
    auto it = g_cache.constFind(path);
    if (it != g_cache.constEnd() && it->stamp == stamp)
        return it->doc;
    DocumentPtr doc = ReadFresh(path, stamp, error);
    if (doc)
        g_cache.insert(path, Cached{stamp, doc});
    else
        g_cache.remove(path);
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

} // namespace RegistryFile
