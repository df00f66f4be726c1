// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiFixture.h"

#include "app/StoreObserver.h"
#include "main/RecordMirror.h"
#include "main/SmsListModel.h"

#include <QSignalSpy>

namespace {

StoredRecord Stored(RecordId id, const CSMS& r) {
    StoredRecord s;
    s.id = id;
    s.record = r;
    s.record.m_nId = id;
    return s;
}

QStringList Rows(const SmsListModel& m) {
    QStringList rows;
    for (int i = 0; i < m.ItemCount(); ++i) {
        rows << m.Row(i).text;
    }
    return rows;
}

std::list<CSMS> Numbered(const std::vector<CSMS>& records) {
    std::list<CSMS> out;
    RecordId id = 0;
    for (CSMS r : records) {
        r.m_nId = ++id;
        out.push_back(r);
    }
    return out;
}

// The list follows the mirror of the store: each row of the table is an event after a fill of
// the Inbox (newest first) with [c, b, a], c unread; a draft d (id 4) waits elsewhere.
TEST(SmsListModelEvents, FollowsTheMirrorWithoutAFullRefill) {
    const struct {
        const char* name;
        bool unreadOnly;
        std::function<void(RecordMirror&)> event;
        QStringList rows;
        int unread;
    } cases[] = {
        {"AddedToTheFolderGoesToItsSortedPlace",
         false,
         [](RecordMirror& m) { m.Add({Stored(5, UiSms("Inbox", "Eve", "e", "20", "12", 0))}); },
         {"c", "e", "b", "a"},
         2},
        {"AddedElsewhereIsNotListed",
         false,
         [](RecordMirror& m) { m.Add({Stored(5, UiSms("Sent", "", "s"))}); },
         {"c", "b", "a"},
         1},
        {"RemovedGoes", false, [](RecordMirror& m) { m.Remove({2}); }, {"c", "a"}, 1},
        {"UnreadRemovedLowersNew", false, [](RecordMirror& m) { m.Remove({3}); }, {"b", "a"}, 0},
        {"ReadStaysListedEvenUnderTheUnreadFilter",
         true,
         [](RecordMirror& m) { m.Change(Stored(3, UiSms("Inbox", "Cy", "c", "21", "10", 1))); },
         {"c"},
         0},
        {"ReadInTheWindowBeforeTheStoreKnows",
         false,
         [](RecordMirror& m) { m.MarkRead(3); },
         {"c", "b", "a"},
         0},
        {"MovedToAnotherFolderLeaves",
         false,
         [](RecordMirror& m) { m.Change(Stored(1, UiSms("Drafts", "", "a", "19"))); },
         {"c", "b"},
         1},
        {"MovedIntoTheFolderArrives",
         false,
         [](RecordMirror& m) { m.Change(Stored(4, UiSms("Inbox", "Dee", "d", "22", "10", 0))); },
         {"d", "c", "b", "a"},
         2},
    };
    for (const auto& c : cases) {
        RecordMirror mirror;
        mirror.Load(Numbered(
            {UiSms("Inbox", "Ann", "a", "19", "10", 1), UiSms("Inbox", "Bob", "b", "20", "10", 1),
             UiSms("Inbox", "Cy", "c", "21", "10", 0), UiSms("Drafts", "", "d", "18", "10", 1)}));
        SmsListModel model(mirror);
        model.SetSortKey(1);
        SmsListModel::Query q;
        q.folder = QStringLiteral("Inbox");
        q.unreadOnly = c.unreadOnly;
        model.Fill(q);
        c.event(mirror);
        EXPECT_EQ(Rows(model), c.rows) << c.name;
        EXPECT_EQ(model.UnreadCount(), c.unread) << c.name;
    }
}

// Rows that go together go in one pass: a few runs of rows as removals, most of the list as
// one reset; the rows left keep their order and the counters stay right.
TEST(SmsListModelEvents, RemovesASetOfRowsAtOnce) {
    std::vector<CSMS> records;
    for (int i = 0; i < 200; ++i) {
        records.push_back(UiSms("Inbox", "Ann", QString::number(i), "21", "10", i % 2));
    }
    const struct {
        const char* name;
        std::function<bool(int)> goes; // by index in the store
        bool reset;
    } cases[] = {
        {"OneRunOfTen", [](int i) { return i >= 100 && i < 110; }, false},
        {"MostRowsGo", [](int i) { return i % 4 != 0; }, true},
        {"ManyScatteredRuns", [](int i) { return i % 5 == 0; }, true},
    };
    for (const auto& c : cases) {
        RecordMirror mirror;
        mirror.Load(Numbered(records));
        SmsListModel model(mirror);
        SmsListModel::Query q;
        q.folder = QStringLiteral("Inbox");
        model.Fill(q);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);
        std::vector<RecordId> ids;
        QStringList left;
        int unread = 0;
        for (int i = 199; i >= 0; --i) {
            if (!c.goes(i)) {
                left << QString::number(i);
                unread += i % 2 == 0;
            }
        }
        for (int i = 0; i < 200; ++i) {
            if (c.goes(i)) {
                ids.push_back(RecordId(i + 1));
            }
        }
        mirror.Remove(ids);
        EXPECT_EQ(Rows(model), left) << c.name;
        EXPECT_EQ(model.UnreadCount(), unread) << c.name;
        EXPECT_EQ(resets.size(), c.reset ? 1 : 0) << c.name;
        EXPECT_EQ(removals.isEmpty(), c.reset) << c.name;
        EXPECT_EQ(mirror.Count(), int(200 - ids.size())) << c.name;
    }
}

} // namespace
