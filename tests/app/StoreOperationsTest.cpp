// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordBuilder.h"
#include "TempProfile.h"
#include "app/CMarvosa_smsDoc.h"
#include "app/StoreMenuCommands.h"
#include "services/RecordingUserInterface.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using Rule = CMarvosa_smsDoc::FindRule;

class StoreOperations : public ::testing::Test {
protected:
    StoreOperations() : doc(profile.Paths(), ui) {}

    // Position of a stored record from the head, -1 for none.
    int IndexOf(const std::optional<CSMS>& found) const {
        int i = 0;
        for (const CSMS& r : doc.Records()) {
            if (found && r.m_nId == found->m_nId)
                return i;
            ++i;
        }
        return -1;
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
};

// Look-alikes each differ from the shown record in one field; the rule decides which of them
// stand for it. Index 0 matches everything in the shown record but its date.
TEST_F(StoreOperations, FindRecordRulesOnLookAlikes) {
    const CSMS shown = RecordBuilder("Ann", "hello").To("+4911");
    CSMS otherDate = shown;
    otherDate.m_strDay = "01";
    doc.AddRecord(RecordBuilder("ann", "hello").To("+4911")); // 0: case of From
    doc.AddRecord(RecordBuilder("Ann", "hello").To("+4911").Time("10", "30", "16")); // 1: second
    doc.AddRecord(RecordBuilder("Ann", "hello").To("+4911").Time("11", "30", "15")); // 2: hour
    doc.AddRecord(RecordBuilder("Ann", "hellO").To("+4911"));                        // 3: text
    doc.AddRecord(RecordBuilder("Ann", "hello").To("+4912"));                        // 4: to number
    doc.AddRecord(otherDate);                                                        // 5: day only

    EXPECT_EQ(IndexOf(doc.FindRecord(Rule::SenderAndTime, shown)), 3);
    EXPECT_EQ(IndexOf(doc.FindRecord(Rule::MessageAndTime, shown)), 5);
    EXPECT_EQ(IndexOf(doc.FindRecord(Rule::AlreadyStored, shown)), 4);

    CSMS sent = shown;
    sent.m_strFolder = "SENT"; // the incoming record's folder, any case, picks the Sent rule
    EXPECT_EQ(IndexOf(doc.FindRecord(Rule::AlreadyStored, sent)), 1);
    EXPECT_TRUE(doc.IsAlreadyStored(sent));

    CSMS stranger = RecordBuilder("Bob", "hello").To("+4911");
    EXPECT_FALSE(doc.FindRecord(Rule::SenderAndTime, stranger));
    EXPECT_FALSE(doc.IsAlreadyStored(stranger));
}

TEST_F(StoreOperations, AlreadyStoredIgnoresTheStoredRecordsFolderAndDate) {
    CSMS stored = RecordBuilder("", "note", Folder::Sent()).To("+4911");
    stored.m_strDay = "02";
    doc.AddRecord(stored);
    // Same time in Inbox: found by time although the stored one is in Sent.
    EXPECT_TRUE(doc.IsAlreadyStored(RecordBuilder("", "note", Folder::Inbox()).To("+9999")));
    // A Sent record found again later the same day: time differs, number matches.
    EXPECT_TRUE(doc.IsAlreadyStored(
        RecordBuilder("", "note", Folder::Sent()).To("+4911").Time("23", "59", "59")));
    // Sender, text and time are all equal here. In Sent the number is required instead of the
    // time, so an equal time cannot make up for another number.
    EXPECT_FALSE(doc.IsAlreadyStored(
        RecordBuilder("", "note", Folder::Sent()).To("+4912").Time("10", "30", "15")));
}

TEST_F(StoreOperations, TwoDraftsInTheSameSecondResolveToTheOlder) {
    doc.AddRecord(RecordBuilder("", "first draft", Folder::Drafts()));
    doc.AddRecord(RecordBuilder("", "second draft", Folder::Drafts()));
    const CSMS shown = doc.Records().back();
    const std::optional<CSMS> found = doc.FindRecord(Rule::SenderAndTime, shown);
    ASSERT_TRUE(found);
    ASSERT_TRUE(doc.RemoveRecord(found->m_nId));
    EXPECT_EQ(Texts(), QStringList{"second draft"});
}

TEST_F(StoreOperations, AddRecordAppendsAtTheTailAsAnOwnedRecord) {
    CSMS head = RecordBuilder("Ann", "one");
    CSMS copy = RecordBuilder("Ann", "two");
    copy.m_pOriginal = &head;
    doc.AddRecord(head);
    const CSMS added = doc.AddRecord(copy);
    EXPECT_EQ(added.m_nId, doc.Records().back().m_nId);
    EXPECT_EQ(added.m_pOriginal, nullptr);
    EXPECT_EQ(doc.Records().back().m_pOriginal, nullptr);
    EXPECT_EQ(Texts(), (QStringList{"one", "two"}));
}

TEST_F(StoreOperations, RemoveRecordOnlyRemovesStoredRecords) {
    doc.AddRecord(RecordBuilder("Ann", "one"));
    const CSMS outside = RecordBuilder("Ann", "one");
    EXPECT_FALSE(doc.RemoveRecord(outside.m_nId));
    EXPECT_FALSE(doc.RemoveRecord(99));
    EXPECT_EQ(doc.Count(), 1);
    EXPECT_TRUE(doc.RemoveRecord(doc.Records().front().m_nId));
    EXPECT_EQ(doc.Count(), 0);
}

// A record keeps the key it was stored with, whichever it is, until it is replaced; the
// import's lookup finds exactly those keys.
TEST_F(StoreOperations, RecordsKeepTheKeyTheyWereGiven) {
    CSMS made = RecordBuilder("Ann", "made key");
    made.SetKey();
    CSMS none = RecordBuilder("Ann", "no key");
    CSMS other = RecordBuilder("Ann", "other key");
    other.m_strKey = QStringLiteral("given by hand");
    CSMS stale = RecordBuilder("Ann", "stale key");
    stale.SetKey();
    stale.m_strText = QStringLiteral("changed after its key was made");
    for (const CSMS& r : {made, none, other, stale}) {
        const CSMS added = doc.AddRecord(r);
        EXPECT_EQ(added.m_strKey, r.m_strKey) << r.m_strText.toStdString();
        EXPECT_EQ(doc.Record(added.m_nId)->m_strKey, r.m_strKey);
        EXPECT_TRUE(doc.HasKey(r.m_strKey)) << r.m_strText.toStdString();
    }
    EXPECT_FALSE(doc.HasKey(stale.MakeKey())); // kept as given, not made anew
    EXPECT_FALSE(doc.HasKey(QStringLiteral("given by han")));
    const RecordId id = doc.Records().begin().Id();
    ASSERT_TRUE(doc.SetNames(id, QStringLiteral("Bo"), QString()));
    EXPECT_EQ(doc.Record(id)->m_strKey, made.m_strKey);
    ASSERT_TRUE(doc.ReplaceRecord(id, other));
    EXPECT_EQ(doc.Record(id)->m_strKey, other.m_strKey);
    EXPECT_FALSE(doc.HasKey(made.m_strKey));
}

TEST_F(StoreOperations, RemoveFolderMatchesAnyCaseAndKeepsTheRestInOrder) {
    // The folder name doubles as the text, so the list of texts shows what survived. "Sentx" makes
    // sure that the whole name is compared and not just its beginning.
    const char* folders[] = {"Sent", "Inbox", "sent", "Drafts", "SENT", "Sentx", "Outbox"};
    for (const char* f : folders)
        doc.AddRecord(RecordBuilder("", QString::fromLatin1(f), QString::fromLatin1(f)));
    EXPECT_EQ(doc.RemoveFolder(Folder::Sent()), 3);
    EXPECT_EQ(Texts(), (QStringList{"Inbox", "Drafts", "Sentx", "Outbox"}));
    EXPECT_EQ(doc.RemoveFolder(Folder::Sent()), 0);
    doc.RemoveAllRecords();
    EXPECT_EQ(doc.Count(), 0);
}

} // namespace

namespace {

TEST_F(StoreOperations, MenuCommandsAskFirstAndChangeNothingOnNo) {
    doc.AddRecord(RecordBuilder("Ann", "in", Folder::Inbox()));
    doc.AddRecord(RecordBuilder("", "out", QStringLiteral("sent")));
    StoreMenuCommands commands(doc, ui);

    // Answers are used up in this order. The reset asks twice, and a No to the second question is
    // enough to keep everything.
    ui.QueueAnswers({MsgAnswer::Yes, MsgAnswer::No});
    EXPECT_FALSE(commands.ResetAll());
    EXPECT_EQ(ui.boxes.size(), 2);
    EXPECT_EQ(doc.Count(), 2);

    ui.QueueAnswers({MsgAnswer::No});
    // -1 stands for a declined question and so stays distinct from 0, which would be a count of
    // removed records.
    EXPECT_EQ(commands.DeleteFolder(QStringLiteral("SENT")), -1);
    EXPECT_EQ(doc.Count(), 2);
    EXPECT_TRUE(ui.shownFolders.isEmpty());

    ui.QueueAnswers({MsgAnswer::Yes});
    EXPECT_EQ(commands.DeleteFolder(QStringLiteral("SENT")), 1);
    EXPECT_EQ(ui.boxes.last().caption, QStringLiteral("Confirmation"));
    EXPECT_EQ(ui.boxes.last().buttons, MsgButtons::YesNo);
    // The folder is shown under its standard spelling, although the command was given "SENT".
    EXPECT_EQ(ui.shownFolders, QStringList{Folder::Sent()});
    EXPECT_EQ(Texts(), QStringList{"in"});

    ui.QueueAnswers({MsgAnswer::Yes, MsgAnswer::Yes});
    EXPECT_TRUE(commands.ResetAll());
    EXPECT_EQ(doc.Count(), 0);
    // Counts the whole test: the declined reset and the folder deletion have not asked for a
    // refresh.
    EXPECT_EQ(ui.refreshCount, 1);
}

} // namespace
