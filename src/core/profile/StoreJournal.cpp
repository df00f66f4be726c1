// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoreJournal.h"

#include <QHash>

#include <deque>
#include <unordered_map>

void StoreJournal::Snapshot(const std::list<CSMS>& records) {
    m_base.clear();
    for (const CSMS& r : records) {
        m_base.emplace(r.m_nId, r);
    }
}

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

// Every stored field in one text, to find a record's equal without comparing against each.
QString FieldsKey(const CSMS& r) {
    const QChar sep(0x1F);
    return r.m_strYear + sep + r.m_strMonth + sep + r.m_strDay + sep + r.m_strHour + sep +
           r.m_strMinute + sep + r.m_strSecond + sep + r.m_strFrom + sep + r.m_strFromNumber + sep +
           r.m_strToNumber + sep + r.m_strToName + sep + r.m_strFolder + sep +
           QString::number(r.m_nLinkRef) + sep + QString::number(r.m_bLinked) + sep +
           QString::number(r.m_bFlash) + sep + QString::number(r.m_nLinkSeq) + sep +
           QString::number(r.m_bRead) + sep + r.m_strText;
}

} // namespace

std::list<StoreJournal::Merged> StoreJournal::Replay(const std::list<CSMS>& current,
                                                     const std::list<CSMS>& onDisk) const {
    std::unordered_map<RecordId, const CSMS*> now;
    for (const CSMS& r : current) {
        now.emplace(r.m_nId, &r);
    }
    std::list<Merged> merged;
    // The file's records by their fields; equal records are claimed first come, first served.
    QHash<QString, std::deque<std::list<Merged>::iterator>> byFields;
    for (const CSMS& r : onDisk) {
        merged.push_back(Merged{r, true, r});
        byFields[FieldsKey(r)].push_back(std::prev(merged.end()));
    }
    // Changes and removals of records that were in the file.
    for (const auto& [id, before] : m_base) {
        const auto found = now.find(id);
        const bool removed = found == now.end();
        if (!removed && SameStoredFields(*found->second, before)) {
            continue;
        }
        auto candidates = byFields.find(FieldsKey(before));
        if (candidates == byFields.end() || candidates->empty()) {
            continue; // the other program removed or changed it: its word stands
        }
        const auto it = candidates->front();
        candidates->pop_front();
        if (removed) {
            merged.erase(it);
        } else {
            it->record = *found->second;
        }
    }
    // Records added here since the snapshot, in the order they were added.
    for (const CSMS& r : current) {
        if (m_base.find(r.m_nId) == m_base.end()) {
            merged.push_back(Merged{r, false, CSMS()});
        }
    }
    return merged;
}

std::list<CSMS> StoreJournal::Records(const std::list<Merged>& merged) {
    std::list<CSMS> records;
    for (const Merged& m : merged) {
        records.push_back(m.record);
    }
    return records;
}

void StoreJournal::Snapshot(const std::list<CSMS>& stored, const std::list<Merged>& merged) {
    m_base.clear();
    auto m = merged.begin();
    for (auto s = stored.begin(); s != stored.end() && m != merged.end(); ++s, ++m) {
        if (m->inFile) {
            CSMS base = m->fileVersion;
            base.m_nId = s->m_nId;
            m_base.emplace(base.m_nId, base);
        }
    }
}
