// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/RecordMirror.h"

#include <algorithm>

namespace {

// Equal in every value the window shows or gives back as a record.
bool SameValues(const MirrorRow& a, const MirrorRow& b) {
    // Neither id nor gone is compared: Change calls this for two rows of one id, after checking
    // that the kept one is not gone.
    if (a.linkRef != b.linkRef || a.linkSeq != b.linkSeq || a.read != b.read ||
        a.linked != b.linked || a.flash != b.flash || a.box != b.box ||
        a.HasPlainTime() != b.HasPlainTime() || a.Stamp() != b.Stamp() || a.from != b.from ||
        a.fromNumber != b.fromNumber || a.toNumber != b.toNumber || a.toName != b.toName ||
        a.text != b.text || a.FolderName() != b.FolderName()) {
        return false;
    }
    // Both rows agree on HasPlainTime by now. With plain times the equal stamps suffice; otherwise
    // the six fields decide.
    for (int i = 0; !a.HasPlainTime() && i < 6; ++i) {
        if (a.TimeField(i) != b.TimeField(i)) {
            return false;
        }
    }
    return true;
}

} // namespace

RecordMirror::RecordMirror(QObject* parent) : QObject(parent) {}

void RecordMirror::CountUnread(const MirrorRow& row, int sign) {
    // Gone rows count nowhere, so a row must be counted out before it is marked gone, and before
    // its read mark or box changes.
    if (!row.read && !row.gone) {
        m_unread[size_t(row.box)] += sign;
    }
}

void RecordMirror::Load(const std::list<CSMS>& records) {
    LoadFrom(records);
}

void RecordMirror::Load(const StoreRecords& records) {
    LoadFrom(records);
}

template <typename Records> void RecordMirror::LoadFrom(const Records& records) {
    std::vector<MirrorRow> rows;
    rows.reserve(records.size());
    for (const CSMS& r : records) {
        rows.push_back(MirrorRow::Of(r.m_nId, r));
    }
    // Ids grow from head to tail; a store that was never numbered keeps its order as it is.
    if (!std::is_sorted(rows.begin(), rows.end(),
                        [](const MirrorRow& a, const MirrorRow& b) { return a.id < b.id; })) {
        // Only logged; the rows are still taken in the order given. Slot's binary search counts on
        // ascending ids.
        qWarning("record mirror: the store's ids are not in order");
    }
    m_rows = std::move(rows);
    m_gaps = 0;
    m_unread = {};
    for (const MirrorRow& row : m_rows) {
        CountUnread(row, 1);
    }
    Q_EMIT reloaded();
    Q_EMIT unreadChanged();
}

int RecordMirror::Slot(RecordId id) const {
    // The store numbers its records one after another and a removed row stays as a gap: most
    // often a row's slot is how far its id is from the first.
    if (!m_rows.empty() && id >= m_rows.front().id) {
        // With a first id of 100, id 105 is tried at slot 5. The check above keeps the subtraction
        // from going below zero.
        const size_t guess = id - m_rows.front().id;
        if (guess < m_rows.size() && m_rows[guess].id == id) {
            return int(guess);
        }
    }
    // Needed once gaps were closed or ids skip: among 100, 103, 107 the guess for 107 is 7, past
    // the end, and the search finds slot 2. A gone row is found too, so callers test gone.
    const auto it = std::lower_bound(m_rows.begin(), m_rows.end(), id,
                                     [](const MirrorRow& row, RecordId k) { return row.id < k; });
    return it != m_rows.end() && it->id == id ? int(it - m_rows.begin()) : -1;
}

const MirrorRow* RecordMirror::Find(RecordId id) const {
    const int slot = Slot(id);
    // The pointer leads into m_rows and holds only until rows are loaded, added or closed up.
    return slot >= 0 && !m_rows[slot].gone ? &m_rows[slot] : nullptr;
}

void RecordMirror::Add(const std::vector<StoredRecord>& added) {
    std::vector<RecordId> ids;
    ids.reserve(added.size());
    for (const StoredRecord& s : added) {
        // New records go to the store's tail with ids above every other.
        if (s.id == 0 || (!m_rows.empty() && s.id <= m_rows.back().id)) {
            continue;
        }
        m_rows.push_back(MirrorRow::Of(s.id, s.record));
        CountUnread(m_rows.back(), 1);
        ids.push_back(s.id);
    }
    if (!ids.empty()) {
        Q_EMIT rowsAdded(ids);
        Q_EMIT unreadChanged();
    }
}

void RecordMirror::Remove(const std::vector<RecordId>& ids) {
    std::vector<int> slots;
    std::vector<RecordId> present;
    slots.reserve(ids.size());
    present.reserve(ids.size());
    for (RecordId id : ids) {
        const int slot = Slot(id);
        if (slot >= 0 && !m_rows[slot].gone) {
            slots.push_back(slot);
            present.push_back(id);
        }
    }
    if (present.empty()) {
        return;
    }
    // Must come before the loop below empties the rows, as listeners still look them up by id.
    Q_EMIT rowsRemoving(present);
    for (int slot : slots) {
        MirrorRow& row = m_rows[slot];
        CountUnread(row, -1);
        row = MirrorRow::Of(row.id, CSMS()); // the texts are let go now
        row.gone = true;
    }
    m_gaps += int(slots.size());
    // Gaps are closed rarely, since that moves many rows: 65 gaps among 129 slots are closed (130
    // > 129), among 130 slots they stay.
    if (m_gaps > 64 && m_gaps * 2 > int(m_rows.size())) {
        CloseGaps();
    }
    Q_EMIT unreadChanged();
}

void RecordMirror::CloseGaps() {
    m_rows.erase(
        std::remove_if(m_rows.begin(), m_rows.end(), [](const MirrorRow& row) { return row.gone; }),
        m_rows.end());
    m_gaps = 0;
}

void RecordMirror::Change(const StoredRecord& now) {
    const int slot = Slot(now.id);
    if (slot < 0 || m_rows[slot].gone) {
        return;
    }
    MirrorRow row = MirrorRow::Of(now.id, now.record);
    // The store telling of a change the window made here already (a read mark) changes nothing.
    if (SameValues(row, m_rows[slot])) {
        return;
    }
    const bool wasRead = m_rows[slot].read != 0;
    // Out with the old values, in with the new: an unread record that moves lowers one folder's
    // count and raises the other's.
    CountUnread(m_rows[slot], -1);
    m_rows[slot] = std::move(row);
    CountUnread(m_rows[slot], 1);
    Q_EMIT rowChanged(now.id, wasRead);
    Q_EMIT unreadChanged();
}

void RecordMirror::MarkRead(RecordId id) {
    const int slot = Slot(id);
    if (slot < 0 || m_rows[slot].gone || m_rows[slot].read) {
        return;
    }
    CountUnread(m_rows[slot], -1);
    m_rows[slot].read = 1;
    Q_EMIT rowChanged(id, false);
    Q_EMIT unreadChanged();
}

void RecordMirror::SetRead(const std::vector<RecordId>& ids, bool read) {
    std::vector<RecordId> flipped;
    for (RecordId id : ids) {
        const int slot = Slot(id);
        // Leaves only real flips, so listeners may take the old mark to be the opposite of the
        // new. An id given twice flips once.
        if (slot < 0 || m_rows[slot].gone || (m_rows[slot].read != 0) == read) {
            continue;
        }
        CountUnread(m_rows[slot], -1);
        m_rows[slot].read = read ? 1 : 0;
        CountUnread(m_rows[slot], 1);
        flipped.push_back(id);
    }
    if (!flipped.empty()) {
        Q_EMIT readChanged(flipped);
        Q_EMIT unreadChanged();
    }
}
