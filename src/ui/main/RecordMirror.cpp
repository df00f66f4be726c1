// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/RecordMirror.h"

#include <algorithm>

RecordMirror::RecordMirror(QObject* parent) : QObject(parent) {}

void RecordMirror::Load(const std::list<CSMS>& records) {
    std::vector<MirrorRow> rows;
    rows.reserve(records.size());
    for (const CSMS& r : records) {
        rows.push_back(MirrorRow::Of(r.m_nId, r));
    }
    // Ids grow from head to tail; a store that was never numbered keeps its order as it is.
    if (!std::is_sorted(rows.begin(), rows.end(),
                        [](const MirrorRow& a, const MirrorRow& b) { return a.id < b.id; })) {
        qWarning("record mirror: the store's ids are not in order");
    }
    m_rows = std::move(rows);
    m_gaps = 0;
    Q_EMIT reloaded();
}

int RecordMirror::Slot(RecordId id) const {
    const auto it = std::lower_bound(m_rows.begin(), m_rows.end(), id,
                                     [](const MirrorRow& row, RecordId k) { return row.id < k; });
    return it != m_rows.end() && it->id == id ? int(it - m_rows.begin()) : -1;
}

const MirrorRow* RecordMirror::Find(RecordId id) const {
    const int slot = Slot(id);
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
        ids.push_back(s.id);
    }
    if (!ids.empty()) {
        Q_EMIT rowsAdded(ids);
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
    Q_EMIT rowsRemoving(present);
    for (int slot : slots) {
        MirrorRow& row = m_rows[slot];
        row = MirrorRow::Of(row.id, CSMS()); // the texts are let go now
        row.gone = true;
    }
    m_gaps += int(slots.size());
    if (m_gaps > 64 && m_gaps * 2 > int(m_rows.size())) {
        CloseGaps();
    }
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
    const bool wasRead = m_rows[slot].read != 0;
    m_rows[slot] = MirrorRow::Of(now.id, now.record);
    Q_EMIT rowChanged(now.id, wasRead);
}

void RecordMirror::MarkRead(RecordId id) {
    const int slot = Slot(id);
    if (slot < 0 || m_rows[slot].gone || m_rows[slot].read) {
        return;
    }
    m_rows[slot].read = 1;
    Q_EMIT rowChanged(id, false);
}
