// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/ConversationList.h"
#include "contacts/PartyNames.h"

#include <QAbstractListModel>
#include <QSet>
#include <QTimer>
#include <vector>

class MirrorRow;
class RecordMirror;

// The conversations of the window's mirror of the store, one row per other party, the one with
// the newest message first. It follows the mirror: a message that comes joins its conversation
// (which moves up) at once, a read mark changes its unread count; other changes (deletes,
// moves, records replaced) group the mirror anew once the burst of them is over. It never
// reads the store.
class ConversationListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        KeyRole = Qt::UserRole + 1, // the party key
        NumberRole,                 // the party as its newest message gives it
        LastTextRole,               // the first line of the newest message
        TimeRole,                   // its time, "dd/MM/yy hh:mm"
        UnreadRole,                 // int
        CountRole,                  // int
    };

    explicit ConversationListModel(RecordMirror& mirror, QObject* parent = nullptr);

    // The record as the grouping reads it; false when it is in no conversation.
    static bool MessageOf(const MirrorRow& row, ConversationList::Message& out);
    // The parties' keys of a record (none when it is in no conversation).
    static QStringList KeysOf(const MirrorRow& row);

    // Groups every record of the mirror anew; until the first fill the model follows nothing.
    void Fill();
    // The address book's names from now on.
    void SetNames(PartyNames names);
    QString NameOf(const QString& key) const { return m_names.Name(key); }

    const ConversationList& List() const { return m_list; }
    int RowOf(const QString& key) const;
    QString KeyAt(int row) const;
    // What a row shows as its title: the contact's name, else the number.
    QString TitleOf(const QString& key) const;
    // The messages of the conversation, oldest first.
    std::vector<RecordId> Messages(const QString& key) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    void OnRowsAdded(const std::vector<RecordId>& ids);
    void OnRowChanged(RecordId id, bool wasRead);
    // A change the model does not follow one by one: grouped anew soon, once.
    void FillSoon();
    // Puts the conversation at its place by its newest message (it is new, or it changed).
    void Place(int index);

    RecordMirror& m_mirror;
    ConversationList m_list;
    PartyNames m_names;
    std::vector<int> m_order;  // conversation indexes, newest first: the rows
    QSet<RecordId> m_readHere; // read in the mirror first; the store's echo changes nothing
    QTimer m_refill;
    bool m_filled = false;
};
