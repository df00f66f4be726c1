// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/StoreObserver.h"

#include <QObject>
#include <vector>

class CMarvosa_smsDoc;

// Brings the store's events to the interface thread as signals carrying values: at once when
// the change was made there, queued in order when the phone worker made it.
class StoreEventRelay : public QObject, public StoreObserver {
    Q_OBJECT
public:
    explicit StoreEventRelay(CMarvosa_smsDoc& store, QObject* parent = nullptr);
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
};
