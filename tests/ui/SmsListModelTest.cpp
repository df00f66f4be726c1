/*
 * Checks that a list model filled once stays right when it is told of single changes, without a
 * second fill. Each case fills a new model with the same three records, sends it one event and
 * compares the texts of its rows in order.
 */
#include "UiFixture.h"

#include "app/StoreObserver.h"
#include "main/SmsListModel.h"

namespace {

// The id is set both on the wrapper and in the record, because Fill gets plain records while the
// events carry wrappers or bare ids, and the two must match.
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
        rows << m.Item(i).m_strText;
    }
    return rows;
}

// The model follows the store's events: each row of the table is an event after a fill of
// the Inbox (newest first) with [c, b, a].
TEST(SmsListModelEvents, FollowsTheStoreWithoutAFullRefill) {
    // In the first case d has "20" and "12", so it goes below c with "21" and above b with "20"
    // and "10".
    const struct {
        const char* name;
        bool unreadOnly;
        std::function<void(SmsListModel&)> event;
        QStringList rows;
    } cases[] = {
        {"AddedToTheFolderGoesToItsSortedPlace",
         false,
         [](SmsListModel& m) {
             m.OnRecordsAdded({Stored(4, UiSms("Inbox", "Dee", "d", "20", "12", 1))});
         },
         {"c", "d", "b", "a"}},
        {"AddedElsewhereIsNotListed",
         false,
         [](SmsListModel& m) { m.OnRecordsAdded({Stored(4, UiSms("Sent", "", "s"))}); },
         {"c", "b", "a"}},
        {"RemovedGoes", false, [](SmsListModel& m) { m.OnRecordsRemoved({2}); }, {"c", "a"}},
        {"ReadStaysListedEvenUnderTheUnreadFilter",
         true,
         [](SmsListModel& m) {
             // Record 3 turns from unread to read. It no longer fits the filter but must not
             // vanish from the list because of it.
             m.OnRecordChanged(Stored(3, UiSms("Inbox", "Cy", "c", "21", "10", 1)));
         },
         {"c"}},
        {"MovedToAnotherFolderLeaves",
         false,
         [](SmsListModel& m) { m.OnRecordChanged(Stored(1, UiSms("Drafts", "", "a", "19"))); },
         {"c", "b"}},
        {"MovedIntoTheFolderArrives",
         false,
         [](SmsListModel& m) {
             // Id 9 was not in the fill, so a change to an unlisted record that now belongs to the
             // folder has to add a row.
             m.OnRecordChanged(Stored(9, UiSms("Inbox", "Eve", "e", "22", "10", 1)));
         },
         {"e", "c", "b", "a"}},
    };
    for (const auto& c : cases) {
        SmsListModel model;
        model.SetSortKey(1);
        std::list<CSMS> records;
        const CSMS a = UiSms("Inbox", "Ann", "a", "19", "10", 1);
        const CSMS b = UiSms("Inbox", "Bob", "b", "20", "10", 1);
        // The only unread record, so the fill under the unread filter lists c alone.
        const CSMS cc = UiSms("Inbox", "Cy", "c", "21", "10", 0);
        for (const StoredRecord& s : {Stored(1, a), Stored(2, b), Stored(3, cc)}) {
            records.push_back(s.record);
        }
        SmsListModel::Query q;
        q.folder = QStringLiteral("Inbox");
        q.unreadOnly = c.unreadOnly;
        model.Fill(records, q);
        c.event(model);
        EXPECT_EQ(Rows(model), c.rows) << c.name;
    }
}

} // namespace
