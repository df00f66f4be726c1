// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CSMS.h"

#include <list>
#include <map>

// What a long-running program changed in its store since it last read or wrote the file,
// so that those changes can be made again on a file another program (a cron retrieval, a
// script's send) has changed meanwhile. The changes are the difference between the records
// as they were then (kept here, sharing their texts) and as they are now; each one finds its
// record in the other file as the first record equal in every stored field.
class StoreJournal {
public:
    // The records as they are in the file now (after a load or a save).
    void Snapshot(const std::list<CSMS>& records);
    bool IsEmpty() const { return m_base.empty(); }

    // One record of a merge: what it is now, and what the file held for it (none for a
    // record this program added).
    struct Merged {
        CSMS record;
        bool inFile = false;
        CSMS fileVersion;
    };
    // The file's records with this program's changes made again: records removed here are
    // removed there, records changed here are replaced there, records added here are
    // appended in the order they were added. A change whose record the file no longer holds
    // (the other program removed it) is dropped, except that an added record is always kept.
    std::list<Merged> Replay(const std::list<CSMS>& current, const std::list<CSMS>& onDisk) const;
    // The records of a merge alone.
    static std::list<CSMS> Records(const std::list<Merged>& merged);
    // After the merge was put into the store (records in the same order, new ids): the file's
    // view of them, so that changes not yet written stay changes.
    void Snapshot(const std::list<CSMS>& stored, const std::list<Merged>& merged);

    // Equal in every field the store file keeps.
    static bool SameStoredFields(const CSMS& a, const CSMS& b);

private:
    std::map<RecordId, CSMS> m_base; // by id, so also in store order
};
