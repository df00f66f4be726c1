// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CSMS.h"
#include "app/StoreRecords.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <list>
#include <vector>

// The messages grouped by the other party (PartyKey): the sender of an Inbox record, each
// recipient of a Sent, Outbox or Drafts record. Status reports and records of any other folder
// belong to no conversation. The window and the command line group the same way through this.
class ConversationList {
public:
    // One record as the grouping reads it; the texts are shared, not copied.
    struct Message {
        RecordId id = 0;
        quint64 stamp = 0; // YYMMDDhhmmss; 0 when its time is not six two-digit fields
        bool read = false;
        bool received = false; // Inbox; otherwise one the user wrote
        QString from;          // received: the sender's name and number
        QString fromNumber;
        QString toNumber; // written: the recipients, ";" between them
        QString toName;
    };

    struct Conversation {
        QString key;       // PartyKey of the other party
        QString address;   // the party as its newest message gives it: the number, else the name
        int count = 0;     // messages
        int unread = 0;    // messages not read
        RecordId last = 0; // the newest message (by time, then by store order)
        quint64 lastStamp = 0;
        std::vector<RecordId> ids; // every message, in the order they were added
    };

    // The record as the grouping reads it; false when it belongs to no conversation (a folder
    // other than the four, a status report).
    static bool MessageOf(const CSMS& record, Message& out);
    // YYMMDDhhmmss of a record whose six time fields are two digits each, else 0.
    static quint64 StampOf(const CSMS& record);
    // Whether an Inbox record is a status report rather than a message (a report stored by a
    // retrieval may carry the service centre's number as its sender).
    static bool IsStatusReport(const QString& text);
    // The other parties of a message, each address once: the sender (number, else name), or
    // each recipient (number, else the name in its place).
    static QStringList PartiesOf(const Message& message);

    // Every conversation of the records, in store order.
    static ConversationList Of(const std::list<CSMS>& records);
    static ConversationList Of(const StoreRecords& records);

    // Adds a message to the conversation of each of its parties (a new one when needed), as the
    // newest of the store. Gives the indexes of the conversations it joined.
    std::vector<int> Add(const Message& message);
    // A message of these parties was read (or unread again): their unread counts follow.
    std::vector<int> SetRead(const Message& message, bool read);
    void Clear();

    int Count() const { return int(m_conversations.size()); }
    const Conversation& At(int index) const { return m_conversations[size_t(index)]; }
    // The conversation of that party key, or -1.
    int IndexOf(const QString& key) const { return m_byKey.value(key, -1); }
    // The indexes of every conversation, the one with the newest last message first.
    std::vector<int> NewestFirst() const;
    // Whether a's last message is newer than b's.
    bool Newer(int a, int b) const;
    // The messages of a conversation in time order (of one time, in store order); stampOf
    // gives a message's stamp.
    std::vector<RecordId> InTimeOrder(int index,
                                      const std::function<quint64(RecordId)>& stampOf) const;

private:
    std::vector<Conversation> m_conversations;
    QHash<QString, int> m_byKey;
};
