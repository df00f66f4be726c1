// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtPrinters.h"
#include "TempProfile.h"
#include "app/CMarvosa_smsDoc.h"
#include "contacts/CContactTable.h"
#include "contacts/ContactNameRebuilder.h"
#include "contacts/VCardAddressBook.h"
#include "services/Notifier.h"
#include "services/RecordingUserInterface.h"

#include <gtest/gtest.h>

namespace {

// Runs RebuildContactNames against a message store and a contact table, with a recording user
// interface that captures boxes and status texts. The fixture hands two contacts straight to the
// table, without writing a contacts file. Each test adds records, queues the answer to the
// question, calls the rebuild and then compares the records and the recorded output. The answer
// has to be queued before the call, because the rebuild asks while it runs.
const QString kQuestion = QStringLiteral(
    "This process will search contact name based on mobile phone number. Make sure the numbers "
    "already written to Outlook Contact. Do you want to continue ?");

CSMS Received(const QString& from, const QString& number) {
    CSMS r;
    r.m_strFrom = from;
    r.m_strFromNumber = number;
    r.m_strFolder = Folder::Inbox();
    return r;
}

// Several recipients share one field, separated by ";", with names in the same order as the
// numbers. The sender stays empty.
CSMS Written(const QString& numbers, const QString& names) {
    CSMS r;
    r.m_strToNumber = numbers;
    r.m_strToName = names;
    r.m_strFolder = Folder::Sent();
    return r;
}

struct RebuildFixture : ::testing::Test {
    void SetUp() override {
        AddressBookContact ann;
        ann.fileAs = QStringLiteral("Ann");
        ann.numbers[NumberKinds::Index(NumberKind::Mobile)] = QStringLiteral("+49 171 1112223");
        AddressBookContact bob;
        bob.fileAs = QStringLiteral("Bob");
        bob.numbers[NumberKinds::Index(NumberKind::Home)] = QStringLiteral("030 4445556");
        table.SetContacts({ann, bob});
    }
    // Declaration order matters: store and table are built from profile, ui and book, so those
    // must be constructed first.
    TempProfile profile;
    RecordingUserInterface ui;
    CMarvosa_smsDoc store{profile.Paths(), ui};
    VCardAddressBook book{profile.File("contacts.vcf")};
    CContactTable table{book, ui};
    RecordingNotifier notifier;
};

TEST_F(RebuildFixture, SetsSenderAndRecipientNamesWithProgress) {
    store.AddRecord(Received("old name", "+491711112223"));
    // Both numbers are in the other form than the contact's: 01711112223 has to find +49 171
    // 1112223, and +49304445556 has to find 030 4445556.
    store.AddRecord(Written("01711112223;+49304445556", "x;y"));
    store.AddRecord(Received("+1555", "+15550001111")); // not a contact
    ui.QueueAnswers({MsgAnswer::Yes});

    // The result counts records gone through, not names found: the third has no contact and still
    // counts.
    EXPECT_EQ(RebuildContactNames(store, table, ui, &notifier), 3);

    auto it = store.Records().begin();
    EXPECT_EQ(it->m_strFrom, "Ann");
    ++it;
    EXPECT_EQ(it->m_strToName, "Ann;Bob"); // no ";" at the end
    EXPECT_EQ(it->m_strFrom, "");
    ++it;
    EXPECT_EQ(it->m_strFrom, "15550001111"); // the number as the lookup gives it, "+" removed
    // Percentages are cut, not rounded: 2 of 3 gives 66. The second 100% is a closing status that
    // does not belong to a record.
    EXPECT_EQ(ui.statuses, QStringList({"Looking contacts : 33%", "Looking contacts : 66%",
                                        "Looking contacts : 100%", "Looking contacts : 100%"}));
    ASSERT_EQ(ui.boxes.size(), 2);
    EXPECT_EQ(ui.boxes[0].text, kQuestion);
    EXPECT_EQ(ui.boxes[0].caption, "Confirmation");
    EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(ui.boxes[1].text, "Lookup contacts finished. 3 SMS has been processed.");
    EXPECT_EQ(ui.boxes[1].caption, "Success");
    EXPECT_EQ(ui.refreshCount, 1);
    EXPECT_EQ(ui.waitCursorCalls, QList<bool>({true, false}));
    EXPECT_FALSE(notifier.displayAwake);
}

TEST_F(RebuildFixture, NoChangesNothingAndEmptyStoreStillReports) {
    store.AddRecord(Received("old name", "+491711112223"));
    ui.QueueAnswers({MsgAnswer::No});
    // -1 means the user declined, which keeps it apart from 0 for an empty store.
    EXPECT_EQ(RebuildContactNames(store, table, ui), -1);
    EXPECT_EQ(store.Records().front().m_strFrom, "old name");
    EXPECT_EQ(ui.boxes.size(), 1);

    TempProfile other;
    RecordingUserInterface ui2;
    CMarvosa_smsDoc empty{other.Paths(), ui2};
    ui2.QueueAnswers({MsgAnswer::Yes});
    EXPECT_EQ(RebuildContactNames(empty, table, ui2), 0);
    EXPECT_EQ(ui2.BoxTexts(),
              QStringList({kQuestion, "Lookup contacts finished. 0 SMS has been processed."}));
    // With no records just the closing status is left, so no percentage is worked out from a total
    // of zero.
    EXPECT_EQ(ui2.statuses, QStringList({"Looking contacts : 100%"}));
}

} // namespace
