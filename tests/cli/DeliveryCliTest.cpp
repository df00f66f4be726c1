// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliRunner.h"
#include "TempProfile.h"
#include "VirtualPhone.h"
#include "link/operations/DeliveryLog.h"
#include "settings/CSetting.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// Follows a sent message of several parts from "sent" to its final delivery state. Each test sends
// through a virtual phone that hands out references and queues status reports, then runs receive
// to fetch them, and finally reads the state from the Sent record in list --json. The profile
// carries what links the two runs, so sending and receiving must use the same one, in that order.
// In the phone's report list 00 leads to "delivered", 46 to "failed", and "-" holds a report back.
const QString kRecipient = QStringLiteral("+6281234567890");

CliRun Cli(const TempProfile& profile, const VirtualPhone& phone, const QStringList& args) {
    return RunCli(profile, QStringList{"--device", phone.Device()} + args);
}

// Sends a message of three parts (400 characters) and gives whether the CLI took it.
::testing::AssertionResult SendThreeParts(const TempProfile& profile, const VirtualPhone& phone,
                                          QChar fill) {
    // A 7-bit message in parts takes 153 characters per part, so 400 need three (two hold 306).
    // The fill letter makes the text unique, and the tests find the record again by that text.
    const CliRun r =
        Cli(profile, phone, {"send", "--to", kRecipient, "--text", QString(400, fill)});
    if (r.code != 0)
        return ::testing::AssertionFailure() << "send: " << r.err.toStdString();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Receive(const TempProfile& profile, const VirtualPhone& phone) {
    // Returning an AssertionResult lets the caller's ASSERT_TRUE stop the test and still print the
    // command's stderr.
    const CliRun r = Cli(profile, phone, {"receive"});
    if (r.code != 0)
        return ::testing::AssertionFailure() << "receive: " << r.err.toStdString();
    return ::testing::AssertionSuccess();
}

QJsonArray List(const TempProfile& profile) {
    const CliRun r = RunCli(profile, {"list", "--json"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    return QJsonDocument::fromJson(r.out.toUtf8()).array();
}

// The Sent record of that text, as list --json gives it.
QJsonObject SentRecord(const TempProfile& profile, const QString& text) {
    // The first match wins, so messages sent in one test need different texts. With no match the
    // empty object gives an empty state, which fails the caller's comparison.
    for (const QJsonValue& v : List(profile)) {
        const QJsonObject o = v.toObject();
        if (o.value("folder") == "Sent" && o.value("text") == text)
            return o;
    }
    return {};
}

QString State(const QJsonObject& record) {
    // Qt answers a missing key with an empty object or string, so a record without delivery data
    // gives "" here.
    return record.value("delivery").toObject().value("state").toString();
}

int InboxCount(const TempProfile& profile) {
    int n = 0;
    for (const QJsonValue& v : List(profile))
        n += v.toObject().value("folder") == "Inbox";
    return n;
}

} // namespace

TEST(DeliveryCli, ThreePartsAreDeliveredOnlyOnceEveryReportCame) {
    TempProfile profile;
    // Held by pointer because the phone is replaced halfway by one that starts from an edited
    // state. Its list has one entry per part, and the third part gets no report yet.
    auto phone = std::make_unique<VirtualPhone>(VirtualPhone::State({}, {}),
                                                QStringList{"--status-reports", "00,00,-"});
    ASSERT_TRUE(phone->Start()) << phone->Error().toStdString();
    ASSERT_TRUE(SendThreeParts(profile, *phone, QLatin1Char('a')));
    const QString text(400, QLatin1Char('a'));
    // Sent but nothing heard yet: no state is claimed beyond "sent".
    EXPECT_EQ(State(SentRecord(profile, text)), "sent");
    // The delivery log is writable by its owner and closed to reading and writing by group and
    // others.
    const QFile::Permissions mode = QFileInfo(profile.File(DeliveryLog::FileName())).permissions();
    EXPECT_TRUE(mode & QFile::WriteOwner);
    EXPECT_FALSE(mode &
                 (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));

    ASSERT_TRUE(Receive(profile, *phone));
    QJsonObject record = SentRecord(profile, text);
    // Two of three reports are in, and both are good, yet the message as a whole is still
    // undecided.
    EXPECT_EQ(State(record), "pending");
    EXPECT_GE(InboxCount(profile), 1); // the reports stay in the Inbox as records

    // The third report comes in a later retrieval. Parts sent in one second get reports whose
    // records read the same in the Inbox: it is matched all the same.
    phone->Stop();
    QJsonObject state = phone->ReadState();
    const QJsonArray sent = state.value("sent").toArray();
    ASSERT_EQ(sent.size(), 3);
    QJsonObject memories = state.value("memories").toObject();
    QJsonObject me = memories.value("ME").toObject();
    QJsonArray messages = me.value("messages").toArray();
    // Both earlier reports are still in the phone's memory, so the next retrieval meets them again
    // beside the new one and must not count them as the missing part.
    ASSERT_EQ(messages.size(), 2);
    // The missing report is a copy of the second with only the reference changed, so it has the
    // same recipient and times and can be told apart by the reference alone.
    QString third = messages.last().toObject().value("pdu").toString();
    // The PDU starts with the length of the service centre field in octets. With 07 that is (1 +
    // 7) * 2 = 16 hex digits, and 2 more for the first octet put the reference at position 18.
    const int mrAt = (1 + third.left(2).toInt(nullptr, 16)) * 2 + 2; // after the first octet
    // Proves the computed position before anything is overwritten: the value there must be the
    // reference of the second part.
    ASSERT_EQ(third.mid(mrAt, 2).toInt(nullptr, 16),
              sent.at(1).toObject().value("reference").toInt());
    // A reference fills exactly two hex digits, so it is padded with a zero: 10 becomes 0A. A
    // shorter string would shift the rest of the PDU.
    third.replace(
        mrAt, 2,
        QStringLiteral("%1")
            .arg(sent.at(2).toObject().value("reference").toInt(), 2, 16, QLatin1Char('0'))
            .toUpper());
    messages.append(VirtualPhone::Message(40, 0, third));
    // Qt's JSON values are copies, so each changed level has to be put back into the one above it:
    // messages into ME, ME into memories, memories into the state.
    me.insert("messages", messages);
    memories.insert("ME", me);
    state.insert("memories", memories);
    phone = std::make_unique<VirtualPhone>(state, QStringList{});
    ASSERT_TRUE(phone->Start()) << phone->Error().toStdString();
    ASSERT_TRUE(Receive(profile, *phone));

    record = SentRecord(profile, text);
    const QJsonObject delivery = record.value("delivery").toObject();
    EXPECT_EQ(delivery.value("state"), "delivered");
    EXPECT_TRUE(QDateTime::fromString(delivery.value("time").toString(), Qt::ISODate).isValid());
    EXPECT_FALSE(delivery.contains("summary")); // one recipient
    // Every stored field is there as before, and nothing else.
    record.remove("delivery");
    // The count is that of a stored record's fields in list --json, so a field added to that
    // output changes this number.
    EXPECT_EQ(record.keys().size(), 17);
    EXPECT_EQ(record.value("toNumber"), kRecipient) << "the \"+\" stays with the number";
}

TEST(DeliveryCli, OnePermanentFailureFailsTheMessage) {
    TempProfile profile;
    // The failure sits between two good reports, so a good one that comes after it must not turn
    // the message back to delivered.
    VirtualPhone phone(VirtualPhone::State({}, {}), {"--status-reports", "00,46,00"});
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    ASSERT_TRUE(SendThreeParts(profile, phone, QLatin1Char('b')));
    ASSERT_TRUE(Receive(profile, phone));
    const QJsonObject delivery =
        SentRecord(profile, QString(400, QLatin1Char('b'))).value("delivery").toObject();
    EXPECT_EQ(delivery.value("state"), "failed");
    EXPECT_TRUE(delivery.value("note").toString().contains("SM Validity Period Expired"))
        << delivery.value("note").toString().toStdString();
}

// References run 0..255 and come round again: a report belongs to the latest part of its
// reference and recipient, and a reference past 255 is 0.
TEST(DeliveryCli, ReferencesThatWrapMatchTheRightMessage) {
    TempProfile profile;
    {
        // Starting at 254, the three parts get 254, 255 and 0. The block ends this phone before
        // the second one starts.
        VirtualPhone phone(VirtualPhone::State({}, {}),
                           {"--first-reference", "254", "--status-reports", "00"});
        ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
        ASSERT_TRUE(SendThreeParts(profile, phone, QLatin1Char('c')));
        QList<int> references;
        for (const QJsonValue& v : phone.ReadState().value("sent").toArray())
            references.append(v.toObject().value("reference").toInt());
        EXPECT_EQ(references, (QList<int>{254, 255, 0}));
        ASSERT_TRUE(Receive(profile, phone));
        EXPECT_EQ(State(SentRecord(profile, QString(400, QLatin1Char('c')))), "delivered");
    }
    // Another phone (or the same one much later) gives the same references again.
    VirtualPhone phone(VirtualPhone::State({}, {}),
                       {"--first-reference", "254", "--status-reports", "46"});
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    ASSERT_TRUE(SendThreeParts(profile, phone, QLatin1Char('d')));
    ASSERT_TRUE(Receive(profile, phone));
    // The log now knows two parts for each of these references and the same recipient. The bad
    // reports must go to the newer message, and the older one keeps its finished state.
    EXPECT_EQ(State(SentRecord(profile, QString(400, QLatin1Char('d')))), "failed");
    EXPECT_EQ(State(SentRecord(profile, QString(400, QLatin1Char('c')))), "delivered");
}

TEST(DeliveryCli, WithoutCopiesInSentNothingIsKept) {
    TempProfile profile;
    // Must be set before sending, as it decides whether a Sent copy is made. Without one there is
    // no record to show a state on, so no log is written even though reports come in.
    ASSERT_TRUE(CSetting(profile.Paths()).SetIsSaveToSent(0));
    VirtualPhone phone(VirtualPhone::State({}, {}), {"--status-reports", "00"});
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    ASSERT_TRUE(SendThreeParts(profile, phone, QLatin1Char('e')));
    ASSERT_TRUE(Receive(profile, phone));
    EXPECT_FALSE(QFileInfo::exists(profile.File(DeliveryLog::FileName())));
    for (const QJsonValue& v : List(profile))
        EXPECT_FALSE(v.toObject().contains("delivery"));
}
