// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CSMS.h"
#include "desktop/NewMessageNotice.h"
#include "services/Clock.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>

class CMarvosa_smsDoc;
class CNotify;
class DesktopNotifier;
class PhoneWorker;
class RecordMirror;
class ProfileContext;
class QFileSystemWatcher;
class SharedStore;
class StoreEventRelay;
class StoreSaver;
class UserInterface;
class WindowUserInterface;
class WorkerMailbox;
class DataPaths;

// Everything the window works with for one profile: the core's profile context (paths,
// settings, store, address book), the window's user interface, the notifier, the phone worker
// and the store's events brought to the interface thread. While an operation runs on the
// worker only the worker touches the store: the window's read marks wait until it ends. Saves
// run on a saver thread of their own, one at a time; whoever needs the store meanwhile waits
// for the save to end (read marks do not wait: they are made when it has).
class DesktopSession : public QObject {
    Q_OBJECT
public:
    // boxes: how message boxes are shown (QMessageBox in the program, a recorder in tests).
    DesktopSession(const DataPaths& paths, UserInterface& boxes, Clock& clock,
                   const QString& device = QString(), QObject* parent = nullptr);
    ~DesktopSession() override;

    ProfileContext& Profile() { return *m_profile; }
    const DataPaths& Paths() const;
    // The store, once no save is under way (this waits for one).
    CMarvosa_smsDoc& Store();
    bool HasStore() const { return m_store != nullptr; }
    WindowUserInterface& Ui() { return *m_ui; }
    DesktopNotifier& Notifier() { return *m_notifier; }
    CNotify& Notify();
    PhoneWorker& Worker() { return *m_worker; }
    // What the worker tells the window comes through it.
    WorkerMailbox& Mailbox() { return *m_mailbox; }
    StoreEventRelay& Events() { return *m_events; }
    // The window's copy of the records, following the store: every list reads it.
    RecordMirror& Mirror() { return *m_mirror; }
    // How often the interface thread reached the store while an operation ran (it must not).
    int StoreReadsWhileBusy() const { return m_busyStoreReads; }
    Clock& GetClock() { return m_clock; }

    // Loads the store under the lock, held only while loading. While another program holds
    // the lock it tries again every half second without holding up the window; storeLoaded
    // tells when the store is there.
    bool LoadStore();
    // Starts a save on the saver thread (after the one under way, or after the running
    // operation); a save that found the store locked by another program is tried again soon.
    void SaveStore();
    // At exit: waits for a save under way, then saves here, waiting a few seconds for another
    // program's save if it must.
    bool SaveStoreNow();
    // A save (or the taking in of another program's changes) runs on the saver thread.
    bool SaveUnderWay() const;
    // Whether the last save failed only because another program held the store.
    bool LastSaveBusy() const;
    // A change was made: it is saved soon (read marks are gathered for a few seconds).
    void ScheduleSave(int delayMs = 3000);
    // Whether store changes may be made on the interface thread now.
    bool StoreFree() const;
    // Marks the record read in the window at once, and in the store now or when the running
    // operation ends.
    void MarkRead(RecordId id);
    // Read marks the user set on several records (read or unread again), as MarkRead does.
    void SetRead(const std::vector<RecordId>& ids, bool read);
    // The program ends and nobody can be asked: windows keep what they hold (an open compose
    // dialog saves its text to Drafts) before the store is saved.
    void EndingUnattended();
    // When that save failed: the store as it is in memory, written beside its file as
    // MarvosaSms.dat.rescue-DATE; the log (stderr) says where, or why not. Empty on failure.
    QString WriteRescueCopy();

Q_SIGNALS:
    void operationEnded();
    // A save on the saver thread has ended (ok: the file holds the store).
    void saveEnded(bool ok);
    void storeLoaded();
    void endingUnattended();

private:
    void OnWorkerBusy(bool busy);
    // Neither the worker nor the saver has the store: the interface thread may use it.
    bool StoreHere() const;
    // The worker or the saver has given the store back: the read marks made meanwhile, the
    // mirror after a reset.
    void CatchUp();
    // A job of the saver ended: what waited for it.
    void AfterSaver();
    bool SaveUnderLock(int lockWaitMs);
    // Another program changed the file: take its records in, keeping ours.
    void OnFileChanged();
    void FollowStore();

    Clock& m_clock;
    bool m_toldNotLoaded = false;
    std::unique_ptr<WorkerMailbox> m_mailbox; // first: outlives those that post to it
    std::unique_ptr<WindowUserInterface> m_ui;
    std::unique_ptr<DesktopNotifier> m_notifier;
    std::unique_ptr<ProfileContext> m_profile;
    CMarvosa_smsDoc* m_store = nullptr;
    std::unique_ptr<StoreEventRelay> m_events;
    std::unique_ptr<RecordMirror> m_mirror;
    // A store reset made by the worker: the mirror is read anew once the store is free.
    bool m_mirrorStale = false;
    int m_busyStoreReads = 0;
    std::unique_ptr<SharedStore> m_shared;
    QFileSystemWatcher* m_watcher = nullptr;
    QTimer m_reloadTimer;
    std::unique_ptr<PhoneWorker> m_worker;
    std::unique_ptr<StoreSaver> m_saver;  // declared last but one: ends before the store goes
    QHash<RecordId, bool> m_pendingReads; // and the mark to set
    // Messages that came in during the running operation, for the notification.
    std::vector<ArrivedMessage> m_arrived;
    QTimer m_saveTimer;
    QTimer m_loadRetry;
    bool m_saveAfterOperation = false;
    bool m_saveAgain = false; // a change came while a save ran
};
