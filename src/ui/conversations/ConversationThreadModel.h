// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/operations/DeliveryLog.h"
#include "link/operations/DeliveryState.h"

#include <QAbstractListModel>
#include <QHash>
#include <QSet>
#include <vector>

class MirrorRow;
class RecordMirror;

// The messages of one conversation in time order, from the window's mirror of the store, with a
// row naming the day before the first message of each day. A long conversation opens with its
// newest messages; the earlier ones come a batch at a time (ShowEarlier), as the user scrolls
// up. It follows the mirror: a message of the party that comes is shown at once.
class ConversationThreadModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum class Mark { None, Sent, Pending, Delivered, Failed, Queued, Draft };
    enum Role {
        SeparatorRole = Qt::UserRole + 1, // bool: a day's row
        ReceivedRole,                     // bool
        TimeRole,                         // "hh:mm"
        MarkRole,                         // int(Mark)
        StateRole,                        // the mark in words, "" for a received message
        IdRole,                           // RecordId
    };

    explicit ConversationThreadModel(RecordMirror& mirror, QObject* parent = nullptr);

    // How many of the newest messages a conversation opens with, and each batch more.
    static constexpr int kBatch = 400;

    // Shows the conversation of key with these messages (oldest first); an empty key shows none.
    void Open(const QString& key, const std::vector<RecordId>& ids);
    QString Key() const { return m_key; }
    // Messages before the first one shown.
    int EarlierCount() const { return int(m_first); }
    // Shows up to count earlier messages above the others.
    void ShowEarlier(int count);
    // What the delivery log knows (DeliveryLog::ByRecord).
    void SetDelivery(QHash<QString, QVector<DeliveryLog::Part>> byRecord);
    // Every message of the conversation, oldest first, shown or not yet.
    std::vector<RecordId> Ids() const;
    // The row of a message shown, or -1.
    int RowOf(RecordId id) const;
    // What the state of a message this conversation's party has.
    DeliveryState StateOf(const MirrorRow& row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // A message "edits" into its read-only text for selecting; a day's row is no item to pick.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

Q_SIGNALS:
    // Messages of the party came and are shown.
    void messagesArrived(const std::vector<RecordId>& ids);

private:
    struct Item {
        RecordId id = 0;   // 0: the day's row
        quint64 stamp = 0; // of the message, or of the day's first one
    };
    void OnRowsAdded(const std::vector<RecordId>& ids);
    void OnRowsRemoving(const std::vector<RecordId>& ids);
    void OnRowChanged(RecordId id);
    using Message = std::pair<quint64, RecordId>; // stamp, id: their order is time order
    bool Belongs(const MirrorRow& row) const;
    // Shows these messages anew, as many of the newest as were shown before and shown more.
    void Rebuild(std::vector<RecordId> ids, int shownMore);
    // The rows of m_all from first on.
    std::vector<Item> ItemsFrom(size_t first, size_t end) const;
    Mark MarkOf(const MirrorRow& row, DeliveryState* state) const;
    QString DayText(quint64 stamp) const;

    RecordMirror& m_mirror;
    QString m_key;
    std::vector<Message> m_all; // the conversation, oldest first
    size_t m_first = 0;         // of m_all, the first shown
    std::vector<Item> m_items;  // the rows: (stamp, id) ascending, a day's row first with id 0
    QSet<RecordId> m_ids;       // of m_all
    QHash<QString, QVector<DeliveryLog::Part>> m_delivery;
};
