// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "StoreJournal.h"

#include <QDateTime>
#include <QString>

class CMarvosa_smsDoc;
class StoreLock;
class UserInterface;

// The store of a program that keeps it in memory for a long time (the desktop program) while
// others (mrsms-cli from cron or a script) may change the file: the lock is taken only while
// the file is read or written, and a file changed since it was last read is read again and
// this program's own changes are made on it before it is written. Nothing either side wrote
// is lost.
class SharedStore {
public:
    SharedStore(CMarvosa_smsDoc& store, StoreLock& lock, UserInterface& ui);

    // The store was just loaded (under the lock): remember the file as it is.
    void Loaded();
    // Writes the store: takes the lock (waiting up to lockWaitMs), merges a file that changed
    // meanwhile, saves, remembers. False when the lock could not be had (try again later;
    // nothing was written) or the save failed. Where no lock can be had at all, or the file
    // cannot be written, nothing is written; the user is told once in a box, then on the
    // status line at each further try, until a save succeeds again.
    bool Save(int lockWaitMs);
    // Another program changed the file: read it again with this program's changes made on
    // it, without writing. False when the lock could not be had or the file did not change.
    bool Reload(int lockWaitMs);
    // The file differs from the one last read or written (size, time, inode).
    bool FileChanged() const;
    // Whether the last Save failed only because another program held the lock.
    bool LastSaveBusy() const { return m_lastBusy; }

private:
    struct Stamp {
        qint64 size = -1;
        QDateTime modified;
        quint64 inode = 0;
        bool exists = false;
        bool operator==(const Stamp& o) const {
            return size == o.size && modified == o.modified && inode == o.inode &&
                   exists == o.exists;
        }
    };
    Stamp ReadStamp() const;
    // Under the lock: the file's records with this program's changes made on them.
    bool MergeFromDisk();
    void Remember();

    CMarvosa_smsDoc& m_store;
    StoreLock& m_lock;
    UserInterface& m_ui;
    StoreJournal m_journal;
    Stamp m_stamp;
    bool m_lastBusy = false;
    bool m_toldNoLock = false;
    bool m_toldSaveFailed = false; // the box was shown; later failures go to the status line
};
