// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiFixture.h"

#include "app/StoreObserver.h"
#include "main/RecordMirror.h"
#include "main/SmsListModel.h"

#include <QSignalSpy>

namespace {

// Checks that a list model keeps itself right while the record mirror beneath it changes. Each
// case loads a mirror, builds a model on it, fills the model once and then changes only the
// mirror; rows and counters are read back with no second fill. Records are named by id: a loaded
// record gets its position counted from 1, and later arrivals are wrapped with an id the case
// picks. The tests cover single events, removal of many rows at once, and events under a text
// filter.
StoredRecord Stored(RecordId id, const CSMS& r) {
    StoredRecord s;
    s.id = id;
    s.record = r;
    // The id is set in the record too, replacing whatever r carried, so both places agree.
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

// Ids follow the order of the input, starting at 1, so Remove({2}) in a case means the second
// record loaded. The loop variable is a copy, which leaves the caller's records unnumbered.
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
        // A new mirror for each case keeps events from adding up. It is declared before the model
        // that refers to it, so it is also destroyed after it.
        RecordMirror mirror;
        mirror.Load(Numbered(
            {UiSms("Inbox", "Ann", "a", "19", "10", 1), UiSms("Inbox", "Bob", "b", "20", "10", 1),
             UiSms("Inbox", "Cy", "c", "21", "10", 0), UiSms("Drafts", "", "d", "18", "10", 1)}));
        SmsListModel model(mirror);
        model.SetSortKey(1);
        SmsListModel::Query q;
        q.folder = QStringLiteral("Inbox");
        // With the filter on, the fill lists only c. Marking c read must then leave it listed
        // while the unread count drops to 0.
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
    // Record i has id i + 1 and is unread when i is even. All share one time, so their order rests
    // on the tie alone: the last loaded is listed first.
    std::vector<CSMS> records;
    for (int i = 0; i < 200; ++i) {
        records.push_back(UiSms("Inbox", "Ann", QString::number(i), "21", "10", i % 2));
    }
    const struct {
        const char* name;
        std::function<bool(int)> goes; // by index in the store
        // Tells which signal is expected. Ten adjacent rows go as removals; 150 of 200 go as a
        // reset, and so do 40 single rows, though they are only a fifth of the list.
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
        // The spies are attached after the fill, so they record only what the removal emits.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);
        std::vector<RecordId> ids;
        QStringList left;
        int unread = 0;
        // Counts down because the list shows the highest index first. For MostRowsGo the multiples
        // of 4 are left: 50 rows, all unread.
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
        // The two forms exclude each other: a reset comes with no removal signals, and without a
        // reset there must be at least one.
        EXPECT_EQ(removals.isEmpty(), c.reset) << c.name;
        EXPECT_EQ(mirror.Count(), int(200 - ids.size())) << c.name;
    }
}

// Under a text filter the list follows the mirror as a fill would list it: each event, then
// the rows, the folder's count and its unread count as a new fill under the same filter gives
// them, and once the filter is cleared, the rows of a fill without it. The Inbox holds
// [c x (unread), b, a x], newest first; the filter "x" shows [c x, a x].
TEST(SmsListModelEvents, FollowsTheMirrorUnderATextFilterAsAFillWould) {
    // Adds ids 5 to 24 in one call. The ten odd i hold an "x", giving 2 + 10 = 12 rows shown of 3
    // + 20 = 23. Seven i divide by 3 and are unread, which with c makes 8; a read value of 2
    // counts as read.
    const auto many = [](RecordMirror& m) {
        std::vector<StoredRecord> added;
        for (int i = 0; i < 20; ++i) {
            const QString text = i % 2 ? QStringLiteral("%1 x").arg(i) : QString::number(i);
            added.push_back(Stored(RecordId(5 + i), UiSms("Inbox", "Eve", text,
                                                         QString::number(10 + i), "10", i % 3)));
        }
        m.Add(added);
    };
    // Only shown depends on the filter; inFolder and unread also count the rows it hides. Marking
    // the hidden b unread thus leaves 2 shown but raises unread from 1 to 2.
    const struct {
        const char* name;
        std::function<void(RecordMirror&)> event;
        int shown;
        int inFolder;
        int unread;
    } cases[] = {
        {"AddedAndHoldingItIsListed",
         [](RecordMirror& m) { m.Add({Stored(5, UiSms("Inbox", "Eve", "e x", "20", "12"))}); }, 3,
         4, 2},
        {"AddedWithoutItOnlyCounts",
         [](RecordMirror& m) { m.Add({Stored(5, UiSms("Inbox", "Eve", "e", "22"))}); }, 2, 4, 2},
        {"ManyAddedAtOnce", many, 12, 23, 8},
        {"HiddenRemoved", [](RecordMirror& m) { m.Remove({2}); }, 2, 2, 1},
        {"ShownUnreadRemoved", [](RecordMirror& m) { m.Remove({3}); }, 1, 2, 0},
        {"HiddenMovedAway",
         [](RecordMirror& m) { m.Change(Stored(2, UiSms("Drafts", "", "b", "20", "10", 1))); }, 2,
         2, 1},
        {"HiddenMarkedUnread", [](RecordMirror& m) { m.SetRead({2}, false); }, 2, 3, 2},
        {"AllMarkedRead", [](RecordMirror& m) { m.SetRead({1, 2, 3, 4}, true); }, 2, 3, 0},
        {"IdsFarApartRemovedTogether",
         [](RecordMirror& m) {
             m.Add({Stored(5000000, UiSms("Inbox", "Eve", "e x", "22"))});
             // One call removes a hidden row, a shown row and the new arrival, with ids millions
             // apart. Only c is left, hence 1, 1, 1.
             m.Remove({1, 2, 5000000});
         },
         1, 1, 1},
        {"DraftMovedInHoldingIt",
         [](RecordMirror& m) { m.Change(Stored(4, UiSms("Inbox", "Dee", "d x", "18", "10", 0))); },
         3, 4, 2},
    };
    for (const auto& c : cases) {
        RecordMirror mirror;
        mirror.Load(Numbered(
            {UiSms("Inbox", "Ann", "a x", "19", "10", 1), UiSms("Inbox", "Bob", "b", "20", "10", 1),
             UiSms("Inbox", "Cy", "c x", "21", "10", 0), UiSms("Drafts", "", "d", "18", "10", 1)}));
        SmsListModel::Query q;
        q.folder = QStringLiteral("Inbox");
        // The capital X must find the lower-case "x" in the texts, so matching ignores case.
        const RowFilter filter(QStringLiteral("X"));
        SmsListModel model(mirror);
        model.SetSortKey(1);
        model.Fill(q);
        model.SetFilter(filter);
        ASSERT_EQ(Rows(model), (QStringList{"c x", "a x"}));
        c.event(mirror);
        // Built after the event, this model is the reference. It sets the filter before filling
        // while the other did so afterwards, so both orders must give the same list. The fixed
        // numbers catch an error the two models share.
        SmsListModel fresh(mirror);
        fresh.SetSortKey(1);
        fresh.SetFilter(filter);
        fresh.Fill(q);
        EXPECT_EQ(Rows(model), Rows(fresh)) << c.name;
        EXPECT_EQ(model.ItemCount(), c.shown) << c.name;
        EXPECT_EQ(model.UnfilteredCount(), c.inFolder) << c.name;
        EXPECT_EQ(model.UnreadCount(), c.unread) << c.name;
        EXPECT_EQ(fresh.UnreadCount(), c.unread) << c.name;
        // Clearing the filter brings back rows that were hidden during the event, so changes to
        // them must have been followed too. After AddedWithoutItOnlyCounts the list grows from 2
        // rows to 4.
        model.SetFilter(RowFilter());
        fresh.SetFilter(RowFilter());
        EXPECT_EQ(Rows(model), Rows(fresh)) << c.name << ", filter cleared";
        EXPECT_EQ(model.ItemCount(), c.inFolder) << c.name;
    }
}

} // namespace
