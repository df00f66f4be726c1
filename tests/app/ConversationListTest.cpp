// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ConversationList.h"
#include "RecordBuilder.h"

#include <gtest/gtest.h>

namespace {

CSMS Received(const QString& number, const QString& text, const char* hh = "10",
              bool read = false) {
    CSMS r = RecordBuilder(number, text).Time(hh, "00", "00");
    r.m_strFromNumber = number;
    r.m_bRead = read ? 1 : 0;
    return r;
}

CSMS Written(const QString& folder, const QString& numbers, const QString& text,
             const char* hh = "10") {
    CSMS r = RecordBuilder(QString(), text, folder).Time(hh, "00", "00").To(numbers);
    r.m_bRead = 1;
    return r;
}

// The records with ids as the store gives them: ascending in store order.
std::list<CSMS> Numbered(std::list<CSMS> records) {
    RecordId id = 0;
    for (CSMS& r : records) {
        r.m_nId = ++id;
    }
    return records;
}

const ConversationList::Conversation* Find(const ConversationList& list, const QString& key) {
    const int i = list.IndexOf(key);
    return i < 0 ? nullptr : &list.At(i);
}

} // namespace

TEST(ConversationList, GroupsEachMessageUnderItsOtherPartiesAndLeavesReportsOut) {
    CSMS report = Received(QString(), "SMS STATUS REPORT. Recipient:6281234567890. DateTime:x");
    report.m_strFromNumber = QStringLiteral("+6281100000"); // a retrieval names the centre
    CSMS sender = Received(QString(), "promo");
    sender.m_strFrom = QStringLiteral("Telkomsel"); // an alphanumeric sender has no number
    const ConversationList list = ConversationList::Of(Numbered({
        Received("+6281234567890", "hi"),                                // 1
        Written(Folder::Sent(), "081234567890", "hello"),                // 2
        Written(Folder::Outbox(), "0812-3456-7890;4911", "all"),         // 3: two parties
        Written(Folder::Drafts(), "62 812 3456 7890", "later"),          // 4
        report,                                                          // 5
        Written(QStringLiteral("Trash"), "081234567890", "old"),         // 6
        sender,                                                          // 7
        Written(Folder::Sent(), "081234567890;+6281234567890", "twice"), // 8: one party
    }));
    ASSERT_EQ(list.Count(), 3);
    const auto* person = Find(list, "234567890");
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(person->ids, (std::vector<RecordId>{1, 2, 3, 4, 8}));
    EXPECT_EQ(person->count, 5);
    EXPECT_EQ(person->unread, 1);
    const auto* shortNumber = Find(list, "4911");
    ASSERT_NE(shortNumber, nullptr);
    EXPECT_EQ(shortNumber->ids, (std::vector<RecordId>{3}));
    const auto* named = Find(list, "Telkomsel");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->address, "Telkomsel");
    EXPECT_EQ(Find(list, "telkomsel"), nullptr); // a sender's name compares whole
}

TEST(ConversationList, NewestFirstByTheTimeOfTheLastMessageThenByStoreOrder) {
    // Store order is arrival order, not time order: a message stored late may be old.
    ConversationList list = ConversationList::Of(Numbered({
        Received("+4911", "a", "09"),
        Received("+4922", "b", "11"),
        Received("+4933", "c", "11"),
        Received("+4911", "old one stored last", "08"),
    }));
    std::vector<QString> order;
    for (int i : list.NewestFirst()) {
        order.push_back(list.At(i).key);
    }
    EXPECT_EQ(order, (std::vector<QString>{"4933", "4922", "4911"}));
    const auto* first = Find(list, "4911");
    EXPECT_EQ(first->last, 1u);
    EXPECT_EQ(first->count, 2);

    // A message added later of the same time as the newest is the newer one.
    ConversationList::Message m;
    ASSERT_TRUE(ConversationList::MessageOf(Received("+4922", "d", "11"), m));
    m.id = 5;
    const std::vector<int> joined = list.Add(m);
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(list.At(joined[0]).last, 5u);
    EXPECT_EQ(list.At(list.NewestFirst().front()).key, "4922");
}

TEST(ConversationList, UnreadCountsFollowReadMarks) {
    ConversationList list = ConversationList::Of(Numbered({
        Received("+4911", "a", "09"),
        Received("+4911", "b", "10", true),
        Written(Folder::Sent(), "+4911;+4922", "c"),
    }));
    EXPECT_EQ(Find(list, "4911")->unread, 1);
    ConversationList::Message m;
    ASSERT_TRUE(ConversationList::MessageOf(Received("+4911", "a", "09"), m));
    list.SetRead(m, true);
    EXPECT_EQ(Find(list, "4911")->unread, 0);
    list.SetRead(m, true); // told twice: never below none
    EXPECT_EQ(Find(list, "4911")->unread, 0);
    EXPECT_EQ(Find(list, "4922")->unread, 0);
}

TEST(ConversationList, MessagesInTimeOrderWithTiesInStoreOrder) {
    std::list<CSMS> records = Numbered({
        Received("+4911", "third", "12"),
        Received("+4911", "first", "08"),
        Written(Folder::Sent(), "+4911", "second a", "10"),
        Written(Folder::Sent(), "+4911", "second b", "10"),
    });
    CSMS odd = Received("+4911", "no plain time");
    odd.m_strHour = QStringLiteral("7"); // not two digits: it goes first
    odd.m_nId = 5;
    records.push_back(odd);
    const ConversationList list = ConversationList::Of(records);
    const auto stamps = [&records](RecordId id) {
        for (const CSMS& r : records) {
            if (r.m_nId == id) {
                return ConversationList::StampOf(r);
            }
        }
        return quint64(0);
    };
    EXPECT_EQ(list.InTimeOrder(list.IndexOf("4911"), stamps),
              (std::vector<RecordId>{5, 2, 3, 4, 1}));
    EXPECT_EQ(ConversationList::StampOf(records.front()), 261222120000u);
}
