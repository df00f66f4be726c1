// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CSMS.h"
#include "app/StoreObserver.h"

#include <list>
#include <map>

class CMarvosa_smsDoc;

// What a long-running program changed in its store since it last read or wrote the file,
// so that those changes can be made again on a file another program (a cron retrieval, a
// script's send) has changed meanwhile. It follows the store's events and keeps, for each
// record changed or removed since then, the record as the file held it (sharing its texts);
// records with ids above the last one the file held were added here. Each change finds its
// record in the other file as the first record equal in every stored field.
class StoreJournal : public StoreObserver {
public:
    // Follows store from now on; the store's records are taken as the file's.
    explicit StoreJournal(CMarvosa_smsDoc& store);
    ~StoreJournal() override;
    StoreJournal(const StoreJournal&) = delete;
    StoreJournal& operator=(const StoreJournal&) = delete;

    // The file now holds the store's records as they are (after a load or a save).
    void Synced();

    // One record of a merge: what it is now, and what the file held for it (none for a
    // record this program added).
    struct Merged {
        CSMS record;
        bool inFile = false;
        CSMS fileVersion;
    };
    struct Replayed {
        std::list<Merged> records;
        // Records removed here that their file still held (and the merge left out).
        std::map<RecordId, CSMS> removedThere;
    };
    // The file's records with this program's changes made again: records removed here are
    // removed there, records changed here are replaced there, records added here are
    // appended in the order they were added. A change whose record the file no longer holds
    // (the other program removed it) is dropped, except that an added record is always kept.
    Replayed Replay(const std::list<CSMS>& onDisk) const;
    // The records of a merge alone.
    static std::list<CSMS> Records(const Replayed& replayed);
    // Puts the merge into the store (records in the same order, new ids) and remembers what
    // the other file holds for them, so that changes not yet written stay changes.
    void Apply(Replayed replayed);

    // Equal in every field the store file keeps.
    static bool SameStoredFields(const CSMS& a, const CSMS& b);

    // StoreObserver
    void RecordAboutToChange(const CSMS& before) override;
    void RecordsAboutToBeRemoved(const std::vector<RecordId>& ids) override;
    void StoreAboutToBeReset() override;

private:
    void Remember(const CSMS& before);

    CMarvosa_smsDoc& m_store;
    // The file's version of each record changed or removed since; by id, so in store order.
    std::map<RecordId, CSMS> m_before;
    RecordId m_lastInFile = 0; // records with higher ids were added here
    bool m_applying = false;   // our own merge resets the store
};
