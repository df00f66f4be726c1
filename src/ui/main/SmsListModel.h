#pragma once

#include "app/CSMS.h"

#include <QAbstractTableModel>
#include <QString>
#include <QVector>
#include <list>
#include <vector>

struct StoredRecord;

// The rows of the SMS list: working copies of the records of one folder, newest first as
// filled, then sorted by the sort key. Each copy keeps the id of its stored record, so that a
// command acts on exactly that record. The model follows the store's events (values, never
// pointers into the store), so it stays right while the phone worker changes the store.
class SmsListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SmsListModel(QObject* parent = nullptr);

    struct Query {
        QString folder;
        bool unreadOnly = false; // only applies to Inbox and Sent
        int field = 1;           // 0 name, 1 text, 2 number
        QString search;          // empty: no search
    };

    // Fills the rows from the store's records, walking from the tail (newest) to the head.
    void Fill(const std::list<CSMS>& records, const Query& query);
    void Clear();
    const Query& CurrentQuery() const { return m_query; }

    void SetSortKey(int key);
    int SortKey() const { return m_sortKey; }
    void SetTextLimit(int limit);
    int TextLimit() const { return m_textLimit; }

    const CSMS& Item(int row) const { return m_items[row]; }
    int ItemCount() const { return m_items.size(); }
    int RowOf(RecordId id) const;
    int UnreadCount() const;
    // The working copy was read (the store is told by the caller).
    void MarkItemRead(int row);

    // The store's events, delivered on the interface thread.
    void OnRecordsAdded(const std::vector<StoredRecord>& added);
    void OnRecordsRemoved(const std::vector<RecordId>& ids);
    void OnRecordChanged(const StoredRecord& now);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    // Total or New may have changed.
    void countsChanged();

private:
    bool Takes(const CSMS& record) const;
    void SortItems();
    // Where a new copy goes: its sorted place, or the top (newest first) without a key.
    int InsertionRow(const CSMS& record) const;
    void InsertItem(const CSMS& record);

    QVector<CSMS> m_items;
    Query m_query;
    int m_sortKey = 0;
    int m_textLimit = -1;
};
