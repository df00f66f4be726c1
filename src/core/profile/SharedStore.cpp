// SPDX-License-Identifier: GPL-3.0-or-later
#include "SharedStore.h"

#include "StoreLock.h"
#include "app/CMarvosa_smsDoc.h"
#include "services/UserInterface.h"

#include <QFileInfo>
#include <sys/stat.h>

SharedStore::SharedStore(CMarvosa_smsDoc& store, StoreLock& lock, UserInterface& ui)
    : m_store(store), m_lock(lock), m_ui(ui), m_journal(store) {}

SharedStore::Stamp SharedStore::ReadStamp() const {
    Stamp s;
    struct stat st;
    const QByteArray path = QFile::encodeName(m_store.m_strStorePath);
    if (::stat(path.constData(), &st) != 0) {
        return s;
    }
    s.exists = true;
    s.size = st.st_size;
    s.inode = st.st_ino;
    s.modified = QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 +
                                                st.st_mtim.tv_nsec / 1000000);
    return s;
}

void SharedStore::Remember() {
    m_journal.Synced();
    m_stamp = ReadStamp();
}

void SharedStore::Loaded() {
    Remember();
}

bool SharedStore::FileChanged() const {
    return !(ReadStamp() == m_stamp);
}

bool SharedStore::MergeFromDisk() {
    if (!FileChanged()) {
        return true;
    }
    // A store file deleted while the program runs changes nothing: this program's records
    // stay, and the next save writes the file again.
    if (!ReadStamp().exists) {
        return true;
    }
    // The other program's file, read as loading does (a damaged one is set aside and said so).
    CMarvosa_smsDoc disk(m_store.Paths(), m_ui);
    disk.m_strStorePath = m_store.m_strStorePath;
    if (!disk.LoadStore()) {
        return false;
    }
    if (disk.LoadFailed()) {
        return true; // the damaged file was set aside (the user was told): ours is written
    }
    m_journal.Apply(m_journal.Replay(disk.Records().ToList()));
    m_stamp = ReadStamp();
    return true;
}

bool SharedStore::Save(int lockWaitMs) {
    m_lastBusy = false;
    const StoreLock::Result taken = m_lock.Acquire(lockWaitMs);
    if (taken.outcome == StoreLock::Outcome::Busy || taken.outcome == StoreLock::Outcome::Refused) {
        m_lastBusy = taken.outcome == StoreLock::Outcome::Busy;
        return false;
    }
    if (taken.outcome == StoreLock::Outcome::Unavailable) {
        // Without a lock another program's save and ours could each lose the other's records.
        if (!m_toldNoLock) {
            m_toldNoLock = true;
            m_ui.MessageBox(QStringLiteral("The messages cannot be saved: the message store "
                                           "cannot be locked against other programs (%1). "
                                           "Changes are kept in memory until it can.")
                                .arg(taken.message),
                            QStringLiteral("Warning"), MsgButtons::Ok, MsgIcon::Warning);
        }
        m_ui.SetStatus(QStringLiteral("Warning: the messages are not saved (%1); mrSMS tries "
                                      "again at the next change")
                           .arg(taken.message));
        return false;
    }
    bool ok = MergeFromDisk();
    if (ok) {
        m_store.SetQuietSaveFailures(m_toldSaveFailed);
        ok = m_store.WriteStoreFile();
        m_store.SetQuietSaveFailures(false);
        if (!ok && !m_store.LastSaveError().isEmpty()) {
            m_toldSaveFailed = true;
            m_ui.SetStatus(QStringLiteral("Warning: the messages are not saved (%1); mrSMS "
                                          "tries again at the next change")
                               .arg(m_store.LastSaveError()));
        }
    }
    if (ok) {
        if (m_toldSaveFailed || m_toldNoLock)
            m_ui.SetStatus(QStringLiteral("The messages are saved again"));
        Remember();
        m_toldNoLock = false;
        m_toldSaveFailed = false;
    }
    if (taken.Held()) {
        m_lock.Release();
    }
    return ok;
}

bool SharedStore::Reload(int lockWaitMs) {
    if (!FileChanged()) {
        return false;
    }
    const StoreLock::Result taken = m_lock.Acquire(lockWaitMs);
    if (taken.outcome == StoreLock::Outcome::Busy || taken.outcome == StoreLock::Outcome::Refused) {
        return false;
    }
    const bool ok = MergeFromDisk();
    if (taken.Held()) {
        m_lock.Release();
    }
    return ok;
}
