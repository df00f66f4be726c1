// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordBuilder.h"
#include "TempProfile.h"
#include "app/CMarvosa_smsDoc.h"
#include "app/StoreArchive.h"
#include "services/RecordingUserInterface.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <random>

namespace {

// Checks what a store document tells its observers, and that its lookups stay right while records
// change. The fixture attaches a RecordingObserver, which turns each event into a text line. A
// test runs an operation and compares the lines from Take, which also empties the log, so each
// comparison covers only the events since the previous one. Ids and Value format what the events
// carry. The last test detaches the observer and compares lookups with a plain walk after each
// random operation.
QString Ids(const std::vector<RecordId>& ids) {
    QStringList out;
    for (RecordId id : ids)
        out.append(QString::number(id));
    return out.join(QLatin1Char(','));
}

// The order is id, text, folder, sender, recipient name and read flag, so an unread record from
// Ann without a recipient name gives 1:one/Inbox/Ann//0. The expected strings in the tests depend
// on this order.
QString Value(const StoredRecord& s) {
    return QStringLiteral("%1:%2/%3/%4/%5/%6")
        .arg(s.id)
        .arg(s.record.m_strText, s.record.m_strFolder, s.record.m_strFrom, s.record.m_strToName)
        .arg(s.record.m_bRead);
}

// Writes every event down as a line, with the values it carried.
class RecordingObserver : public StoreObserver {
public:
    // This event comes before the change, so it carries only the row and the number of records.
    // The values follow in RecordsAdded.
    void RecordsAboutToBeAdded(int first, int count) override {
        events.append(QStringLiteral("about to add %1+%2").arg(first).arg(count));
    }
    void RecordsAdded(int first, const std::vector<StoredRecord>& added) override {
        QStringList values;
        for (const StoredRecord& s : added)
            values.append(Value(s));
        events.append(QStringLiteral("added %1 %2").arg(first).arg(values.join(' ')));
    }
    void RecordsAboutToBeRemoved(const std::vector<RecordId>& ids) override {
        events.append(QStringLiteral("about to remove ") + Ids(ids));
    }
    void RecordsRemoved(const std::vector<RecordId>& ids) override {
        events.append(QStringLiteral("removed ") + Ids(ids));
    }
    // The number tells the kind of change. The tests below expect 1 for the read flag, 2 for
    // names, 4 for the folder and 8 for a replaced record.
    void RecordChanged(const StoredRecord& now, int changes) override {
        events.append(QStringLiteral("changed %1 %2").arg(Value(now)).arg(changes));
    }
    void StoreAboutToBeReset() override { events.append(QStringLiteral("about to reset")); }
    void StoreReset() override { events.append(QStringLiteral("reset")); }

    // Emptying the log is part of the check: a call whose result is ignored serves to drop the
    // events of the setup.
    QStringList Take() {
        QStringList out = events;
        events.clear();
        return out;
    }
    QStringList events;
};

class StoreEvents : public ::testing::Test {
protected:
    // Members are built in the order they are declared, so profile and ui must stay above doc,
    // which is built from them. The observer is registered in the body, when it already exists.
    StoreEvents() : doc(profile.Paths(), ui) { doc.AddObserver(&observer); }

    // Three records with ids 1-3 in Inbox, Sent, Inbox; the events of adding them dropped.
    void AddThree() {
        doc.AddRecord(RecordBuilder("Ann", "one"));
        doc.AddRecord(RecordBuilder("", "two", Folder::Sent()).To("+4911", "Bob"));
        doc.AddRecord(RecordBuilder("Cy", "three"));
        observer.Take();
    }
    QStringList Texts() const {
        QStringList texts;
        for (const CSMS& r : doc.Records())
            texts.append(r.m_strText);
        return texts;
    }

    TempProfile profile;
    RecordingUserInterface ui;
    CMarvosa_smsDoc doc;
    RecordingObserver observer;
};

TEST_F(StoreEvents, AddingTellsTheRowBeforeAndTheValueAfter) {
    CSMS copy = RecordBuilder("Ann", "one");
    copy.m_nId = 77; // a copy's id is not taken over
    const CSMS& added = doc.AddRecord(copy);
    EXPECT_EQ(added.m_nId, 1u);
    doc.AddRecord(RecordBuilder("Bob", "two"));
    // The row counts from 0 and the id from 1, so the second record is announced at row 1 with id
    // 2. Mixing up the two would show here.
    EXPECT_EQ(observer.Take(), (QStringList{"about to add 0+1", "added 0 1:one/Inbox/Ann//0",
                                            "about to add 1+1", "added 1 2:two/Inbox/Bob//0"}));
}

TEST_F(StoreEvents, RemovingTellsTheIdsAndUnknownRecordsTellNothing) {
    AddThree();
    EXPECT_TRUE(doc.RemoveRecord(2));
    EXPECT_EQ(observer.Take(), (QStringList{"about to remove 2", "removed 2"}));
    // A second removal of the same id returns false and sends no "about to remove" line either, so
    // observers never see an announcement without its completion.
    EXPECT_FALSE(doc.RemoveRecord(2));
    EXPECT_FALSE(doc.RemoveRecord(99));
    EXPECT_TRUE(observer.Take().isEmpty());
    EXPECT_EQ(Texts(), (QStringList{"one", "three"}));

    // The last record still has id 3 although it has moved up to the second row: ids do not shift
    // when others go.
    EXPECT_TRUE(doc.RemoveRecord(doc.Records().back().m_nId));
    EXPECT_EQ(observer.Take(), (QStringList{"about to remove 3", "removed 3"}));
}

// Removing most records packs the store's table; a walk over the records begun before ends all
// the same, on records that are still there.
TEST_F(StoreEvents, AWalkBegunBeforeRecordsWentEnds) {
    for (int i = 0; i < 10; ++i)
        doc.AddRecord(RecordBuilder("Ann", QStringLiteral("text %1").arg(i)));
    std::vector<RecordId> ids;
    for (auto it = doc.Records().begin(); it != doc.Records().end(); ++it)
        ids.push_back(it.Id());
    int steps = 0;
    for (const CSMS& r : doc.Records()) {
        // The removal happens inside the walk, on its first step. It takes ids 2 to 9, the middle
        // eight of ten, and keeps the first and last, so the record now being visited remains
        // stored.
        if (steps++ == 0)
            ASSERT_EQ(doc.RemoveRecords(std::vector<RecordId>(ids.begin() + 1, ids.end() - 1)), 8);
        EXPECT_TRUE(doc.Record(r.m_nId)) << r.m_strText.toStdString();
        // A walk that lost its end would run on forever. This limit turns that into a failure.
        ASSERT_LE(steps, 10);
    }
    EXPECT_EQ(doc.Count(), 2);
}

TEST_F(StoreEvents, RemovingAFolderTellsAllItsIdsAtOnce) {
    AddThree();
    doc.AddRecord(RecordBuilder("Di", "four", QStringLiteral("INBOX")));
    observer.Take();
    // The record filed under INBOX counts as Inbox, so folder names are matched without regard to
    // case and ids 1, 3 and 4 go in a single event.
    EXPECT_EQ(doc.RemoveFolder(Folder::Inbox()), 3);
    EXPECT_EQ(observer.Take(), (QStringList{"about to remove 1,3,4", "removed 1,3,4"}));
    EXPECT_EQ(doc.RemoveFolder(Folder::Inbox()), 0);
    EXPECT_TRUE(observer.Take().isEmpty());
}

// Several records at once (a selection of the window): one change, in the store's order,
// passing over ids given twice or no longer stored.
TEST_F(StoreEvents, RemovingSeveralRecordsTellsThemOnceInStoreOrder) {
    AddThree();
    doc.AddRecord(RecordBuilder("Di", "four"));
    observer.Take();
    // Of the four ids given, 99 is unknown and 4 is repeated, so the result counts two records
    // actually removed. The event lists 1 before 4 although 4 was given first.
    EXPECT_EQ(doc.RemoveRecords({4, 1, 99, 4}), 2);
    EXPECT_EQ(observer.Take(), (QStringList{"about to remove 1,4", "removed 1,4"}));
    EXPECT_EQ(Texts(), (QStringList{"two", "three"}));
    EXPECT_EQ(doc.RemoveRecords({1, 4}), 0);
    EXPECT_TRUE(observer.Take().isEmpty());
    EXPECT_FALSE(doc.Record(1));
    EXPECT_TRUE(doc.Record(3));
}

TEST_F(StoreEvents, EmptyingLoadingAndSettingTheStoreAreResets) {
    doc.RemoveAllRecords(); // nothing to remove: nothing to tell
    EXPECT_TRUE(observer.Take().isEmpty());
    AddThree();
    ASSERT_TRUE(doc.SaveStore());
    doc.RemoveAllRecords();
    // Emptying the store is told as a reset without ids, unlike removing a folder. The log holds
    // nothing from the save before it, so saving sends no event.
    EXPECT_EQ(observer.Take(), (QStringList{"about to reset", "reset"}));
    EXPECT_EQ(doc.Count(), 0);

    ASSERT_TRUE(doc.LoadStore());
    EXPECT_EQ(observer.Take(), (QStringList{"about to reset", "reset"}));
    // Loaded records get new ids, growing from the head; no id of the run is used again.
    QList<RecordId> ids;
    for (const CSMS& r : doc.Records())
        ids.append(r.m_nId);
    // Ids 1 to 3 were used by the records saved earlier, so the loaded ones continue at 4. An id
    // held from before the load therefore finds nothing instead of a different record.
    EXPECT_EQ(ids, (QList<RecordId>{4, 5, 6}));

    doc.SetRecords({RecordBuilder("Eve", "five")});
    EXPECT_EQ(observer.Take(), (QStringList{"about to reset", "reset"}));
    EXPECT_EQ(doc.Records().front().m_nId, 7u);
    EXPECT_EQ(doc.Record(7)->m_strText, "five");
    EXPECT_FALSE(doc.Record(4));
}

TEST_F(StoreEvents, ChangesInPlaceTellTheNewValueAndWhatChanged) {
    AddThree();
    // The cases run in order on the same store and build on each other: "read again" is silent
    // only because the case before it marked record 1 as read.
    struct Case {
        const char* name;
        std::function<bool()> change;
        QStringList events;
    } cases[] = {
        {"mark read", [&] { return doc.MarkRead(1); }, {"changed 1:one/Inbox/Ann//1 1"}},
        {"read again", [&] { return doc.MarkRead(1); }, {}},
        {"mark unread", [&] { return doc.MarkRead(1, false); }, {"changed 1:one/Inbox/Ann//0 1"}},
        {"names",
         [&] { return doc.SetNames(2, "", "Robert"); },
         {"changed 2:two/Sent//Robert/0 2"}},
        {"same names", [&] { return doc.SetNames(2, "", "Robert"); }, {}},
        {"folder",
         [&] { return doc.MoveToFolder(3, Folder::Drafts()); },
         {"changed 3:three/Drafts/Cy//0 4"}},
        {"replace",
         [&] { return doc.ReplaceRecord(3, RecordBuilder("Cy", "new text", Folder::Sent())); },
         {"changed 3:new text/Sent/Cy//0 8"}},
    };
    for (const Case& c : cases) {
        // True means that the record was found, not that something changed. The repeated calls
        // return true as well, with an empty event list.
        EXPECT_TRUE(c.change()) << c.name;
        EXPECT_EQ(observer.Take(), c.events) << c.name;
    }
    EXPECT_EQ(Texts(), (QStringList{"one", "two", "new text"})) << "rows stay where they were";
    // The replacement takes over the content but keeps the id of the record it replaces, so
    // references held by id stay valid.
    EXPECT_EQ(doc.Record(3)->m_nId, 3u);

    // 0 is the id that stands for no record, and 4 is the next one not yet given out.
    for (RecordId unknown : {0u, 4u}) {
        EXPECT_FALSE(doc.MarkRead(unknown));
        EXPECT_FALSE(doc.SetNames(unknown, "a", "b"));
        EXPECT_FALSE(doc.MoveToFolder(unknown, Folder::Sent()));
        EXPECT_FALSE(doc.ReplaceRecord(unknown, RecordBuilder("x", "y")));
    }
    EXPECT_TRUE(observer.Take().isEmpty());
}

TEST_F(StoreEvents, AnObserverRemovedHearsNothingMore) {
    RecordingObserver second;
    doc.AddObserver(&second);
    doc.AddObserver(&second); // once only
    doc.AddRecord(RecordBuilder("Ann", "one"));
    doc.RemoveObserver(&observer);
    doc.AddRecord(RecordBuilder("Ann", "two"));
    // The first observer heard one addition, two events, before it was removed. The second heard
    // both additions, four events. It would have counted eight if registering it twice had taken
    // effect.
    EXPECT_EQ(observer.events.size(), 2);
    EXPECT_EQ(second.events.size(), 4);
}

// The store's lookups follow every operation: a random run of operations is checked after each
// step against a plain walk over the records.
TEST_F(StoreEvents, LookupsFollowEveryOperation) {
    doc.RemoveObserver(&observer);
    using Rule = CMarvosa_smsDoc::FindRule;
    const char* senders[] = {"", "Ann", "Bob"};
    const char* texts[] = {"a", "b", "c"};
    const char* seconds[] = {"01", "02"};
    const QString folders[] = {Folder::Inbox(), Folder::Sent(), Folder::Drafts()};
    // The fixed seed repeats the same random numbers on each run, so a failing step number can be
    // reproduced.
    std::mt19937 random(11);
    auto pick = [&](auto& array) { return array[random() % std::size(array)]; };
    auto make = [&] {
        // The values come from very small sets, so equal senders, texts and times turn up often.
        // Without such duplicates the test would rarely tell the first match from a later one.
        CSMS r = RecordBuilder(pick(senders), pick(texts), pick(folders))
                     .Time("10", "30", pick(seconds))
                     .To(pick(senders));
        // One third get a computed key, one third one of three fixed keys that several records may
        // share, and the rest keep the key the builder left.
        switch (random() % 3) {
        case 0:
            r.SetKey();
            break;
        case 1:
            r.m_strKey = QStringLiteral("key %1").arg(random() % 3); // one given by hand
            break;
        }
        return r;
    };
    auto linearFirst = [&](Rule rule, const CSMS& shown) -> RecordId {
        for (const CSMS& s : doc.Records()) {
            const bool time = s.m_strHour == shown.m_strHour &&
                              s.m_strMinute == shown.m_strMinute &&
                              s.m_strSecond == shown.m_strSecond;
            const bool to = s.m_strToNumber == shown.m_strToNumber;
            const bool same = s.m_strFrom == shown.m_strFrom && s.m_strText == shown.m_strText;
            // This is the rule written out plainly. MessageAndTime needs sender, text, time and
            // recipient number to agree. The other rule needs sender and text plus one more: the
            // recipient number if the record searched for is in Sent, otherwise the time. With
            // seconds 01 stored and 02 searched for, a Sent record still matches and an Inbox one
            // does not.
            const bool match = rule == Rule::MessageAndTime
                                   ? same && time && to
                                   : same && (shown.IsInFolder(Folder::Sent()) ? to : time);
            if (match)
                return s.m_nId;
        }
        return 0;
    };
    auto anyId = [&]() -> RecordId {
        // This avoids a remainder by zero on an empty store, and the 0 it returns also sends the
        // operations below an id that is not stored.
        if (doc.Count() == 0)
            return 0;
        return std::next(doc.Records().begin(), random() % doc.Count())->m_nId;
    };
    for (int step = 0; step < 600; ++step) {
        // Adding has three of nine choices and single removal one, so the store tends to grow.
        // Folder removal comes up about once in 72 steps and replacing the whole store about once
        // in 180, rarely enough for it to fill up in between.
        switch (random() % 9) {
        case 0:
        case 1:
        case 2:
            doc.AddRecord(make());
            break;
        case 3:
            doc.RemoveRecord(anyId());
            break;
        case 4:
            doc.SetNames(anyId(), pick(senders), pick(senders));
            break;
        case 5:
            doc.ReplaceRecord(anyId(), make());
            break;
        case 6:
            doc.MoveToFolder(anyId(), pick(folders));
            break;
        case 7:
            if (random() % 8 == 0)
                doc.RemoveFolder(pick(folders));
            break;
        case 8:
            if (random() % 20 == 0)
                doc.SetRecords({make(), make()});
            break;
        }
        const CSMS probe = make();
        // A search without a match falls back to a default record, whose id must be 0 to equal
        // what linearFirst returns for no match.
        for (Rule rule : {Rule::MessageAndTime, Rule::AlreadyStored})
            ASSERT_EQ(doc.FindRecord(rule, probe).value_or(CSMS()).m_nId, linearFirst(rule, probe))
                << "step " << step;
        // Empty keys are compared like others, so HasKey must also agree when the probe has none.
        bool hasKey = false;
        for (const CSMS& s : doc.Records())
            hasKey |= s.m_strKey == probe.m_strKey;
        ASSERT_EQ(doc.HasKey(probe.m_strKey), hasKey) << "step " << step;
        const RecordId id = anyId();
        // On an empty store the id is 0 and the lookup must find nothing, which also gives 0, so
        // the comparison holds in both cases.
        ASSERT_EQ(doc.Record(id) ? doc.Record(id)->m_nId : 0u, id) << "step " << step;
    }
}

} // namespace
