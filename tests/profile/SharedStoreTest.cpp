// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/SharedStore.h"
#include "TempProfile.h"
#include "app/CMarvosa_smsDoc.h"
#include "profile/StoreJournal.h"
#include "profile/StoreLock.h"
#include "services/RecordingUserInterface.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

CSMS Sms(const QString& from, const QString& text, const QString& folder = Folder::Inbox(),
         int read = 0) {
    CSMS r;
    r.m_strDay = QStringLiteral("21");
    r.m_strMonth = QStringLiteral("12");
    r.m_strYear = QStringLiteral("26");
    r.m_strHour = QStringLiteral("10");
    r.m_strMinute = QStringLiteral("30");
    r.m_strSecond = QStringLiteral("00");
    r.m_strFrom = from;
    r.m_strFromNumber = QStringLiteral("+62811");
    r.m_strText = text;
    r.m_strFolder = folder;
    r.m_bRead = read;
    return r;
}

QStringList Texts(const std::list<CSMS>& records) {
    QStringList out;
    for (const CSMS& r : records) {
        out << r.m_strText + (r.m_bRead ? QStringLiteral("(read)") : QString());
    }
    return out;
}

RecordId IdOf(const CMarvosa_smsDoc& store, int row) {
    return std::next(store.Records().begin(), row)->m_nId;
}

struct JournalCase {
    const char* name;
    // What this program did to [a, b, c] since the file was read.
    std::function<void(CMarvosa_smsDoc&)> here;
    // What the other program's file holds now.
    std::list<CSMS> onDisk;
    QStringList expected;
};

class JournalReplay : public ::testing::TestWithParam<int> {};

std::vector<JournalCase> Cases() {
    const std::list<CSMS> abc = {Sms("Ann", "a"), Sms("Bob", "b"), Sms("Cy", "c")};
    auto withD = abc;
    withD.push_back(Sms("Dee", "d"));
    auto withoutB = std::list<CSMS>{Sms("Ann", "a"), Sms("Cy", "c")};
    auto bRead =
        std::list<CSMS>{Sms("Ann", "a"), Sms("Bob", "b", Folder::Inbox(), 1), Sms("Cy", "c")};
    return {
        {"ReadMarkMeetsAnAddedRecord",
         [](CMarvosa_smsDoc& s) { s.MarkRead(IdOf(s, 1)); },
         withD,
         {"a", "b(read)", "c", "d"}},
        {"DeleteMeetsAnAddedRecord",
         [](CMarvosa_smsDoc& s) { s.RemoveRecord(IdOf(s, 0)); },
         withD,
         {"b", "c", "d"}},
        {"BothAddedKeepsBothTheirsFirst",
         [](CMarvosa_smsDoc& s) { s.AddRecord(Sms("Eve", "e")); },
         withD,
         {"a", "b", "c", "d", "e"}},
        {"ChangeOfARecordTheyRemovedIsDropped",
         [](CMarvosa_smsDoc& s) { s.SetNames(IdOf(s, 1), QStringLiteral("Bobby"), QString()); },
         withoutB,
         {"a", "c"}},
        {"BothDeletedTheSame",
         [](CMarvosa_smsDoc& s) { s.RemoveRecord(IdOf(s, 1)); },
         withoutB,
         {"a", "c"}},
        {"TheirChangeStandsWhenWeDidNothing",
         [](CMarvosa_smsDoc&) {},
         bRead,
         {"a", "b(read)", "c"}},
        {"OurChangeUndoneLeavesTheirs",
         [](CMarvosa_smsDoc& s) {
             s.MarkRead(IdOf(s, 1));
             s.MarkRead(IdOf(s, 1), false);
         },
         bRead,
         {"a", "b(read)", "c"}},
        {"OneOfTwoEqualRecordsRemoved",
         [](CMarvosa_smsDoc& s) { s.RemoveRecord(IdOf(s, 0)); },
         {Sms("Ann", "a"), Sms("Ann", "a"), Sms("Bob", "b"), Sms("Cy", "c")},
         {"a", "b", "c"}},
        {"ChangedThenRemovedFindsTheFileVersion",
         [](CMarvosa_smsDoc& s) {
             s.MoveToFolder(IdOf(s, 2), Folder::Drafts());
             s.RemoveRecord(IdOf(s, 2));
         },
         withD,
         {"a", "b", "d"}},
        {"EmptiedHereKeepsOnlyTheirNewRecord",
         [](CMarvosa_smsDoc& s) { s.RemoveAllRecords(); },
         withD,
         {"d"}},
    };
}

TEST_P(JournalReplay, MakesOurChangesAgainOnTheirFile) {
    const JournalCase c = Cases()[GetParam()];
    SCOPED_TRACE(c.name);
    RecordingUserInterface ui;
    TempProfile profile;
    CMarvosa_smsDoc store(profile.Paths(), ui);
    store.SetRecords({Sms("Ann", "a"), Sms("Bob", "b"), Sms("Cy", "c")});
    StoreJournal journal(store);
    c.here(store);
    EXPECT_EQ(Texts(StoreJournal::Records(journal.Replay(c.onDisk))), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, JournalReplay, ::testing::Range(0, int(Cases().size())),
                         [](const auto& info) { return std::string(Cases()[info.param].name); });

// Two records that differ only in where the name ends and the number begins: a digest or key
// over the fields run together would take one for the other.
TEST(JournalReplayFields, ARecordIsFoundByItsFieldsNotByTheirCharactersRunTogether) {
    RecordingUserInterface ui;
    TempProfile profile;
    CMarvosa_smsDoc store(profile.Paths(), ui);
    const QChar unit(0x1F);
    const CSMS split = Sms(QStringLiteral("Ann") + unit, "x"); // "Ann\x1F", "+62811"
    CSMS plain = Sms("Ann", "x");
    plain.m_strFromNumber.prepend(unit); // "Ann", "\x1F+62811"
    store.SetRecords({split, plain});
    StoreJournal journal(store);
    store.RemoveRecord(IdOf(store, 1)); // the plain one goes here
    const std::list<CSMS> theirs = {split, plain, Sms("Cron", "new")};
    const std::list<CSMS> merged = StoreJournal::Records(journal.Replay(theirs));
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_TRUE(StoreJournal::SameStoredFields(merged.front(), split));
    EXPECT_EQ(merged.back().m_strText, QStringLiteral("new"));
}

// Two programs on one profile: this one (the desktop program) keeps the store in memory and
// saves through the shared store; the other loads, changes and saves the file meanwhile.
class TwoPrograms : public ::testing::Test {
protected:
    void Open(const std::list<CSMS>& onDisk) {
        CMarvosa_smsDoc seed(profile.Paths(), ui);
        for (const CSMS& r : onDisk)
            seed.AddRecord(r);
        ASSERT_TRUE(seed.SaveStore());
        ASSERT_TRUE(gui.LoadStore());
        shared.Loaded();
        gui.SetSaveHandler([this] { return shared.Save(0); });
    }
    void OtherProgram(const std::function<void(CMarvosa_smsDoc&)>& change) {
        CMarvosa_smsDoc cli(profile.Paths(), ui);
        ASSERT_TRUE(cli.LoadStore());
        change(cli);
        ASSERT_TRUE(cli.SaveStore());
    }
    QStringList OnDisk() {
        CMarvosa_smsDoc check(profile.Paths(), ui);
        EXPECT_TRUE(check.LoadStore());
        return Texts(check.Records().ToList());
    }

    TempProfile profile;
    RecordingUserInterface ui;
    CMarvosa_smsDoc gui{profile.Paths(), ui};
    StoreLock lock{profile.Paths()};
    SharedStore shared{gui, lock, ui};
};

// Neither loses a record.
TEST_F(TwoPrograms, SaveMergesWhatTheOtherWroteMeanwhile) {
    Open({Sms("Ann", "a"), Sms("Bob", "b")});
    OtherProgram([](CMarvosa_smsDoc& cli) {
        cli.AddRecord(Sms("Cron", "from cron"));
        cli.RemoveRecord(cli.Records().front().m_nId); // "a" deleted by the script
    });
    EXPECT_TRUE(shared.FileChanged());
    gui.MarkRead(std::next(gui.Records().begin())->m_nId); // "b" read here
    gui.AddRecord(Sms("Me", "sent here", Folder::Sent(), 1));
    ASSERT_TRUE(gui.SaveStore());
    EXPECT_EQ(OnDisk(), (QStringList{"b(read)", "from cron", "sent here(read)"}));
    EXPECT_EQ(Texts(gui.Records().ToList()), OnDisk());
    EXPECT_FALSE(shared.FileChanged());
}

// Both programs only add: the other one appends to the file in place (same inode), and this
// one's save must see that and merge rather than append after records it never read.
TEST_F(TwoPrograms, BothOnlyAddingKeepEachOthersRecords) {
    Open({Sms("Ann", "a")});
    for (const char* text : {"cron 1", "cron 2"})
        OtherProgram([text](CMarvosa_smsDoc& cli) { cli.AddRecord(Sms("Cron", text)); });
    EXPECT_TRUE(shared.FileChanged());
    gui.AddRecord(Sms("Me", "here"));
    ASSERT_TRUE(gui.SaveStore());
    gui.AddRecord(Sms("Me", "here again")); // now the file is as this program last wrote it
    ASSERT_TRUE(gui.SaveStore());
    EXPECT_EQ(OnDisk(), (QStringList{"a", "cron 1", "cron 2", "here", "here again"}));
    EXPECT_EQ(Texts(gui.Records().ToList()), OnDisk());
    EXPECT_TRUE(ui.boxes.isEmpty());
}

// The store file deleted while the program runs: nothing changes until the next save, which
// writes the file again with every record.
TEST_F(TwoPrograms, AStoreFileDeletedMeanwhileLosesNoRecord) {
    Open({Sms("Ann", "a"), Sms("Bob", "b")});
    ASSERT_TRUE(QFile::remove(gui.m_strStorePath));
    EXPECT_TRUE(shared.FileChanged());
    shared.Reload(0);
    EXPECT_EQ(Texts(gui.Records().ToList()), (QStringList{"a", "b"}));
    gui.AddRecord(Sms("Cy", "c"));
    ASSERT_TRUE(gui.SaveStore());
    EXPECT_EQ(OnDisk(), (QStringList{"a", "b", "c"}));
    EXPECT_FALSE(shared.FileChanged());
}

TEST_F(TwoPrograms, ReloadTakesTheirRecordsAndKeepsOurUnsavedChange) {
    Open({Sms("Ann", "a")});
    gui.MarkRead(gui.Records().front().m_nId); // not saved yet
    OtherProgram([](CMarvosa_smsDoc& cli) { cli.AddRecord(Sms("Cron", "new")); });
    ASSERT_TRUE(shared.Reload(0));
    EXPECT_EQ(Texts(gui.Records().ToList()), (QStringList{"a(read)", "new"}));
    // The read mark is still a change of ours: the next save writes it.
    ASSERT_TRUE(gui.SaveStore());
    EXPECT_EQ(OnDisk(), (QStringList{"a(read)", "new"}));
}

// A record deleted here stays deleted after their records were taken in and they saved again
// from a file that still held it.
TEST_F(TwoPrograms, ADeleteHereOutlivesAReloadAndTheirNextSave) {
    Open({Sms("Ann", "a"), Sms("Bob", "b")});
    gui.RemoveRecord(gui.Records().front().m_nId);
    OtherProgram([](CMarvosa_smsDoc& cli) { cli.AddRecord(Sms("Cron", "cron 1")); });
    ASSERT_TRUE(shared.Reload(0));
    EXPECT_EQ(Texts(gui.Records().ToList()), (QStringList{"b", "cron 1"}));
    OtherProgram([](CMarvosa_smsDoc& cli) { cli.AddRecord(Sms("Cron", "cron 2")); });
    ASSERT_TRUE(gui.SaveStore());
    EXPECT_EQ(OnDisk(), (QStringList{"b", "cron 1", "cron 2"}));
}

TEST(SharedStore, SaveWaitsForNobodyWhileAnotherProgramHoldsTheLock) {
    TempProfile profile;
    RecordingUserInterface ui;
    CMarvosa_smsDoc gui(profile.Paths(), ui);
    ASSERT_TRUE(gui.LoadStore());

    StoreLock lock(profile.Paths());
    SharedStore shared(gui, lock, ui);
    shared.Loaded();
    gui.AddRecord(Sms("Ann", "a"));
    StoreLock other(profile.Paths());
    ASSERT_TRUE(other.Acquire(0).Held());
    EXPECT_FALSE(shared.Save(0));
    EXPECT_TRUE(shared.LastSaveBusy());
    other.Release();
    EXPECT_TRUE(shared.Save(0));
}

// Where no lock can be had at all the window writes nothing and says so once.
TEST_F(TwoPrograms, WithoutAnyLockNothingIsWrittenAndTheUserIsToldOnce) {
    Open({Sms("Ann", "a")});
    qputenv("MRSMS_TEST_LOCK_FAULTS", "flock=ENOLCK,create=EROFS");
    gui.AddRecord(Sms("Me", "here"));
    EXPECT_FALSE(gui.SaveStore());
    gui.AddRecord(Sms("Me", "again"));
    EXPECT_FALSE(gui.SaveStore());
    qunsetenv("MRSMS_TEST_LOCK_FAULTS");
    EXPECT_EQ(OnDisk(), (QStringList{"a"}));
    ASSERT_EQ(ui.boxes.size(), 1);
    EXPECT_TRUE(ui.boxes.front().text.startsWith(
        QStringLiteral("The messages cannot be saved: the message store cannot be locked")))
        << ui.boxes.front().text.toStdString();
    EXPECT_TRUE(gui.SaveStore()); // a lock again: what was kept is written
    EXPECT_EQ(OnDisk(), (QStringList{"a", "here", "again"}));
}

} // namespace
