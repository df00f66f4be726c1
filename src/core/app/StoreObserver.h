// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CSMS.h"

#include <vector>

// A stored record as a value, as the store's events carry it: a listener on another thread can
// keep it without holding anything that points into the store.
struct StoredRecord {
    RecordId id = 0;
    CSMS record;
};

// What a change of one record touched; a RecordChanged event carries these as flags.
namespace RecordChange {
enum : int {
    Read = 1,   // m_bRead
    Names = 2,  // m_strFrom, m_strToName
    Folder = 4, // m_strFolder
    Whole = 8,  // the record was replaced: any field may differ
};
} // namespace RecordChange

// Told by the store of every change, on the thread that makes it and while the store is
// consistent. Rows count from the head (the oldest record); ids grow from head to tail, so a
// listener that mirrors the store's order finds a row by searching its ids. A listener must not
// change the store from inside a call.
class StoreObserver {
public:
    virtual ~StoreObserver() = default;

    // count records are about to be appended at the tail, the first of them at row first.
    virtual void RecordsAboutToBeAdded(int /*first*/, int /*count*/) {}
    virtual void RecordsAdded(int /*first*/, const std::vector<StoredRecord>& /*added*/) {}
    // The records, in store order, are still there / have gone.
    virtual void RecordsAboutToBeRemoved(const std::vector<RecordId>& /*ids*/) {}
    virtual void RecordsRemoved(const std::vector<RecordId>& /*ids*/) {}
    // One record is about to change in place, as it still is (the change may then turn out
    // to change nothing).
    virtual void RecordAboutToChange(const CSMS& /*before*/) {}
    // One record changed in place (same id, same row); changes: RecordChange flags.
    virtual void RecordChanged(const StoredRecord& /*now*/, int /*changes*/) {}
    // Every record may be different: after a load, after emptying the store, after SetRecords.
    // A listener reads Records() anew after StoreReset.
    virtual void StoreAboutToBeReset() {}
    virtual void StoreReset() {}
};
