#include "TempProfile.h"
#include "app/CMarvosa_smsDoc.h"
#include "link/operations/SendRoutine.h"
#include "link/operations/SendRoutineLink.h"
#include "services/Clock.h"
#include "services/RecordingUserInterface.h"
#include "settings/CSetting.h"

#include <gtest/gtest.h>

namespace {

class TakingLink : public SendRoutineLink {
public:
    bool Open() override { return true; }
    Part SendPart(const CSMS&, bool, int, int, int) override { return Part::Accepted; }
    void Close() override {}
};

CSMS Queued(const QString& text) {
    CSMS r;
    r.m_strDay = "01";
    r.m_strMonth = "02";
    r.m_strYear = "26";
    r.m_strHour = "08";
    r.m_strMinute = "09";
    r.m_strSecond = "10";
    r.m_strToName = "Ann";
    r.m_strToNumber = "+6281234567890";
    r.m_strText = text;
    r.m_strFolder = Folder::Outbox();
    return r;
}

// Two queued copies of one message written in the same second: sending the second one by its
// id files that one in Sent and leaves the first where it was. (Without Sent, equal copies go
// with the message as they always did, so that the Outbox does not send them twice.)
TEST(SendExactRecord, TheRecordNamedByItsIdIsTheOneFiled) {
    TempProfile profile;
    RecordingUserInterface ui;
    CSetting(profile.Paths()).SetIsSaveToSent(1);
    CMarvosa_smsDoc store(profile.Paths(), ui);
    const RecordId first = store.AddRecord(Queued("same")).m_nId;
    const RecordId second = store.AddRecord(Queued("same")).m_nId;
    FakeClock clock(QDateTime(QDate(2026, 12, 22), QTime(11, 5, 7)));
    TakingLink link;
    SendRoutine routine(store, ui, clock, link);
    ASSERT_TRUE(routine.SendSilent(*store.Record(second)));
    ASSERT_NE(store.Record(first), nullptr);
    EXPECT_TRUE(store.Record(first)->IsInFolder(Folder::Outbox()));
    ASSERT_NE(store.Record(second), nullptr);
    EXPECT_TRUE(store.Record(second)->IsInFolder(Folder::Sent()));
    EXPECT_EQ(store.Count(), 2);
}

} // namespace
