// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CSMS.h"
#include "link/operations/DeliveryLog.h"
#include "main/RowFilter.h"

#include <QAbstractTableModel>
#include <QString>
#include <vector>

class MirrorRow;
class RecordMirror;

// The rows of the SMS list: the records of one folder from the window's mirror of the store,
// newest first as filled, then sorted by the sort key. A row is the id of its record, so that
// a command acts on exactly that record; its values are the mirror's. The model follows the
// mirror (which follows the store's events), so it stays right while the phone worker changes
// the store, and a refill never reads the store.
class SmsListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SmsListModel(RecordMirror& mirror, QObject* parent = nullptr);

    struct Query {
        QString folder;
        bool unreadOnly = false; // only applies to Inbox and Sent
        int field = 1;           // 0 name, 1 text, 2 number
        QString search;          // empty: no search
    };

    // Fills the rows from the mirror, newest first, then sorts them.
    void Fill(const Query& query);
    void Clear();
    const Query& CurrentQuery() const { return m_query; }
    // Shows only the rows the filter takes, in their order; a filter that narrows the one
    // before looks only at the rows that one kept. The counts stay the folder's.
    void SetFilter(const RowFilter& filter);
    const RowFilter& Filter() const { return m_filter; }
    // The rows of the folder, filtered or not ("ItemCount of UnfilteredCount" are shown).
    int UnfilteredCount() const { return static_cast<int>(Listed().size()); }
    // The rows of these records, ascending (records not shown left out).
    std::vector<int> RowsOf(const std::vector<RecordId>& ids) const;

    void SetSortKey(int key);
    int SortKey() const { return m_sortKey; }
    // What the delivery log knows of the Sent records (DeliveryLog::ByRecord): their rows
    // carry a mark and a tool tip line for it.
    void SetDelivery(QHash<QString, QVector<DeliveryLog::Part>> byRecord);
    void SetTextLimit(int limit);
    int TextLimit() const { return m_textLimit; }

    const MirrorRow& Row(int row) const;
    // The record of a row as a value, with its id.
    CSMS Item(int row) const;
    RecordId IdAt(int row) const { return m_ids[row]; }
    int ItemCount() const { return static_cast<int>(m_ids.size()); }
    int RowOf(RecordId id) const;
    // Unread rows of the folder, filtered or not.
    int UnreadCount() const { return m_unread; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    // Total or New may have changed.
    void countsChanged();

private:
    void OnRowsAdded(const std::vector<RecordId>& ids);
    void OnRowsRemoving(const std::vector<RecordId>& ids);
    void OnRowChanged(RecordId id, bool wasRead);
    void OnReadChanged(const std::vector<RecordId>& ids);
    // Whether a row belongs to the folder's rows (before the filter).
    bool Takes(const MirrorRow& row) const;
    const MirrorRow& RowById(RecordId id) const;
    void SortIds(std::vector<RecordId>& ids) const;
    // Sorts the rows again; the selection and the current row follow their records.
    void Resort();
    // Where a new row goes among ids: its sorted place, or the top (newest first) without a key.
    int InsertionRow(const std::vector<RecordId>& ids, const MirrorRow& row) const;
    void InsertRow(const MirrorRow& row);
    void RemoveRowAt(int row);
    // The ids of these rows that the filter takes, in their order.
    std::vector<RecordId> Filtered(const std::vector<RecordId>& ids) const;
    bool Filtering() const { return !m_filter.IsEmpty(); }
    // The folder's rows before the filter: the rows shown when there is none.
    const std::vector<RecordId>& Listed() const { return Filtering() ? m_unfiltered : m_ids; }

    RecordMirror& m_mirror;
    std::vector<RecordId> m_ids;        // the rows shown
    std::vector<RecordId> m_unfiltered; // while filtering: the folder's rows, in order
    RowFilter m_filter;
    Query m_query;
    int m_sortKey = 0;
    int m_textLimit = -1;
    int m_unread = 0;
    QHash<QString, QVector<DeliveryLog::Part>> m_delivery;
};
