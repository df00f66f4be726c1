// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/StoreObserver.h"
#include "app/StoreRecords.h"
#include "main/MirrorRow.h"

#include <QObject>
#include <array>
#include <list>
#include <vector>

// The window's own copy of the store's records, in the store's order, following the store's
// events (delivered on the interface thread after each change, in order). What the window
// lists, sorts and searches comes from here, so that nothing on the interface thread reads
// the store while the phone worker changes it. Listeners are told before rows go, and after
// rows came or changed.
class RecordMirror : public QObject {
    Q_OBJECT
public:
    explicit RecordMirror(QObject* parent = nullptr);

    // Every record anew (read while the store is free: after loading it, after an operation).
    void Load(const std::list<CSMS>& records);
    void Load(const StoreRecords& records);
    void Add(const std::vector<StoredRecord>& added);
    void Remove(const std::vector<RecordId>& ids);
    void Change(const StoredRecord& now);
    // The window showed the message: it is read here at once, whenever the store is told.
    void MarkRead(RecordId id);
    // Read marks the user set on several messages at once, here at once.
    void SetRead(const std::vector<RecordId>& ids, bool read);
    // Unread records of a folder.
    int UnreadIn(MirrorRow::Box box) const { return m_unread[size_t(box)]; }

    const MirrorRow* Find(RecordId id) const;
    int Count() const { return static_cast<int>(m_rows.size()) - m_gaps; }
    // Calls visit(row) for every row, newest (the store's tail) first.
    template <typename Visit> void ForEachNewestFirst(Visit visit) const {
        for (auto it = m_rows.rbegin(); it != m_rows.rend(); ++it) {
            if (!it->gone) {
                visit(*it);
            }
        }
    }

Q_SIGNALS:
    void rowsAdded(const std::vector<RecordId>& ids);
    // The rows are still there while this is told; ids in store order.
    void rowsRemoving(const std::vector<RecordId>& ids);
    void rowChanged(RecordId id, bool wasRead);
    // These rows' read marks flipped, nothing else of them changed.
    void readChanged(const std::vector<RecordId>& ids);
    void reloaded();
    // After any change of UnreadIn.
    void unreadChanged();

private:
    template <typename Records> void LoadFrom(const Records& records);
    // The slot of id (a removed row stays as a gap, keeping its id, until gaps are many).
    int Slot(RecordId id) const;
    void CloseGaps();
    // Counts the row in (+1) or out (-1) of its folder's unread records.
    void CountUnread(const MirrorRow& row, int sign);

    std::vector<MirrorRow> m_rows; // ascending ids: the store's order
    int m_gaps = 0;
    std::array<int, 5> m_unread{}; // by MirrorRow::Box
};
