// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/StoreObserver.h"

#include <QObject>
#include <vector>

class CMarvosa_smsDoc;
class WorkerMailbox;

// Brings the store's events to the interface thread as signals carrying values: at once when
// the change was made there, in order through mailbox from the thread it serves (records added
// one after another arriving together), else queued in order.
class StoreEventRelay : public QObject, public StoreObserver {
    Q_OBJECT
public:
    explicit StoreEventRelay(CMarvosa_smsDoc& store, WorkerMailbox* mailbox = nullptr,
                             QObject* parent = nullptr);
    ~StoreEventRelay() override;

    void RecordsAdded(int first, const std::vector<StoredRecord>& added) override;
    void RecordsRemoved(const std::vector<RecordId>& ids) override;
    void RecordChanged(const StoredRecord& now, int changes) override;
    void StoreReset() override;

Q_SIGNALS:
    void recordsAdded(const std::vector<StoredRecord>& added);
    void recordsRemoved(const std::vector<RecordId>& ids);
    void recordChanged(const StoredRecord& now, int changes);
    // Every record may differ: read the store again once it is free.
    void storeReset();

private:
    template <typename Emit> void Deliver(Emit emitter);

    CMarvosa_smsDoc& m_store;
    WorkerMailbox* m_mailbox;
};
