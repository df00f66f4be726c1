// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/operations/SendRoutine.h"
#include "TempProfile.h"
#include "app/CMarvosa_smsDoc.h"
#include "link/operations/DeliveryLog.h"
#include "link/operations/OutboxSender.h"
#include "link/operations/SendRoutineLink.h"
#include "pdu/MessageSplitter.h"
#include "services/Clock.h"
#include "services/OperationControl.h"
#include "services/RecordingUserInterface.h"
#include "services/SecureFile.h"
#include "settings/CSetting.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Stands in for the phone: records every part and refuses the call given.
class RecordingLink : public SendRoutineLink {
public:
    using Result = SendRoutineLink::Part;
    // Hides the base class's Part, which is the outcome of a call. The Result alias above is taken
    // first so that both stay reachable: Result is the phone's answer, Part is a record of what
    // was handed over.
    struct Part {
        QString number, name, text;
        bool linked;
        int part, reference, parts, flash;
    };

    // Counts the attempt even when it reports failure, so a test can tell "was not asked" (opens
    // 0) from "was asked and refused".
    bool Open() override {
        ++opens;
        return openResult;
    }
    // The call is counted first, then onPart runs, then the refusal is decided. A callback
    // therefore sees the number of the part under way, and can look at the disk even for a part
    // that is about to be refused.
    Result SendPart(const CSMS& r, bool linked, int part, int reference, int count) override {
        ++calls;
        if (onPart) {
            onPart();
        }
        // The counter is at least 1 here, so a refuseCall of 0 matches no call. A refused part
        // returns before the append and leaves no trace in sent, though it has used up a call
        // number.
        if (calls == refuseCall) {
            return refusal;
        }
        sent.append(Part{r.m_strToNumber, r.m_strToName, r.m_strText, linked, part, reference,
                         count, r.m_bFlash});
        return Result::Accepted;
    }
    void Close() override { ++closes; }
    // -1 means the phone named no reference. With references on, the first call yields 101, the
    // second 102, whether or not the earlier ones were accepted.
    int LastReference() const override { return references ? 100 + calls : -1; }

    bool openResult = true;
    bool references = false; // the phone names a reference (100 + the call's number)
    int refuseCall = 0;      // 1-based; 0 refuses none
    Result refusal = Result::Refused;
    std::function<void()> onPart; // called as each part goes out
    // Runs on across the sends of one test. A refuseCall or a comparison with calls counts from
    // the start of the test unless the test sets this back to 0.
    int calls = 0;
    int opens = 0;
    int closes = 0;
    // Accepted parts in the order they went, all recipients in one flat list.
    QList<Part> sent;
};

// Names and numbers are parallel lists joined by semicolons, the first name belonging to the first
// number. The time 08:09:10 differs from the fixture clock's 11:05:07, and flash is set, so a test
// can see whether filing has rewritten a record.
CSMS OutboxRecord(const QString& names, const QString& numbers, const QString& text) {
    CSMS r;
    r.m_strDay = "01";
    r.m_strMonth = "02";
    r.m_strYear = "26";
    r.m_strHour = "08";
    r.m_strMinute = "09";
    r.m_strSecond = "10";
    r.m_strToName = names;
    r.m_strToNumber = numbers;
    r.m_strText = text;
    r.m_strFolder = Folder::Outbox();
    r.m_bFlash = 1;
    return r;
}

// Runs the real routine and the real store on a temporary profile; the phone, the clock, the user
// interface and the random source are replaced. Results can be checked in the store, on disk, in
// the boxes shown and in the parts handed to the link.
class SendRoutineTest : public testing::Test {
protected:
    SendRoutineTest()
        : store(profile.Paths(), ui), clock(QDateTime(QDate(2026, 12, 22), QTime(11, 5, 7))),
          routine(store, ui, clock, link) {
        // Successive draws are 20, 21, 22 and so on, which makes references predictable and
        // different from one another. The lambda reads nextRandom through this, so it must not
        // outlive the fixture.
        routine.SetRandomSource([this] { return nextRandom++; });
    }

    // Goes the way of a message typed by the user, with its questions and error boxes. Tests for a
    // stored record call SendSilent instead.
    bool SendNew(const QString& to, const QString& text, bool flash = false) {
        SendRoutine::Compose c;
        c.toText = to;
        c.text = text;
        c.flash = flash;
        return routine.SendInteractive(c);
    }

    // Reads the slots through a CSetting built on each call, so it shares no settings object with
    // the test. Empty slots at the end are cut off, which lets a test compare the list with just
    // the entries it expects; an empty slot between two entries would still show.
    QStringList History() const {
        QStringList h;
        const CSetting s(profile.Paths());
        for (int i = 0; i < CSetting::kHistorySlots; ++i) {
            h.append(s.GetHistory(i));
        }
        while (!h.isEmpty() && h.last().isEmpty()) {
            h.removeLast();
        }
        return h;
    }

    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse. The store needs the profile's paths, and the routine takes the store, the
    // interface, the clock and the link, so it has to come after them.
    TempProfile profile;
    RecordingUserInterface ui;
    CMarvosa_smsDoc store;
    FakeClock clock;
    RecordingLink link;
    SendRoutine routine;
    // 20 lies within 10 to 64, the range of references the routine accepts, so the first draws are
    // taken without a redraw.
    quint32 nextRandom = 20;
};

// The expected split for one recipient. Lengths count QString units, not septets, which is why the
// case with extension characters gives none and relies on the septet limit.
struct PartsCase {
    const char* label;
    QString text;
    int parts;
    QList<int> partLengths; // empty: only the limits of a part are checked
};

class SendRoutineParts : public SendRoutineTest, public testing::WithParamInterface<PartsCase> {};

// Sends to two recipients so that both rules about references show: the same one within a
// recipient's parts, another one for the next recipient.
TEST_P(SendRoutineParts, SplitsAsThePduAllowsWithOneReferencePerRecipient) {
    const PartsCase& c = GetParam();
    ASSERT_TRUE(SendNew("0811;0812", c.text));
    const int n = c.parts;
    ASSERT_EQ(link.sent.size(), 2 * n);
    for (int r = 0; r < 2; ++r) {
        QString joined;
        for (int i = 0; i < n; ++i) {
            // The list holds n parts for the first recipient followed by n for the second. With n
            // = 3, part 2 to the second recipient is at 1 * 3 + 1 = 4.
            const RecordingLink::Part& p = link.sent[r * n + i];
            EXPECT_EQ(p.number, r == 0 ? "0811" : "0812");
            if (!c.partLengths.isEmpty()) {
                EXPECT_EQ(p.text.size(), c.partLengths[i]) << "part " << i + 1;
            }
            if (n > 1 && NeedsUcs2(p.text)) {
                // A linked part carries a header that tells the phone how to join the parts. It
                // costs 3 of the 70 UCS-2 characters, leaving 67.
                EXPECT_LE(p.text.size(), 67);
            } else if (n > 1) {
                // The same header takes the room of 7 septets, so 160 becomes 153. Septets are
                // counted rather than characters because an extension character takes two.
                EXPECT_LE(GsmSeptetCount(p.text), 153) << "part " << i + 1;
            }
            EXPECT_EQ(p.linked, n > 1);
            // Parts are numbered from 1. An unlinked message has 0 for the part, the count and the
            // reference alike.
            EXPECT_EQ(p.part, n > 1 ? i + 1 : 0);
            EXPECT_EQ(p.parts, n > 1 ? n : 0);
            if (n > 1) {
                EXPECT_GE(p.reference, 10);
                EXPECT_LE(p.reference, 64);
                // Compared with the recipient's first part: a receiving phone joins parts by their
                // common reference, so a change halfway would break up the message.
                EXPECT_EQ(p.reference, link.sent[r * n].reference);
            } else {
                EXPECT_EQ(p.reference, 0);
            }
            joined += p.text;
        }
        // Nothing may be lost or doubled where the text is cut.
        EXPECT_EQ(joined, c.text);
    }
    if (n > 1) {
        // Holds because the fixture's random source gives a new number on each draw; with real
        // random numbers two recipients could get the same one by chance.
        EXPECT_NE(link.sent[0].reference, link.sent[n].reference) << "a new draw per recipient";
    }
}

// The plain cases show that linked parts are filled to 152 characters, one below the limit checked
// above: 161 = 152 + 9 and 305 = 152 + 152 + 1. For UCS-2, 71 = 67 + 4. An empty text still goes
// out as one part of length 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SendRoutineParts,
    testing::Values(PartsCase{"Exactly160", QString(160, 'a'), 1, {160}},
                    PartsCase{"Chars161", QString(161, 'a'), 2, {152, 9}},
                    PartsCase{"Chars305", QString(305, 'a'), 3, {152, 152, 1}},
                    // 160 characters but 170 septets: extension characters take two each.
                    PartsCase{"ExtensionCharacters", QString(150, 'a') + QString(10, '{'), 2, {}},
                    PartsCase{"Ucs2Fits", QString(70, QChar(0x0416)), 1, {70}},
                    PartsCase{"Ucs2Linked", QString(71, QChar(0x0416)), 2, {67, 4}},
                    PartsCase{"Empty", QString(), 1, {0}}),
    [](const testing::TestParamInfo<PartsCase>& info) { return std::string(info.param.label); });

TEST_F(SendRoutineTest, FilesNamesAndNumbersOfEveryRecipientAndKeepsHistory) {
    ASSERT_TRUE(SendNew("Ann<+62811>;+0812", "hello", true));
    ASSERT_EQ(link.sent.size(), 2);
    // A "+" stays with the number: the link sends it as an international one.
    EXPECT_EQ(link.sent[0].number, "+62811");
    // The recipient typed with angle brackets is taken apart into name and number; the one typed
    // as a bare number uses that number as its name too.
    EXPECT_EQ(link.sent[0].name, "Ann");
    EXPECT_EQ(link.sent[0].flash, 1);
    EXPECT_EQ(link.sent[1].number, "+0812");
    // Both recipients are served over one opening of the link.
    EXPECT_EQ(link.opens, 1);
    EXPECT_EQ(link.closes, 1);

    ASSERT_EQ(store.Count(), 1);
    // A new message is appended to the store, so the filed copy is the last record. It is one
    // record for both recipients, with their names and numbers joined in sending order.
    const CSMS& filed = store.Records().back();
    EXPECT_EQ(filed.m_strToName, "Ann;+0812");
    EXPECT_EQ(filed.m_strToNumber, "+62811;+0812");
    EXPECT_EQ(filed.m_strText, "hello");
    EXPECT_EQ(filed.m_strFolder, "Sent");
    // The message went out as flash, but the copy filed in Sent has the flag cleared.
    EXPECT_EQ(filed.m_bFlash, 0);
    EXPECT_EQ(filed.m_bRead, 1);
    // Day, month and year as two digits each, from the fake clock: 22, 12, 26.
    EXPECT_EQ(filed.m_strDay + filed.m_strMonth + filed.m_strYear, "221226");
    EXPECT_EQ(filed.m_strHour + filed.m_strMinute + filed.m_strSecond, "110507");
    EXPECT_EQ(History(), QStringList({"Ann<+62811>;+0812"})) << "the recipients as one entry";
    EXPECT_EQ(ui.statuses.last(), "SMS has been sent");
}

TEST_F(SendRoutineTest, HistoryKeepsFifteenDistinctEntriesDroppingTheOldest) {
    CSetting s(profile.Paths());
    // Fills the fifteen slots with 0800 to 0814, oldest first.
    for (int i = 0; i < 15; ++i) {
        s.SetHistory(i, QStringLiteral("08%1").arg(i, 2, 10, QLatin1Char('0')));
    }
    ASSERT_TRUE(SendNew("0805", "x")); // there already
    // 0805 was known already, so the list is neither extended nor shifted and 0800 is still the
    // oldest.
    EXPECT_EQ(History().first(), "0800");
    ASSERT_TRUE(SendNew("0899", "x"));
    const QStringList h = History();
    ASSERT_EQ(h.size(), 15);
    // The new entry needs a slot: 0800 drops out, the others move up by one and 0899 takes the
    // last place.
    EXPECT_EQ(h.first(), "0801");
    EXPECT_EQ(h.last(), "0899");
    EXPECT_EQ(h.count("0805"), 1);
}

// A list of up to 1,000 characters is one entry; a longer one (a whole address book) is not
// kept, rather than filling every slot with its last recipients.
TEST_F(SendRoutineTest, HistoryKeepsListsOfUpToAThousandCharacters) {
    QStringList numbers;
    for (int i = 0; i < 91; ++i) {
        numbers.append(QStringLiteral("0811000%1").arg(i, 3, 10, QLatin1Char('0')));
    }
    const QString fits = numbers.join(';'); // 91 * 11 - 1 = 1,000 characters
    ASSERT_EQ(fits.size(), 1000);
    ASSERT_TRUE(SendNew(fits, "x"));
    EXPECT_EQ(History(), QStringList{fits});
    // The separator and four digits add 5 characters. The send itself succeeds; just the history
    // leaves the list out, and the entry from before stays as it was.
    ASSERT_TRUE(SendNew(fits + QStringLiteral(";0812"), "x"));
    EXPECT_EQ(History(), QStringList{fits}) << "1,005 characters are not kept";
}

TEST_F(SendRoutineTest, RefusedPartStopsWithoutFilingOrHistory) {
    // 400 characters make three linked parts: 152 + 152 + 96.
    store.AddRecord(OutboxRecord("0811", "0811", QString(400, 'b')));
    link.refuseCall = 2;
    // The silent way takes the stored record itself, so the message under test is the one in the
    // store and not a copy of it.
    EXPECT_FALSE(routine.SendSilent(store.Records().front()));
    ASSERT_EQ(link.sent.size(), 1);
    EXPECT_EQ(link.sent[0].part, 1);
    EXPECT_EQ(link.sent[0].parts, 3);
    // At least one close is asked for, not exactly one, so the routine is free to close again on
    // its way out of a failure.
    EXPECT_GE(link.closes, 1);
    ASSERT_EQ(store.Count(), 1);
    EXPECT_EQ(store.Records().front().m_strFolder, "Outbox");
    EXPECT_TRUE(History().isEmpty());
    EXPECT_FALSE(ui.statuses.contains("SMS has been sent"));
}

TEST_F(SendRoutineTest, LinkThatDoesNotOpenSendsAndFilesNothing) {
    link.openResult = false;
    EXPECT_FALSE(SendNew("0811", "x"));
    EXPECT_TRUE(link.sent.isEmpty());
    EXPECT_EQ(store.Count(), 0);
}

// One bad recipient refuses the whole send, even when the first in the list is fine. In AT text
// mode a carriage return ends the command line, 0x1A ends the message and 0x1B abandons it, so
// none of them may reach the modem inside a number. A name without a number and empty brackets are
// refused as well.
TEST_F(SendRoutineTest, HostileRecipientIsRefusedBeforeThePhoneIsAsked) {
    const QString hostile[] = {"0811;0812\rAT+CMGD=1", QStringLiteral("0811;08") + QChar(0x1A),
                               QStringLiteral("Ann<08") + QChar(0x1B) + "11>", "0811;Bob", "Ann<>"};
    for (const QString& to : hostile) {
        ui.boxes.clear();
        EXPECT_FALSE(SendNew(to, "x")) << to.toStdString();
        ASSERT_EQ(ui.boxes.size(), 1);
        EXPECT_EQ(ui.boxes[0].caption, "Error");
        EXPECT_TRUE(ui.boxes[0].text.startsWith("Cannot send to \""))
            << ui.boxes[0].text.toStdString();
        // The box quotes the recipient, but the carriage return must not come through into its
        // text.
        EXPECT_FALSE(ui.boxes[0].text.contains(QChar('\r')));
    }
    // Checked after the whole loop: not one of the five inputs got as far as opening the link.
    EXPECT_EQ(link.opens, 0);
    EXPECT_EQ(store.Count(), 0);
}

TEST_F(SendRoutineTest, InteractiveAsksAboutEmptyToAndEmptyMessage) {
    // A lone plus sign has no digits, so it counts as an empty field.
    EXPECT_FALSE(SendNew("+", "x"));
    ASSERT_EQ(ui.boxes.size(), 1);
    EXPECT_EQ(ui.boxes[0].text, "Please fill the 'TO' field !");
    EXPECT_EQ(ui.boxes[0].caption, "Confirmation");

    // Answers are used up in order: No stops the first send of an empty message, Yes lets the
    // second one through. The boxes are not cleared in between, so the first question is boxes[1],
    // after the one about the recipient.
    ui.QueueAnswers({MsgAnswer::No, MsgAnswer::Yes});
    EXPECT_FALSE(SendNew("0811", ""));
    EXPECT_EQ(ui.boxes[1].text,
              "This sms doesn't have a message, are you sure you wan to send this sms  ?");
    EXPECT_EQ(ui.boxes[1].buttons, MsgButtons::YesNo);
    EXPECT_EQ(link.opens, 0);
    EXPECT_TRUE(SendNew("0811", ""));
    EXPECT_EQ(link.sent.size(), 1);
}

// What the store should hold after one send, starting from three records: two equal copies in the
// Outbox and one other message in the Inbox. expectedCount is the total, expectedSent the records
// in Sent among them.
struct FilingCase {
    const char* label;
    bool saveToSent;
    enum { Outbox, Reply, New } how; // silent send of the stored record, a reply, a new one
    int expectedCount;
    int expectedSent;
};

class SendRoutineFiling : public SendRoutineTest, public testing::WithParamInterface<FilingCase> {};

// Shows that the way of sending decides what happens to the queued copies. A silent send of a
// stored record moves or removes it, while a reply or a new message leaves both copies alone, even
// though its name, number and text match theirs.
TEST_P(SendRoutineFiling, MovesRemovesOrAddsAsTheSettingSays) {
    const FilingCase& c = GetParam();
    CSetting(profile.Paths()).SetIsSaveToSent(c.saveToSent ? 1 : 0);
    const CSMS source = OutboxRecord("Ann", "0811", "hi");
    store.AddRecord(source);
    store.AddRecord(source); // an equal copy
    CSMS inbox = source;
    inbox.m_strFolder = Folder::Inbox();
    inbox.m_strText = "other";
    store.AddRecord(inbox);

    if (c.how == FilingCase::New) {
        ASSERT_TRUE(SendNew("Ann<0811>", "hi"));
    } else {
        // For the reply, source is the test's own copy and not a record of the store; the second
        // argument marks the send as a reply.
        ASSERT_TRUE(c.how == FilingCase::Outbox ? routine.SendSilent(store.Records().front())
                                                : routine.SendSilent(source, "Reply"));
    }
    EXPECT_EQ(store.Count(), c.expectedCount);
    int sent = 0;
    for (const CSMS& r : store.Records()) {
        // Adds 1 for a record in Sent and 0 for another.
        sent += r.IsInFolder(Folder::Sent());
    }
    EXPECT_EQ(sent, c.expectedSent);
    if (c.expectedSent == 1 && c.how == FilingCase::Outbox) {
        EXPECT_TRUE(store.Records().front().IsInFolder(Folder::Sent())) << "overwritten in place";
        EXPECT_EQ(store.Records().front().m_strToName, "Ann");
        EXPECT_EQ(store.Records().front().m_bFlash, 0);
    }
}

// OutboxKept stays at 3 because the front record is turned into the Sent copy. OutboxRemoved drops
// to 1: without Sent copies both equal records go, and the Inbox message remains. Replies and new
// messages add a fourth record when copies are kept, and leave 3 when they are not.
INSTANTIATE_TEST_SUITE_P(
    Cases, SendRoutineFiling,
    testing::Values(FilingCase{"OutboxKept", true, FilingCase::Outbox, 3, 1},
                    FilingCase{"OutboxRemoved", false, FilingCase::Outbox, 1, 0},
                    FilingCase{"ReplyKept", true, FilingCase::Reply, 4, 1},
                    FilingCase{"ReplyNotKept", false, FilingCase::Reply, 3, 0},
                    FilingCase{"NewKept", true, FilingCase::New, 4, 1},
                    FilingCase{"NewNotKept", false, FilingCase::New, 3, 0}),
    [](const testing::TestParamInfo<FilingCase>& info) { return std::string(info.param.label); });

// What the store holds, in order: folder, then the numbers the record is for.
QStringList Filed(const std::list<CSMS>& records) {
    QStringList out;
    for (const CSMS& r : records) {
        out.append(r.m_strFolder + ":" + r.m_strToNumber);
    }
    return out;
}

// Loads the saved file into a second store, so the result shows what a restart would find and not
// what the running store has in memory. It has its own user interface, which keeps boxes raised
// while loading out of the test's list. The records are returned as a copy, since the second store
// ends with the call.
std::list<CSMS> OnDisk(const TempProfile& profile) {
    RecordingUserInterface ui;
    CMarvosa_smsDoc saved(profile.Paths(), ui);
    saved.LoadStore();
    return saved.Records().ToList();
}

// One way for a send to two recipients to end. The refused call is counted over both: with three
// parts each, calls 1 to 3 go to Ann and 4 to 6 to 0812.
struct OutcomeCase {
    const char* label;
    bool fromOutbox; // a silent send of a stored Outbox record, else a new message
    int refuseCall;  // the part call the phone does not accept (0: none)
    SendRoutineLink::Part refusal;
    QStringList filed; // the store afterwards, in memory and on disk
    QString warning;   // the box after the failure; empty: none
};

class SendRoutineOutcome : public SendRoutineTest,
                           public testing::WithParamInterface<OutcomeCase> {};

// Three parts to Ann, then three to 0812: the message is in the Outbox on disk while every part
// goes out, Ann is filed in Sent on disk once she has every part, and afterwards only the
// recipients who got every part are in Sent.
TEST_P(SendRoutineOutcome, OutboxHoldsTheMessageUntilEachRecipientHasItAll) {
    const OutcomeCase& c = GetParam();
    const QString text(400, 'q');
    CSMS queued = OutboxRecord("Ann;0812", "0811;0812", text);
    // An hour found neither in OutboxRecord (08) nor on the fake clock (11). Seeing it later
    // proves that the queued record was kept and not written anew.
    queued.m_strHour = "07";
    if (c.fromOutbox) {
        store.AddRecord(queued);
        // The record has to be on disk before the run, as the first snapshot is compared with the
        // file.
        ASSERT_TRUE(store.SaveStore());
    }
    QStringList onDiskDuringSend;
    // Takes a snapshot of the file as each part goes out, before the phone's answer is known. This
    // is what would be left if the program ended at that moment.
    link.onPart = [&] { onDiskDuringSend.append(Filed(OnDisk(profile)).join('|')); };
    link.refuseCall = c.refuseCall;
    link.refusal = c.refusal;

    const bool ok = c.fromOutbox ? routine.SendSilent(store.Records().front())
                                 : SendNew("Ann<0811>;0812", text);
    EXPECT_EQ(ok, c.refuseCall == 0);
    for (int call = 0; call < onDiskDuringSend.size(); ++call) {
        // The first three snapshots fall within Ann's parts, when both recipients are still
        // waiting. From the fourth on, Ann has been moved to Sent and the Outbox record names just
        // 0812.
        EXPECT_EQ(onDiskDuringSend[call], call < 3 ? "Outbox:0811;0812" : "Outbox:0812|Sent:0811")
            << "part call " << call + 1;
    }
    EXPECT_EQ(Filed(store.Records().ToList()), c.filed);
    EXPECT_EQ(Filed(OnDisk(profile)), c.filed) << "saved when the send ended";
    for (const CSMS& r : store.Records()) {
        if (r.IsInFolder(Folder::Outbox())) {
            EXPECT_EQ(r.m_strText, text) << "kept whole, to be sent again";
            // Names and numbers must be shortened together; otherwise the name left over would
            // belong to another number.
            EXPECT_EQ(r.m_strToName, r.m_strToNumber == "0812" ? "0812" : "Ann;0812");
            if (c.fromOutbox) {
                EXPECT_EQ(r.m_strHour, "07") << "the queued record itself stays";
            }
        }
    }
    if (c.warning.isEmpty()) {
        EXPECT_TRUE(ui.boxes.isEmpty()) << ui.BoxTexts().join('|').toStdString();
    } else {
        ASSERT_EQ(ui.boxes.size(), 1);
        EXPECT_EQ(ui.boxes[0].text, c.warning);
        EXPECT_EQ(ui.boxes[0].caption, "Warning");
    }
}

using P = SendRoutineLink::Part;
// Refusing call 5 means 0812 has one part of three, while refusing call 4 means it has none, hence
// the different wording of the warning. An unanswered part is treated with more care than a
// refused one: even on the first call the message stays queued, because it may have gone.
INSTANTIATE_TEST_SUITE_P(
    Cases, SendRoutineOutcome,
    testing::Values(
        OutcomeCase{"NewAllSent", false, 0, P::Refused, {"Sent:0811;0812"}, ""},
        OutcomeCase{"OutboxAllSent", true, 0, P::Refused, {"Sent:0811;0812"}, ""},
        // The link has told why; nothing went, so nothing new is left behind.
        OutcomeCase{"NewFirstPartRefused", false, 1, P::Refused, {}, ""},
        OutcomeCase{"OutboxFirstPartRefused", true, 1, P::Refused, {"Outbox:0811;0812"}, ""},
        // The phone may have sent it: kept, for the user to decide.
        OutcomeCase{"NewFirstPartUnanswered",
                    false,
                    1,
                    P::Unanswered,
                    {"Outbox:0811;0812"},
                    "The phone did not say whether part 1 went. It stays in the Outbox for "
                    "Ann, 0812 so that it can be sent again."},
        OutcomeCase{"NewSecondPartRefused",
                    false,
                    2,
                    P::Refused,
                    {"Outbox:0811;0812"},
                    "Ann (0811) got 1 of 3 parts of the message. It stays in the Outbox for "
                    "Ann, 0812 so that it can be sent again."},
        OutcomeCase{"NewSecondRecipientRefused",
                    false,
                    5,
                    P::Refused,
                    {"Outbox:0812", "Sent:0811"},
                    "0812 got 1 of 3 parts of the message. It was sent to Ann. It stays in "
                    "the Outbox for 0812 so that it can be sent again."},
        OutcomeCase{"OutboxSecondRecipientNothing",
                    true,
                    4,
                    P::Refused,
                    {"Outbox:0812", "Sent:0811"},
                    "0812 did not get the message. It was sent to Ann. It stays in the Outbox "
                    "for 0812 so that it can be sent again."}),
    [](const testing::TestParamInfo<OutcomeCase>& info) { return std::string(info.param.label); });

// Without copies in Sent, each recipient served is taken off the Outbox record on disk before
// the next one's part goes, and the message is gone once all have it.
TEST_F(SendRoutineTest, WithoutSentCopiesEachServedRecipientLeavesTheOutboxRecord) {
    CSetting(profile.Paths()).SetIsSaveToSent(0);
    QStringList onDiskDuringSend;
    link.onPart = [&] { onDiskDuringSend.append(Filed(OnDisk(profile)).join('|')); };
    ASSERT_TRUE(SendNew("0811;0812;0813", "hi"));
    // One snapshot per recipient, since the text fits in one part. The first still lists all three
    // because it is taken before any part is accepted.
    EXPECT_EQ(onDiskDuringSend,
              (QStringList{"Outbox:0811;0812;0813", "Outbox:0812;0813", "Outbox:0813"}));
    EXPECT_TRUE(store.Records().empty());
    EXPECT_TRUE(OnDisk(profile).empty());
}

// Resending a message from Sent: it waits in the Outbox while it goes, and goes back to Sent
// untouched when nothing went.
TEST_F(SendRoutineTest, ResentMessageWaitsInTheOutboxAndGoesBackWhenNothingWent) {
    // Starts as a record already in Sent with the hour 08, so both its folder and its time show
    // whether the run has changed it.
    CSMS sent = OutboxRecord("Ann", "0811", "again");
    sent.m_strFolder = Folder::Sent();
    store.AddRecord(sent);
    ASSERT_TRUE(store.SaveStore());
    QStringList onDisk;
    link.onPart = [&] { onDisk.append(Filed(OnDisk(profile)).join('|')); };
    link.refuseCall = 1;
    EXPECT_FALSE(routine.SendSilent(store.Records().front()));
    // The move to the Outbox has reached the disk before the part goes, so an interrupted resend
    // would be found as waiting.
    EXPECT_EQ(onDisk, QStringList{"Outbox:0811"});
    EXPECT_EQ(Filed(store.Records().ToList()), QStringList{"Sent:0811"});
    EXPECT_EQ(Filed(OnDisk(profile)), QStringList{"Sent:0811"});
    EXPECT_EQ(store.Records().front().m_strHour, "08") << "untouched";

    // The refusal has to be lifted by hand; the second send then files the same message with the
    // time of the clock.
    link.refuseCall = 0;
    EXPECT_TRUE(routine.SendSilent(store.Records().front()));
    EXPECT_EQ(Filed(OnDisk(profile)), QStringList{"Sent:0811"});
    EXPECT_EQ(store.Records().front().m_strHour, "11") << "the time it went";
}

TEST_F(SendRoutineTest, NothingIsSentWhenTheMessageCannotBeRecordedFirst) {
    // The saver is the step that writes the store. When it fails before the first part, the
    // routine has to give up and take the new Outbox record out again, which is why the count is 0
    // below.
    routine.SetStoreSaver([] { return false; });
    EXPECT_FALSE(SendNew("0811", "x"));
    EXPECT_TRUE(link.sent.isEmpty());
    EXPECT_EQ(store.Count(), 0);
    EXPECT_GE(link.closes, 1);
    EXPECT_FALSE(routine.UnsavedChanges()) << "the store is as it was";
    EXPECT_EQ(ui.BoxTexts(), QStringList{"The SMS was not sent: the store could not be saved, so "
                                         "the message could not wait in the Outbox while it "
                                         "goes."});

    // The save at the end fails: the message went and is filed, the caller is told to save.
    int saves = 0;
    // The first save, which puts the message in the Outbox, succeeds and later ones fail. By then
    // the phone has the message, so the send counts as done and the failure shows in
    // UnsavedChanges.
    routine.SetStoreSaver([&] { return ++saves == 1; });
    EXPECT_TRUE(SendNew("0811", "x"));
    EXPECT_EQ(Filed(store.Records().ToList()), QStringList{"Sent:0811"});
    EXPECT_TRUE(routine.UnsavedChanges());
    // Without a saver of the test's own the store can be saved again, and a run that ends with a
    // good save clears the flag left by the one before.
    routine.SetStoreSaver(nullptr);
    EXPECT_TRUE(SendNew("0812", "y"));
    EXPECT_FALSE(routine.UnsavedChanges());
}

// The disk fills while the message goes: it went, so the user must not send it again from
// the Outbox, where the file on disk still holds it.
// The disk fills before the filing of Ann (the save after her) or only before the end: the
// box names those the phone took who still wait in the Outbox on disk.
TEST_F(SendRoutineTest, AFilingThatCannotBeSavedSaysThePhoneTookTheMessage) {
    // With two recipients of one part each there are three saves: before the first part, after
    // Ann, and at the end. Full at save 2, both later saves fail, which gives two boxes and leaves
    // both names on disk. Full at save 3, Ann's filing is already on disk and one box is shown.
    const struct {
        int fullAtSave; // 1 is the save before the first part
        QStringList onDisk;
        QString notFiled;
        int noSpaceBoxes;
    } cases[] = {
        {2, {"Outbox:0811;0812"}, "Ann, 0812", 2},
        {3, {"Outbox:0812", "Sent:0811"}, "0812", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fullAtSave);
        ui.boxes.clear();
        // Both rounds start from an empty store, in memory and on disk; otherwise records of the
        // first round would show up in the second.
        store.SetRecords({});
        ASSERT_TRUE(store.SaveStore());
        int saves = 0;
        routine.SetStoreSaver([&] {
            // The limit is set just before the chosen save and stays in force, so the saves after
            // it fail too.
            if (++saves == c.fullAtSave)
                SecureFile::SetSpaceLeftForTesting(0);
            return store.SaveStore();
        });
        const bool sent = SendNew("Ann<0811>;0812", "x");
        // The limit is not tied to this fixture's store, so it is lifted at once, before the
        // checks; an assertion that ended the test first would leave it set.
        SecureFile::SetSpaceLeftForTesting(-1);
        EXPECT_TRUE(sent);
        EXPECT_TRUE(routine.UnsavedChanges());
        EXPECT_EQ(Filed(OnDisk(profile)), c.onDisk);
        const QStringList boxes = ui.BoxTexts();
        // One box per failed save, and after them one that says what the user should do.
        ASSERT_EQ(boxes.size(), c.noSpaceBoxes + 1) << boxes.join('\n').toStdString();
        for (int i = 0; i < c.noSpaceBoxes; ++i) {
            EXPECT_TRUE(
                boxes[i].contains(profile.File("MarvosaSms.dat") + ": No space left on device"))
                << boxes[i].toStdString();
        }
        EXPECT_EQ(boxes.last(),
                  QStringLiteral("The phone took the SMS for %1, but it could not be moved out "
                                 "of the Outbox: the store could not be saved. Do not send it "
                                 "again to them from the Outbox.")
                      .arg(c.notFiled));
    }
    // Two recipients in two rounds: a save that fails must not lead to a part being sent again.
    EXPECT_EQ(link.sent.size(), 4);
}

TEST_F(SendRoutineTest, ProgressNamesEachPartAndRecipient) {
    QStringList steps;
    // Writes down each report with the parts done and the total over all recipients.
    OperationControl control([&](const OperationProgress& p) {
        steps.append(QStringLiteral("%1 [%2/%3]").arg(p.step).arg(p.done).arg(p.total));
    });
    routine.SetControl(&control);
    ASSERT_TRUE(SendNew("Ann<0811>;0812", QString(200, 'g')));
    // 200 characters make two parts, so the total is 2 * 2 = 4. A step is reported before its part
    // goes, with the parts done so far; a last report repeats the final step with 4 of 4, which
    // lets a progress bar fill up.
    EXPECT_EQ(steps, QStringList({"sending part 1 of 2 to Ann, recipient 1 of 2 [0/4]",
                                  "sending part 2 of 2 to Ann, recipient 1 of 2 [1/4]",
                                  "sending part 1 of 2 to 0812, recipient 2 of 2 [2/4]",
                                  "sending part 2 of 2 to 0812, recipient 2 of 2 [3/4]",
                                  "sending part 2 of 2 to 0812, recipient 2 of 2 [4/4]"}));
    steps.clear();
    ASSERT_TRUE(SendNew("0811", "short"));
    // With a single part the wording leaves out the part number.
    EXPECT_EQ(steps.first(), "sending to 0811, recipient 1 of 1 [0/1]");
}

// A cancel is seen before the next part: the part under way is finished, and the message is
// filed as any run that stopped there.
TEST_F(SendRoutineTest, CancelStopsBeforeTheNextPartAndFilesWhatWent) {
    OperationControl control;
    routine.SetControl(&control);
    link.onPart = [&] {
        // With two parts for each recipient, calls 1 and 2 serve Ann and call 3 is the first part
        // to 0812. The cancel comes while that part is under way, yet the part is still accepted
        // and counted.
        if (link.calls == 3) { // the first part to the second recipient is under way
            control.Cancel();
        }
    };
    EXPECT_FALSE(SendNew("Ann<0811>;0812;0813", QString(200, 'c')));
    ASSERT_EQ(link.sent.size(), 3);
    EXPECT_EQ(link.sent[2].number, "0812");
    // 0812 has half the message and 0813 has nothing; both stay in one Outbox record with the
    // whole text, while Ann is in Sent.
    EXPECT_EQ(Filed(store.Records().ToList()), QStringList({"Outbox:0812;0813", "Sent:0811"}));
    EXPECT_TRUE(ui.statuses.contains("sending SMS cancelled"));
    EXPECT_EQ(ui.BoxTexts(),
              QStringList({"0812 got 1 of 2 parts of the message. It was sent to Ann. It stays in "
                           "the Outbox for 0812, 0813 so that it can be sent again."}));

    // A cancel that ends the link's wait inside a part (its AT check) is a cancel too.
    OperationControl inside;
    // A control stays cancelled once Cancel was called, so this step needs a new one.
    routine.SetControl(&inside);
    ui.statuses.clear();
    ui.boxes.clear();
    // Counting starts over so that refuseCall 2 means the second part of this message.
    link.calls = 0;
    link.refuseCall = 2;
    // The cancel and the refusal fall on the same call, as when a wait inside the link is broken
    // off. The link answers Refused, but the user must be told of a cancel and not of a refusal.
    link.onPart = [&] {
        if (link.calls == 2) {
            inside.Cancel();
        }
    };
    EXPECT_FALSE(SendNew("0815", QString(200, 'd')));
    EXPECT_TRUE(ui.statuses.contains("sending SMS cancelled"));
    // The first control is still cancelled from the first step, so the next send is stopped before
    // its first part.
    routine.SetControl(&control);
    link.refuseCall = 0;

    // Cancelled before anything went: nothing is sent, nothing stays behind.
    ui.boxes.clear();
    link.sent.clear();
    link.onPart = nullptr;
    EXPECT_FALSE(SendNew("0814", "never"));
    EXPECT_TRUE(link.sent.isEmpty());
    // Same records as after the step before: 0815 waits because its first part had gone, while
    // 0814 has left nothing.
    EXPECT_EQ(Filed(store.Records().ToList()),
              QStringList({"Outbox:0812;0813", "Sent:0811", "Outbox:0815"}));
    EXPECT_TRUE(ui.boxes.isEmpty()) << ui.BoxTexts().join('|').toStdString();
}

// The prefix is matched without regard to case: PRE: in the settings fits pre: in the text. It is
// taken off the filed copy, not off the message that goes out.
TEST_F(SendRoutineTest, PrefixIsSentButNotFiled) {
    CSetting s(profile.Paths());
    s.SetIsSmsPrefix(1);
    s.SetIsSaveSmsPrefix(1);
    s.SetSmsPrefix("PRE:");
    ASSERT_TRUE(SendNew("0811", "pre:hello"));
    EXPECT_EQ(link.sent[0].text, "pre:hello");
    EXPECT_EQ(store.Records().back().m_strText, "hello");

    // With this setting at 0 the filed copy keeps the prefix as it was typed.
    s.SetIsSaveSmsPrefix(0);
    ASSERT_TRUE(SendNew("0811", "pre:again"));
    EXPECT_EQ(store.Records().back().m_strText, "pre:again");
}

TEST_F(SendRoutineTest, LinkedLogHoldsEachPartOfTheLastRun) {
    ASSERT_TRUE(SendNew("0811", "first"));
    // 152 + 9 = 161 characters, so the message is split in two. The log must then hold these two
    // parts and nothing of the message before.
    ASSERT_TRUE(SendNew("0811", QString(152, 'a') + "tail.tail"));
    const QByteArray bytes = profile.Read("logLinkedSms.txt");
    // The byte order mark of UTF-16 with the low byte first. It is skipped below, and the
    // remaining bytes are halved to give the number of 16-bit units.
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    const QString text = QString::fromUtf16(
        reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    EXPECT_EQ(text, "linksms" + QStringLiteral("sending linked 1\n\rMessage:") + QString(152, 'a') +
                        "\n\rsending linked 2\n\rMessage:tail.tail\n\r");
}

TEST_F(SendRoutineTest, ReferenceRedrawsRemaindersBelowTen) {
    // A reference is the remainder of a draw divided by 65. The draws leave 9, 0 and 42; the first
    // two are below 10 and are drawn again, which keeps references within 10 to 64.
    quint32 draws[] = {65 * 3 + 9, 130, 65 + 42};
    int i = 0;
    routine.SetRandomSource([&] { return draws[i++]; });
    EXPECT_EQ(routine.DrawReference(), 42);
    // One draw for each refused remainder and one for the accepted value.
    EXPECT_EQ(i, 3);
}

// Puts the Outbox run on top of the fixture's routine, so its messages reach the same recording
// link and store.
class OutboxTest : public SendRoutineTest {
protected:
    OutboxTest() : outbox(store, ui, clock, routine) {}
    OutboxSender outbox;
};

TEST_F(OutboxTest, SendsEveryOutboxRecordAndMovesItToSent) {
    store.AddRecord(OutboxRecord("0811", "0811", "one"));
    CSMS inbox = OutboxRecord("0899", "0899", "in");
    inbox.m_strFolder = Folder::Inbox();
    store.AddRecord(inbox);
    store.AddRecord(OutboxRecord("Bob;0813", "0812;0813", "two"));

    const OutboxSender::Result r = outbox.SendOutbox();
    EXPECT_EQ(r.tried, 2);
    EXPECT_EQ(r.failed, 0);
    // One part for the first message and two for the second, which has two recipients. The Inbox
    // record between them is passed over.
    ASSERT_EQ(link.sent.size(), 3);
    EXPECT_EQ(link.sent[2].number, "0813");
    EXPECT_EQ(link.sent[0].flash, 1) << "flash flag of the stored record";
    int sent = 0;
    for (const CSMS& rec : store.Records()) {
        sent += rec.IsInFolder(Folder::Sent());
    }
    EXPECT_EQ(sent, 2);
    // The number counts messages, not recipients: the second message has two recipients but one
    // number.
    EXPECT_TRUE(ui.statuses.contains("Sending sms no:2"));
    EXPECT_EQ(ui.statuses.last(), "SMS from the Outbox has been sent");
    // The view is refreshed once for the run, not after each message.
    EXPECT_EQ(ui.refreshCount, 1);
}

TEST_F(OutboxTest, EmptyOutboxSaysSoWithoutRefresh) {
    EXPECT_EQ(outbox.SendOutbox().tried, 0);
    EXPECT_EQ(ui.statuses.last(), "there's no SMS in outbox");
    EXPECT_EQ(ui.refreshCount, 0);
    EXPECT_EQ(link.opens, 0);
}

TEST_F(OutboxTest, FailedMessageStaysAndIsNotReportedAsSent) {
    store.AddRecord(OutboxRecord("0811", "0811", "one"));
    store.AddRecord(OutboxRecord("0812", "0812", "two"));
    // The first message is refused, and the run still goes on to the second. A failure ends one
    // message, not the whole run.
    link.refuseCall = 1;
    const OutboxSender::Result r = outbox.SendOutbox();
    EXPECT_EQ(r.tried, 2);
    EXPECT_EQ(r.failed, 1);
    EXPECT_TRUE(store.Records().front().IsInFolder(Folder::Outbox()));
    EXPECT_TRUE(store.Records().back().IsInFolder(Folder::Sent()));
    EXPECT_NE(ui.statuses.last(), "SMS from the Outbox has been sent");
}

// Sending the first copy removes its equal from the store too. The run must notice that the second
// record is gone before it comes to it; it then counts one message tried.
TEST_F(OutboxTest, EqualCopiesRemovedByOneSendAreNotSentTwice) {
    CSetting(profile.Paths()).SetIsSaveToSent(0);
    store.AddRecord(OutboxRecord("0811", "0811", "same"));
    store.AddRecord(OutboxRecord("0811", "0811", "same"));
    EXPECT_EQ(outbox.SendOutbox().tried, 1);
    EXPECT_EQ(link.sent.size(), 1);
    EXPECT_EQ(store.Count(), 0);
}

TEST_F(OutboxTest, CancelEndsTheRunBeforeTheNextMessage) {
    store.AddRecord(OutboxRecord("0811", "0811", "one"));
    store.AddRecord(OutboxRecord("0812", "0812", "two"));
    store.AddRecord(OutboxRecord("0813", "0813", "three"));
    QStringList steps;
    OperationControl control([&](const OperationProgress& p) {
        // Reports about single parts may come through the same control, so just the steps that
        // count messages are kept.
        if (p.step.startsWith("Sending sms no:")) {
            steps.append(QStringLiteral("%1 [%2/%3]").arg(p.step).arg(p.done).arg(p.total));
        }
    });
    outbox.SetControl(&control);
    link.onPart = [&] {
        // Each message is one part, so the cancel falls within the second message. That one is
        // finished and filed in Sent, and the third is not started.
        if (link.calls == 2) {
            control.Cancel();
        }
    };
    bool received = false;
    // The callback sets the flag and returns true, so the false result comes from the cancelled
    // run, and receiving is not started after a cancel.
    EXPECT_FALSE(outbox.SendAndReceive([&] { return received = true; }));
    EXPECT_FALSE(received);
    EXPECT_EQ(link.sent.size(), 2);
    EXPECT_EQ(Filed(store.Records().ToList()),
              QStringList({"Sent:0811", "Sent:0812", "Outbox:0813"}));
    EXPECT_EQ(steps, QStringList({"Sending sms no:1 [0/3]", "Sending sms no:2 [1/3]"}));
    // The total here is the number of messages tried, not the three that were queued.
    EXPECT_EQ(ui.statuses.last(), "sending SMS from the Outbox cancelled; 2 of 2 SMS sent");
}

TEST_F(OutboxTest, SendAndReceiveWaitsTwoSecondsThenReceives) {
    store.AddRecord(OutboxRecord("0811", "0811", "one"));
    // Stays -1 if the callback is not called. The time is read from the fake clock, so the pause
    // of two seconds is checked without the test having to wait for it.
    qint64 receivedAt = -1;
    EXPECT_TRUE(outbox.SendAndReceive([&] {
        receivedAt = clock.MonotonicMs();
        return true;
    }));
    EXPECT_EQ(link.sent.size(), 1);
    EXPECT_EQ(receivedAt, 2000);
}

// Two queued copies of one message written in the same second: sending the second one by its
// id files that one in Sent and leaves the first where it was. (Without Sent, equal copies go
// with the message as they always did, so that the Outbox does not send them twice.)
TEST_F(SendRoutineTest, TheRecordNamedByItsIdIsTheOneFiled) {
    CSetting(profile.Paths()).SetIsSaveToSent(1);
    const RecordId first = store.AddRecord(OutboxRecord("Ann", "+6281234567890", "same")).m_nId;
    const RecordId second = store.AddRecord(OutboxRecord("Ann", "+6281234567890", "same")).m_nId;
    // The two records have equal contents, so the id is what tells them apart. A search by content
    // would find the first one and file the wrong record.
    ASSERT_TRUE(routine.SendSilent(*store.Record(second)));
    // Checked before it is followed, since an id that is no longer in the store would give nothing
    // to look into.
    ASSERT_TRUE(store.Record(first));
    EXPECT_TRUE(store.Record(first)->IsInFolder(Folder::Outbox()));
    ASSERT_TRUE(store.Record(second));
    EXPECT_TRUE(store.Record(second)->IsInFolder(Folder::Sent()));
    EXPECT_EQ(store.Count(), 2);
}

} // namespace

// Only the recipients filed in Sent have parts whose reports can be shown; a recipient the run
// did not serve, or a run without copies in Sent, leaves nothing.
TEST_F(SendRoutineTest, TheDeliveryLogKeepsThePartsOfTheRecipientsFiledInSent) {
    link.references = true;
    // 200 characters make two parts, so 0811 is served by calls 1 and 2, and 0822 gets call 3
    // before call 4 is refused. 0822 is therefore not filed in Sent, and even the part it did get
    // is left out of the log.
    link.refuseCall = 4; // the second part to the second recipient
    const QString text(200, QLatin1Char('x'));
    EXPECT_FALSE(SendNew(QStringLiteral("0811;0822"), text));
    DeliveryLog log;
    ASSERT_TRUE(log.Load(profile.File(DeliveryLog::FileName()), nullptr));
    ASSERT_EQ(log.parts.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const DeliveryLog::Part& p = log.parts.at(i);
        EXPECT_EQ(p.recipient, QStringLiteral("0811"));
        EXPECT_EQ(p.part, i + 1);
        EXPECT_EQ(p.parts, 2);
        // The references named by the link for calls 1 and 2, that is 100 + 1 and 100 + 2. They
        // are the phone's numbers, not the ones drawn to link the parts.
        EXPECT_EQ(p.reference, 101 + i);
        // Year, month, day, hour, minute and second with two digits each, taken from the clock: 26
        // 12 22 11 05 07.
        EXPECT_EQ(p.stamp, QStringLiteral("261222110507"));
        // Both entries hold the whole message and not their own piece of it.
        EXPECT_EQ(p.text, text);
        EXPECT_EQ(p.sent, clock.Now().toUTC());
        EXPECT_EQ(p.status, -1);
    }

    CSetting(profile.Paths()).SetIsSaveToSent(0);
    link.refuseCall = 0;
    EXPECT_TRUE(SendNew(QStringLiteral("0833"), QStringLiteral("short")));
    ASSERT_TRUE(log.Load(profile.File(DeliveryLog::FileName()), nullptr));
    // The message to 0833 went but was not filed, so it adds nothing. The two entries of the
    // earlier run are still there: a new run does not start the log over.
    EXPECT_EQ(log.parts.size(), 2);
}
