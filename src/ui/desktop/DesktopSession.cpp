// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/DesktopSession.h"

#include "app/CMarvosa_smsDoc.h"
#include "desktop/DesktopNotifier.h"
#include "desktop/PhoneWorker.h"
#include "desktop/StoreEventRelay.h"
#include "desktop/StoreSaver.h"
#include "desktop/WindowUserInterface.h"
#include "desktop/WorkerMailbox.h"
#include "main/RecordMirror.h"
#include "profile/ProfileContext.h"
#include "profile/SharedStore.h"
#include "services/DataPaths.h"
#include "settings/CSetting.h"

#include <QDebug>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QThread>

namespace {
// Shares one message store between the interface thread, the phone worker and a saver thread.
// LoadStore opens the store, connects its events to the mirror and starts a file watcher. After
// that a read mark goes straight into the store when StoreHere allows it, or is parked until the
// store is free. The end of a worker operation or of a saver job leads to CatchUp, which applies
// the parked marks and reloads a stale mirror. Saves, reloads and the first record lookup share
// the one saver, so a request that finds it taken is remembered or timed for later.
constexpr int kLockRetryMs = 500;
// The worker may wait for another program's save; the interface thread never does.
constexpr int kWorkerLockWaitMs = 30000;
// Each watcher signal restarts the timer with this delay, so a burst of file events leads to one
// check, 700 ms after the last of them.
constexpr int kReloadDelayMs = 700;
// Five times a second, as the status line is painted.
constexpr int kWorkerNewsMs = 200;
} // namespace

DesktopSession::DesktopSession(const DataPaths& paths, UserInterface& boxes, Clock& clock,
                               const QString& device, QObject* parent)
    : QObject(parent), m_clock(clock) {
    // The mailbox has to exist before its raw pointer is handed to the user interface and the
    // worker below, and to the event relay in LoadStore.
    m_mailbox = std::make_unique<WorkerMailbox>(kWorkerNewsMs);
    m_ui = std::make_unique<WindowUserInterface>(boxes);
    m_ui->PaceThrough(m_mailbox.get());
    m_notifier = std::make_unique<DesktopNotifier>();
    m_profile = std::make_unique<ProfileContext>(paths, *m_ui, clock, *m_notifier, device);
    m_worker = std::make_unique<PhoneWorker>();
    m_worker->PaceThrough(m_mailbox.get());
    m_mailbox->Serve(m_worker->WorkThread());
    m_saver = std::make_unique<StoreSaver>();
    m_mirror = std::make_unique<RecordMirror>();
    // Asks the mirror and not the store, so it can be answered while another thread has the store.
    // An id the mirror does not hold counts as not unread.
    m_notifier->Notice().SetUnreadCheck([this](RecordId id) {
        const MirrorRow* row = m_mirror->Find(id);
        return row && !row->read;
    });
    connect(m_worker.get(), &PhoneWorker::busyChanged, this, &DesktopSession::OnWorkerBusy);
    // LoadStore arms this timer itself each time it finds the lock busy, so the retries end with
    // the first attempt that has another outcome.
    m_loadRetry.setSingleShot(true);
    connect(&m_loadRetry, &QTimer::timeout, this, [this] { LoadStore(); });
    m_reloadTimer.setSingleShot(true);
    connect(&m_reloadTimer, &QTimer::timeout, this, &DesktopSession::OnFileChanged);
    m_saveTimer.setSingleShot(true);
    connect(&m_saveTimer, &QTimer::timeout, this, &DesktopSession::SaveStore);
}

DesktopSession::~DesktopSession() {
    // The worker and the saver can both still be using the store, so they are brought to an end
    // before the relay that follows the store goes.
    m_worker->StopAndWait();
    m_saver->Wait();
    m_events.reset();
}

CMarvosa_smsDoc& DesktopSession::Store() {
    // This waits for the saver but not for the worker, and it needs a loaded store: ask HasStore
    // first.
    m_saver->Wait();
    return *m_store;
}

bool DesktopSession::SaveUnderWay() const {
    return m_saver->IsBusy();
}

bool DesktopSession::StoreHere() const {
    // Stricter than StoreFree, which ignores the saver: during a save StoreFree is true and this
    // is false.
    return m_store && !m_worker->IsBusy() && !m_saver->IsBusy();
}

const DataPaths& DesktopSession::Paths() const {
    return m_profile->Paths();
}

CNotify& DesktopSession::Notify() {
    return m_profile->Notify();
}

bool DesktopSession::LoadStore() {
    if (m_store) {
        return true;
    }
    const ProfileContext::StoreOpening opening = m_profile->OpenStore(0);
    if (!opening.store) {
        // Only a busy lock is tried again by the timer. After any other failure the store stays
        // unloaded until LoadStore is called again.
        if (opening.lock.outcome == StoreLock::Outcome::Busy) {
            m_ui->SetStatus(
                tr("waiting for %1 to finish with the messages ...").arg(opening.lock.message));
            m_loadRetry.start(kLockRetryMs);
        } else {
            if (!opening.error.isEmpty() && !m_toldNotLoaded) {
                // Once in a box, then on the status line.
                m_toldNotLoaded = true;
                m_ui->MessageBox(opening.error, tr("Error"), MsgButtons::Ok, MsgIcon::Error);
            }
            m_ui->SetStatus(opening.error.isEmpty() ? opening.lock.message : opening.error);
        }
        return false;
    }
    m_loadRetry.stop();
    m_store = opening.store;
    m_shared = std::make_unique<SharedStore>(*m_store, m_profile->Lock(), *m_ui);
    // Called before the lock is released, so no program that respects the lock can change the file
    // between the load and this call.
    m_shared->Loaded();
    m_profile->ReleaseStoreLock();
    // The store may ask for a save from either thread. On the session's own thread a taken lock is
    // not waited for (0 ms); on another thread the save may wait up to 30000 ms.
    m_store->SetSaveHandler([this] {
        const bool here = QThread::currentThread() == thread();
        return m_shared->Save(here ? 0 : kWorkerLockWaitMs);
    });
    m_events = std::make_unique<StoreEventRelay>(*m_store, m_mailbox.get());
    // Needs the relay made above. Its connections come before the recordsAdded one below, and Qt
    // calls slots in the order of connection, so the mirror takes new records before they are
    // noted as arrivals.
    FollowStore();
    // The store's first lookup of a record by its id, made here beside the window.
    m_saver->Start([this] { return !m_store->Record(0).has_value(); }, this,
                   [this](bool) { AfterSaver(); });
    connect(m_events.get(), &StoreEventRelay::recordsAdded, this,
            [this](const std::vector<StoredRecord>& added) {
                // Records added while no operation runs are not counted as arrivals and raise no
                // notification.
                if (!m_worker->IsBusy()) {
                    return;
                }
                // Counted as the retrieval counts its new messages (every record it stores
                // comes unread, a sent one found on the phone too); senders named as listed.
                for (const StoredRecord& r : added) {
                    if (!r.record.m_bRead) {
                        m_arrived.push_back(ArrivedMessage::Of(r.id, r.record));
                    }
                }
            });
    m_watcher = new QFileSystemWatcher(this);
    // The directory is watched besides the file because QFileSystemWatcher cannot watch a path
    // that does not exist yet and drops a file that is removed or replaced. The directory's signal
    // lets OnFileChanged add the file again.
    m_watcher->addPath(QFileInfo(m_store->m_strStorePath).absolutePath());
    if (QFileInfo::exists(m_store->m_strStorePath)) {
        m_watcher->addPath(m_store->m_strStorePath);
    }
    auto changed = [this] { m_reloadTimer.start(kReloadDelayMs); };
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, changed);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, changed);
    Q_EMIT storeLoaded();
    return true;
}

// The mirror takes the store's events in order; a reset it cannot follow while the worker
// holds the store is caught up when the operation ends.
void DesktopSession::FollowStore() {
    // This check counts and reports but does not stop the access. Only the first one is logged, so
    // a list that reads many rows does not fill the log.
    m_store->SetAccessCheck([this] {
        if (QThread::currentThread() == thread() && (m_worker->IsBusy() || m_saver->IsBusy())) {
            if (m_busyStoreReads++ == 0) {
                qWarning("the message store was reached on the interface thread during an "
                         "operation");
            }
        }
    });
    // The full load comes first; the events connected below then bring only the differences.
    m_mirror->Load(m_store->Records());
    StoreEventRelay* events = m_events.get();
    connect(events, &StoreEventRelay::recordsAdded, this,
            [this](const std::vector<StoredRecord>& added) {
                // While a full load is due, single changes are skipped here and in the two
                // handlers below. They would be applied to rows from before the reset, and the
                // load brings their result anyway.
                if (!m_mirrorStale) {
                    m_mirror->Add(added);
                }
            });
    connect(events, &StoreEventRelay::recordsRemoved, this,
            [this](const std::vector<RecordId>& ids) {
                if (!m_mirrorStale) {
                    m_mirror->Remove(ids);
                }
            });
    connect(events, &StoreEventRelay::recordChanged, this, [this](const StoredRecord& now, int) {
        if (!m_mirrorStale) {
            m_mirror->Change(now);
        }
    });
    connect(events, &StoreEventRelay::storeReset, this, [this] {
        // A reset during an operation or a saver job only marks the mirror stale, and CatchUp
        // loads it later. With the store free the load happens at once, which also settles an
        // earlier stale mark.
        m_mirrorStale = !StoreHere();
        if (!m_mirrorStale) {
            m_mirror->Load(m_store->Records());
        }
    });
}

bool DesktopSession::StoreFree() const {
    return m_store && !m_worker->IsBusy();
}

void DesktopSession::SaveStore() {
    if (!m_store) {
        return;
    }
    if (m_worker->IsBusy()) {
        m_saveAfterOperation = true;
        return;
    }
    // The saver never waits for the lock: the interface thread may be waiting for the saver.
    auto busy = std::make_shared<bool>(false);
    const bool started = m_saver->Start(
        [this, busy] {
            // The busy flag is read inside the job, right after its own save, and reaches the end
            // handler through the shared pointer, which outlives this call.
            const bool ok = m_shared->Save(0);
            *busy = m_shared->LastSaveBusy();
            return ok;
        },
        this,
        [this, busy](bool ok) {
            if (!ok && *busy) {
                // Another program's save ends soon; a file that cannot be written is tried
                // again at the next change, not every few seconds.
                ScheduleSave(kLockRetryMs * 4);
            }
            // Parked work is handled before listeners hear of the save. It may already have
            // started the next save, so a listener can find SaveUnderWay true again.
            AfterSaver();
            Q_EMIT saveEnded(ok);
        });
    if (!started) {
        m_saveAgain = true; // after the save under way, with what changed since it began
    }
}

void DesktopSession::AfterSaver() {
    // Parked read marks go in first, so that a follow-up save takes them along.
    CatchUp();
    if (m_saveAgain) {
        // Cleared before the call because SaveStore may set it again. However many requests came
        // during one save, they become one further save.
        m_saveAgain = false;
        SaveStore();
    }
}

void DesktopSession::CatchUp() {
    if (!StoreHere()) {
        return;
    }
    const bool marks = !m_pendingReads.isEmpty();
    // The hash keeps one mark for each record, the latest: read and then unread during one
    // operation leaves only unread to apply. The order of the loop therefore does not matter.
    for (auto it = m_pendingReads.cbegin(); it != m_pendingReads.cend(); ++it) {
        m_store->MarkRead(it.key(), it.value());
    }
    m_pendingReads.clear();
    // The marks above are made before this load, so the rows read here already carry them.
    if (m_mirrorStale) {
        m_mirrorStale = false;
        m_mirror->Load(m_store->Records());
    }
    if (marks) {
        ScheduleSave();
    }
}

bool DesktopSession::SaveStoreNow() {
    // The order matters: with the saver finished CatchUp can use the store, and since CatchUp may
    // start the save timer, the timer is stopped after it. The direct save below covers both the
    // timer and a remembered request.
    m_saver->Wait();
    CatchUp();
    m_saveTimer.stop();
    m_saveAgain = false;
    return SaveUnderLock(5000);
}

bool DesktopSession::LastSaveBusy() const {
    return m_shared && m_shared->LastSaveBusy();
}

bool DesktopSession::SaveUnderLock(int lockWaitMs) {
    if (!m_store) {
        // Without a store there is nothing to lose, so this counts as saved.
        return true;
    }
    return m_shared->Save(lockWaitMs);
}

void DesktopSession::OnFileChanged() {
    if (!m_store) {
        return;
    }
    if (m_watcher && !m_watcher->files().contains(m_store->m_strStorePath) &&
        QFileInfo::exists(m_store->m_strStorePath)) {
        m_watcher->addPath(m_store->m_strStorePath); // a replaced file is a new one to watch
    }
    if (!StoreHere()) {
        m_reloadTimer.start(kReloadDelayMs * 3); // the running operation's save merges it
        return;
    }
    // Read beside the window; the mirror follows the store's reset when it is done.
    const bool started =
        m_saver->Start([this] { return !m_shared->FileChanged() || m_shared->Reload(0); }, this,
                       [this](bool ok) {
                           // An unchanged file ends the job as a success without a reload. Only a
                           // failed reload brings the check back, after 500 ms.
                           if (!ok) {
                               m_reloadTimer.start(kLockRetryMs); // the other program still writes
                           }
                           AfterSaver();
                       });
    if (!started) {
        m_reloadTimer.start(kLockRetryMs);
    }
}

void DesktopSession::ScheduleSave(int delayMs) {
    // The earlier time wins. With 1000 ms left, a call with the default 3000 changes nothing,
    // while a call with 0 saves as soon as the event loop runs. A steady flow of changes therefore
    // cannot keep pushing the save away.
    if (!m_saveTimer.isActive() || delayMs < m_saveTimer.remainingTime()) {
        m_saveTimer.start(delayMs);
    }
}

void DesktopSession::MarkRead(RecordId id) {
    m_mirror->MarkRead(id);
    // Also false before the store is loaded. Such marks wait until the saver job started by
    // LoadStore ends and CatchUp runs.
    if (!StoreHere()) {
        m_pendingReads.insert(id, true);
        return;
    }
    if (m_store->MarkRead(id)) {
        ScheduleSave();
    }
}

void DesktopSession::SetRead(const std::vector<RecordId>& ids, bool read) {
    m_mirror->SetRead(ids, read);
    if (!StoreHere()) {
        for (RecordId id : ids) {
            m_pendingReads.insert(id, read);
        }
        return;
    }
    bool changed = false;
    for (RecordId id : ids) {
        // MarkRead stands left of the || so that it runs for every id; the other way round, the
        // first change would skip the rest.
        changed = m_store->MarkRead(id, read) || changed;
    }
    if (changed) {
        ScheduleSave();
    }
}

void DesktopSession::EndingUnattended() {
    Q_EMIT endingUnattended();
}

QString DesktopSession::WriteRescueCopy() {
    if (!m_store) {
        return QString();
    }
    const QString stem = m_store->m_strStorePath + QStringLiteral(".rescue-") +
                         m_clock.Now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = stem;
    // Looks for a free name: the stem, then the stem with -2, -3 and so on. The link test is
    // needed because exists() is false for a link whose target is missing.
    for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n) {
        path = stem + QStringLiteral("-%1").arg(n);
    }
    QString why;
    if (!m_store->WriteCopy(path, &why)) {
        qCritical().noquote() << QStringLiteral("mrsms: the messages could not be saved to %1, "
                                                "nor to a rescue copy (%2): the changes since "
                                                "the last save are lost")
                                     .arg(m_store->m_strStorePath, why);
        return QString();
    }
    qWarning().noquote() << QStringLiteral("mrsms: the messages could not be saved to %1; they "
                                           "were written to %2")
                                .arg(m_store->m_strStorePath, path);
    return path;
}

void DesktopSession::OnWorkerBusy(bool busy) {
    // Long work keeps the screen saver away.
    m_notifier->KeepDisplayAwake(busy);
    if (busy) {
        m_arrived.clear();
        return;
    }
    // The lock setting is read when the operation ends, so a lock set while it ran already hides
    // the names.
    if (!m_arrived.empty()) {
        // While the lock is on, a notification names nobody.
        const bool locked = CSetting(Paths()).GetIsActivePass() != 0;
        m_notifier->NotifyNewMessages(m_arrived, locked);
        m_arrived.clear();
    }
    CatchUp();
    m_saveAfterOperation = false;
    // A save follows every operation, which also makes good a SaveStore call that was turned away
    // while it ran.
    ScheduleSave(0);
    // Sent last, so listeners find the marks and the mirror caught up, unless a saver job still
    // holds the store.
    Q_EMIT operationEnded();
}
