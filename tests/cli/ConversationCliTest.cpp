// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliRunner.h"
#include "TempProfile.h"
#include "app/StoreArchive.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// Stores six messages and one contact in a profile, then checks how the conversation commands
// group, name, count and order them. Record builds a message dated December 26 and puts the number
// on the sender's side for the Inbox and on the recipient's side for other folders. The fixture
// encodes these into the store file directly, so no command has to run first. Json runs a command
// and parses its output, and Texts cuts that down to the message texts for comparing order.
CSMS Record(const QString& folder, const QString& number, const QString& text, const char* day,
            const char* hour, bool read = true) {
    CSMS r;
    r.m_strDay = QLatin1String(day), r.m_strMonth = "12", r.m_strYear = "26";
    r.m_strHour = QLatin1String(hour), r.m_strMinute = "00", r.m_strSecond = "00";
    r.m_strFolder = folder, r.m_strText = text, r.m_bRead = read ? 1 : 0;
    if (folder == "Inbox")
        r.m_strFromNumber = number, r.m_strFrom = number;
    else
        r.m_strToNumber = number;
    return r;
}

// The records give Ann four messages, two of them unread, and Bob two, one unread. The draft goes
// to both numbers and counts in each conversation.
class ConversationCli : public ::testing::Test {
protected:
    void SetUp() override {
        // Ann's number is in the address book in its national form; her messages use both.
        const std::list<CSMS> records{
            Record("Inbox", "+6281234567890", "first\nsecond line", "20", "09", false),
            Record("Sent", "081234567890", "reply", "20", "10"),
            Record("Inbox", "+4915112345678", "from Bob", "21", "08", false),
            Record("Inbox", "+6281234567890", "stored late, sent early", "19", "07", false),
            Record("Drafts", "0812 3456 7890;+4915112345678", "to both", "18", "12"),
            Record("Inbox", QString(), "SMS STATUS REPORT. Recipient:081234567890. x", "21", "09"),
        };
        ASSERT_TRUE(profile.Write("MarvosaSms.dat", StoreArchive::Encode(records)));
        ASSERT_TRUE(profile.Write("contacts.vcf", "BEGIN:VCARD\nVERSION:3.0\nFN:Ann\n"
                                                  "TEL;TYPE=CELL:081234567890\nEND:VCARD\n"));
    }

    QJsonArray Json(const QStringList& args) {
        // The check of the exit code is an EXPECT because ASSERT needs a function returning void.
        // Output that is no JSON array parses to an empty one, which the callers' size or content
        // checks then catch.
        const CliRun r = RunCli(profile, args + QStringList{"--json"});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        return QJsonDocument::fromJson(r.out.toUtf8()).array();
    }

    TempProfile profile;
};

QStringList Texts(const QJsonArray& records) {
    QStringList texts;
    for (const QJsonValue& v : records)
        texts << v.toObject().value("text").toString();
    return texts;
}

} // namespace

TEST_F(ConversationCli, ConversationsNewestFirstWithNameCountsAndLastRecord) {
    const QJsonArray list = Json({"conversations"});
    ASSERT_EQ(list.size(), 2); // the status report is no conversation of its own
    // Bob comes first because his last message is from the 21st at 08:00 and Ann's from the 20th
    // at 10:00. The status report at 09:00 on the 21st is newer than both and would head the list
    // if it counted.
    const QJsonObject bob = list[0].toObject();
    EXPECT_EQ(bob.value("party"), "+4915112345678");
    EXPECT_EQ(bob.value("name"), "");
    EXPECT_EQ(bob.value("count"), 2);
    EXPECT_EQ(bob.value("unread"), 1);
    EXPECT_EQ(bob.value("last").toObject().value("text"), "from Bob");
    const QJsonObject ann = list[1].toObject();
    EXPECT_EQ(ann.value("name"), "Ann");
    EXPECT_EQ(ann.value("party"), "081234567890"); // as her newest message gives it
    EXPECT_EQ(ann.value("count"), 4);
    EXPECT_EQ(ann.value("unread"), 2);
    const QJsonObject last = ann.value("last").toObject();
    EXPECT_EQ(last.value("text"), "reply");
    EXPECT_EQ(last.value("folder"), "Sent");

    const CliRun text = RunCli(profile, {"conversations"});
    ASSERT_EQ(text.code, 0) << text.err.toStdString();
    // The fields are separated by tabs. A party with a name is shown as the name with the number
    // in angle brackets, one without a name as the bare number.
    EXPECT_EQ(text.out, "21/12/26 08:00:00\t+4915112345678\t2 messages\t1 unread\tfrom Bob\n"
                        "20/12/26 10:00:00\tAnn <081234567890>\t4 messages\t2 unread\treply\n");
}

TEST_F(ConversationCli, ConversationByAnyFormOfTheNumberOrByNameInTimeOrder) {
    // By date these are the 18th, the 19th, then the 20th at 09:00 and at 10:00, which are the
    // stored positions 4, 3, 0 and 1.
    const QStringList expected{"to both", "stored late, sent early", "first\nsecond line", "reply"};
    // Each form must find the messages stored with +62 as well as those stored with the leading 0;
    // the name matches whatever its case.
    for (const char* party : {"+62 812-3456-7890", "6281234567890", "ann"}) {
        SCOPED_TRACE(party);
        EXPECT_EQ(Texts(Json({"conversation", party})), expected);
    }
    // Each record exactly as list --json prints it.
    const QJsonArray all = Json({"list"});
    const QJsonArray bob = Json({"conversation", "+4915112345678"});
    // Reading past the end of a const QJsonArray gives an undefined value, and two of those
    // compare equal, so the size is settled before the records are compared.
    ASSERT_EQ(bob.size(), 2);
    EXPECT_EQ(bob[0], all[4]);
    EXPECT_EQ(bob[1], all[2]);

    const CliRun text = RunCli(profile, {"conversation", "Ann"});
    ASSERT_EQ(text.code, 0);
    // One of the four messages has a line break in its text. Four line ends in all mean that it is
    // still printed on a single line.
    EXPECT_EQ(text.out.count('\n'), 4);
    EXPECT_TRUE(text.out.startsWith("18/12/26 12:00:00\tDrafts\t")) << text.out.toStdString();
}

TEST_F(ConversationCli, UnknownPartyFailsAndAMissingOneIsAUsageError) {
    const CliRun nobody = RunCli(profile, {"conversation", "Carol"});
    EXPECT_EQ(nobody.code, 1);
    EXPECT_TRUE(nobody.err.contains("no messages with Carol")) << nobody.err.toStdString();
    // A missing party, a blank one and a surplus argument are all refused as usage errors, unlike
    // the well-formed name above that matches nobody.
    EXPECT_EQ(RunCli(profile, {"conversation"}).code, 2);
    EXPECT_EQ(RunCli(profile, {"conversation", " "}).code, 2);
    EXPECT_EQ(RunCli(profile, {"conversations", "extra"}).code, 2);
}
