// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/StoreEventRelay.h"

#include "app/CMarvosa_smsDoc.h"
#include "desktop/WorkerMailbox.h"

#include <QThread>

// Observes the store and repeats its events as signals on the thread this object lives in. Each
// callback copies its arguments into a closure, because the references may end with the call, and
// Deliver() picks the route by the calling thread. The store is held by reference and must outlive
// the relay, whose destructor unregisters it.
StoreEventRelay::StoreEventRelay(CMarvosa_smsDoc& store, WorkerMailbox* mailbox, QObject* parent)
    : QObject(parent), m_store(store), m_mailbox(mailbox) {
    m_store.AddObserver(this);
}

StoreEventRelay::~StoreEventRelay() {
    m_store.RemoveObserver(this);
}

template <typename Emit> void StoreEventRelay::Deliver(Emit emitter) {
    // A change made on the relay's own thread is signalled before the store's call returns.
    if (QThread::currentThread() == thread()) {
        emitter();
    } else if (m_mailbox && m_mailbox->Serves()) {
        m_mailbox->Post(this, emitter);
    } else {
        QMetaObject::invokeMethod(this, emitter, Qt::QueuedConnection);
    }
}

// A retrieval stores its messages one by one: the window takes them a batch at a time.
void StoreEventRelay::RecordsAdded(int, const std::vector<StoredRecord>& added) {
    // Goes round Deliver() so that the mailbox can join several additions into one recordsAdded;
    // the signal may therefore carry more records than a single callback did.
    if (m_mailbox && m_mailbox->Serves()) {
        m_mailbox->PostGathered<StoredRecord>(
            WorkerMailbox::RecordsAddedSlot, this, added,
            [this](const std::vector<StoredRecord>& all) { Q_EMIT recordsAdded(all); });
        return;
    }
    Deliver([this, added] { Q_EMIT recordsAdded(added); });
}

void StoreEventRelay::RecordsRemoved(const std::vector<RecordId>& ids) {
    Deliver([this, ids] { Q_EMIT recordsRemoved(ids); });
}

void StoreEventRelay::RecordChanged(const StoredRecord& now, int changes) {
    Deliver([this, now, changes] { Q_EMIT recordChanged(now, changes); });
}

void StoreEventRelay::StoreReset() {
    Deliver([this] { Q_EMIT storeReset(); });
}
