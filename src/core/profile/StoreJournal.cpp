// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoreJournal.h"

#include "app/CMarvosa_smsDoc.h"

#include <QHash>

#include <deque>
#include <unordered_map>
#include <vector>

StoreJournal::StoreJournal(CMarvosa_smsDoc& store) : m_store(store) {
    m_store.AddObserver(this);
    Synced();
}

StoreJournal::~StoreJournal() {
    m_store.RemoveObserver(this);
}

void StoreJournal::Synced() {
    m_before.clear();
    const StoreRecords records = m_store.Records();
    if (!records.empty()) {
        m_lastInFile = records.back().m_nId;
    }
}

void StoreJournal::Remember(const CSMS& before) {
    // The first change of a record since the file was read keeps what the file holds.
    if (before.m_nId != 0 && before.m_nId <= m_lastInFile) {
        m_before.emplace(before.m_nId, before);
    }
}

void StoreJournal::RecordAboutToChange(const CSMS& before) {
    Remember(before);
}

void StoreJournal::RecordsAboutToBeRemoved(const std::vector<RecordId>& ids) {
    for (RecordId id : ids) {
        if (id <= m_lastInFile && m_before.find(id) == m_before.end()) {
            if (const std::optional<CSMS> record = m_store.Record(id)) {
                Remember(*record);
            }
        }
    }
}

void StoreJournal::StoreAboutToBeReset() {
    if (m_applying) {
        return;
    }
    // Emptying the store removes every record the file held.
    for (const CSMS& r : m_store.Records()) {
        Remember(r);
    }
}

// Must cover the same fields as FieldsKey. A change to a field left out here would go unnoticed,
// and Replay would keep the file's value instead. The id is not compared.
bool StoreJournal::SameStoredFields(const CSMS& a, const CSMS& b) {
    return a.m_strMinute == b.m_strMinute && a.m_strHour == b.m_strHour &&
           a.m_strSecond == b.m_strSecond && a.m_strDay == b.m_strDay &&
           a.m_strMonth == b.m_strMonth && a.m_strYear == b.m_strYear &&
           a.m_strFrom == b.m_strFrom && a.m_strText == b.m_strText &&
           a.m_strFolder == b.m_strFolder && a.m_strFromNumber == b.m_strFromNumber &&
           a.m_strToNumber == b.m_strToNumber && a.m_strToName == b.m_strToName &&
           a.m_nLinkRef == b.m_nLinkRef && a.m_bLinked == b.m_bLinked && a.m_bFlash == b.m_bFlash &&
           a.m_nLinkSeq == b.m_nLinkSeq && a.m_bRead == b.m_bRead;
}

namespace {

// Equal stored fields give equal digests; equal digests are checked field by field.
size_t Digest(const CSMS& r) {
    return qHashMulti(0, r.m_strYear, r.m_strMonth, r.m_strDay, r.m_strHour, r.m_strMinute,
                      r.m_strSecond, r.m_strFrom, r.m_strFromNumber, r.m_strToNumber, r.m_strToName,
                      r.m_strFolder, r.m_strText, r.m_nLinkRef, r.m_bLinked, r.m_bFlash,
                      r.m_nLinkSeq, r.m_bRead);
}

struct Pending {
    RecordId id;
    const CSMS* before;
    const CSMS* now; // null: removed here
    std::list<StoreJournal::Merged>::iterator claimed;
    bool found = false;
};

} // namespace

StoreJournal::Replayed StoreJournal::Replay(const std::list<CSMS>& onDisk) const {
    // Our records as they are now, for those the journal holds and those added here (values,
    // since the store hands out no references; a deque keeps their places).
    std::deque<CSMS> current;
    std::vector<Pending> pending;
    pending.reserve(m_before.size());
    std::unordered_map<RecordId, size_t> slotOf;
    for (const auto& [id, before] : m_before) {
        slotOf.emplace(id, pending.size());
        pending.push_back(Pending{id, &before, nullptr, {}});
    }
    std::vector<const CSMS*> added;
    const StoreRecords records = m_store.Records();
    for (auto it = records.begin(); it != records.end(); ++it) {
        if (it.Id() > m_lastInFile) {
            added.push_back(&current.emplace_back(*it));
        } else if (const auto slot = slotOf.find(it.Id()); slot != slotOf.end()) {
            pending[slot->second].now = &current.emplace_back(*it);
        }
    }
    // Changed back to what the file holds: nothing to make again.
    std::unordered_map<size_t, std::vector<size_t>> byDigest;
    for (size_t i = 0; i < pending.size(); ++i) {
        if (!pending[i].now || !SameStoredFields(*pending[i].now, *pending[i].before)) {
            byDigest[Digest(*pending[i].before)].push_back(i);
        }
    }
    // Their records in order: each claimed by the first of ours (in store order) equal in
    // every stored field that has not found its record yet.
    Replayed out;
    for (const CSMS& r : onDisk) {
        out.records.push_back(Merged{r, true, r});
        if (byDigest.empty()) {
            continue;
        }
        const auto bucket = byDigest.find(Digest(r));
        if (bucket == byDigest.end()) {
            continue;
        }
        for (size_t i : bucket->second) {
            Pending& p = pending[i];
            if (!p.found && SameStoredFields(*p.before, r)) {
                p.found = true;
                p.claimed = std::prev(out.records.end());
                break;
            }
        }
    }
    // A change whose record they removed or changed is dropped: their word stands.
    for (const Pending& p : pending) {
        if (!p.found) {
            continue;
        }
        if (p.now) {
            p.claimed->record = *p.now;
        } else {
            out.removedThere.emplace(p.id, *p.before);
            out.records.erase(p.claimed);
        }
    }
    for (const CSMS* r : added) {
        out.records.push_back(Merged{*r, false, CSMS()});
    }
    return out;
}

std::list<CSMS> StoreJournal::Records(const Replayed& replayed) {
    std::list<CSMS> records;
    for (const Merged& m : replayed.records) {
        records.push_back(m.record);
    }
    return records;
}

void StoreJournal::Apply(Replayed replayed) {
    m_applying = true;
    m_store.SetRecords(Records(replayed));
    m_applying = false;
    // Their file still holds what we removed, and the file's versions of what we changed.
    m_before = std::move(replayed.removedThere);
    const StoreRecords stored = m_store.Records();
    m_lastInFile = stored.empty() ? m_lastInFile : stored.begin().Id() - 1;
    auto m = replayed.records.begin();
    for (auto s = stored.begin(); s != stored.end() && m != replayed.records.end(); ++s, ++m) {
        if (!m->inFile) {
            continue;
        }
        m_lastInFile = s.Id();
        if (!SameStoredFields(m->record, m->fileVersion)) {
            CSMS before = m->fileVersion;
            before.m_nId = s.Id();
            m_before.emplace(before.m_nId, before);
        }
    }
}
