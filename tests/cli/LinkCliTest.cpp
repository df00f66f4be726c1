// SPDX-License-Identifier: GPL-3.0-or-later
// mrsms-cli's phone commands against the virtual phone and the demo phone.
#include "CliRunner.h"
#include "TempProfile.h"
#include "VirtualPhone.h"
#include "settings/CSetting.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// A DELIVER from +6281234567890, "Hello from Ann".
constexpr const char* kAnn =
    "07916218010000F0040D91261832547698F00000622102010010000EC8329BFD0699E5EF3628E87603";

TEST(LinkCli, ReceivePrintsTheCountThenEachNewMessage) {
    // The first list fills the phone memory (ME), the second the SIM (SM). The message sits at
    // index 3, the number that later delete commands and error lines use.
    VirtualPhone phone(VirtualPhone::State({}, QJsonArray{VirtualPhone::Message(3, 1, kAnn)}));
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    TempProfile profile;
    CliRun r = RunCli(profile, {"--device", phone.Device(), "receive"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    // Exactly two lines: the count and one record, with nothing else mixed into stdout.
    ASSERT_EQ(lines.size(), 2) << r.out.toStdString();
    EXPECT_EQ(lines.at(0), QStringLiteral("1 new SMS"));
    // Only the end of the line is compared, so the fields before the folder are left open.
    EXPECT_TRUE(
        lines.at(1).endsWith(QStringLiteral("\tInbox\t+6281234567890\tnew\tHello from Ann")))
        << lines.at(1).toStdString();
    // The same profile is used again, so the message is already in its store and must not be
    // counted as new a second time.
    r = RunCli(profile, {"--device", phone.Device(), "receive"});
    EXPECT_EQ(r.out, QStringLiteral("0 new SMS\n"));
}

TEST(LinkCli, FailureExitsOneWithTheMessageAndItsReasonOnStderr) {
    TempProfile profile;
    const CliRun r = RunCli(profile, {"--device", "/dev/no-such-phone", "receive"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("fail opening the connection")))
        << r.err.toStdString();
    // The box names no device; without --verbose the reason line used to be lost.
    EXPECT_TRUE(r.err.contains(QStringLiteral("mrsms-cli: Cannot open /dev/no-such-phone: ")))
        << r.err.toStdString();
    // A failed run prints no count, so a script reading stdout cannot take it for an empty phone.
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
}

// The other commands that talk to the phone name the device and why it could not be opened.
TEST(LinkCli, EveryPhoneCommandSaysWhichDeviceFailedAndWhy) {
    TempProfile profile;
    const QStringList commands[] = {{"send", "--to", "0811", "--text", "x"},
                                    {"smsc"},
                                    {"test-connection"},
                                    {"dial", "0811"},
                                    {"phonebook", "--direction", "to-pc"}};
    // The device option goes before the command name, so the same two arguments can be put in
    // front of each list. The command is added to the failure text because the loop would
    // otherwise not tell which one broke.
    for (const QStringList& command : commands) {
        const CliRun r = RunCli(profile, QStringList{"--device", "/dev/no-such-phone"} + command);
        EXPECT_EQ(r.code, 1) << command.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("fail opening the connection")))
            << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("mrsms-cli: Cannot open /dev/no-such-phone: ")))
            << command.join(' ').toStdString() << ": " << r.err.toStdString();
    }
}

// A retrieval the phone refused used to print "0 new SMS" and exit 0; so did "invalid memory
// index" for a storage that had just counted its message.
TEST(LinkCli, RefusedListingExitsOneNamingTheStorage) {
    const struct {
        const char* code;
        const char* reason;
    } cases[] = {
        {"500", "the phone refused the listing: +CMS ERROR: 500"},
        {"321", "the phone counted 1 message(s) but refused the listing: +CMS ERROR: 321 "
                "(invalid memory index)"},
    };
    for (const auto& c : cases) {
        VirtualPhone phone(VirtualPhone::State({}, QJsonArray{VirtualPhone::Message(3, 1, kAnn)}),
                           {"--cms-error", QString::fromLatin1(c.code) + ":AT+CMGL"});
        ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
        TempProfile profile;
        const CliRun r = RunCli(profile, {"--device", phone.Device(), "receive"});
        EXPECT_EQ(r.code, 1) << c.code;
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("mrsms-cli: Reading the SIM (SM) failed: ") +
                                   QString::fromLatin1(c.reason)))
            << r.err.toStdString();
    }
}

TEST(LinkCli, RefusedDeleteExitsOneAfterPrintingWhatWasStored) {
    // The phone answers ERROR to the deletion of index 3 only, so listing and reading still work
    // and the run fails at its last step.
    VirtualPhone phone(VirtualPhone::State({}, QJsonArray{VirtualPhone::Message(3, 1, kAnn)}),
                       {"--error", "AT+CMGD=3"});
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    TempProfile profile;
    // Switches on deletion after retrieval in the profile's settings. It has to be saved before
    // the command starts, since the program runs as a separate process and reads the profile for
    // itself.
    CSetting(profile.Paths()).SetIsHapus(1);
    const CliRun r = RunCli(profile, {"--device", phone.Device(), "receive"});
    EXPECT_EQ(r.code, 1);
    // The message was stored before its deletion was tried, so the count is still printed although
    // the exit code is 1.
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("1 new SMS\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("Not deleted from the phone: SMS 3 in SM (ERROR)")))
        << r.err.toStdString();
    // The refused message is still on the phone, as the error line says.
    EXPECT_EQ(phone.MessageIndexes("SM"), QList<int>{3});
}

// SIM records padded with FF past the user data (the length field right) used to be skipped
// without a word: "1 new SMS", exit 0, the rest left unseen on the phone.
TEST(LinkCli, PaddedRecordsAreReceivedAndWhatCannotBeReadIsNamed) {
    std::unique_ptr<VirtualPhone> demo = VirtualPhone::Demo({"--pdu-padding", "30"});
    ASSERT_TRUE(demo) << "mrsms-phone --seed-demo failed";
    ASSERT_TRUE(demo->Start()) << demo->Error().toStdString();
    const int onPhone = demo->Messages("ME").size() + demo->Messages("SM").size();
    ASSERT_GE(onPhone, 5);
    TempProfile profile;
    CSetting(profile.Paths()).SetIsHapus(1);
    CliRun r = RunCli(profile, {"--device", demo->Device(), "receive"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_GE(r.out.section(' ', 0, 0).toInt(), 5) << r.out.toStdString();
    EXPECT_EQ(demo->Messages("ME").size() + demo->Messages("SM").size(), 0);

    // Not a PDU at all, padded or not: it stays, and the run says which it is.
    VirtualPhone phone(VirtualPhone::State(
                           {}, QJsonArray{VirtualPhone::Message(3, 1, kAnn),
                                          VirtualPhone::Message(4, 1, "07916218010000F0040D9126")}),
                       {"--pdu-padding", "30"});
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    r = RunCli(profile, {"--device", phone.Device(), "receive"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("1 new SMS\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral(
        "mrsms-cli: 1 message could not be read and stays on the phone: SMS 4 in SM (")))
        << r.err.toStdString();
    EXPECT_EQ(phone.MessageIndexes("SM"), QList<int>{4});
}

TEST(LinkCli, SmscDialAndTheirUsageErrors) {
    VirtualPhone phone;
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    TempProfile profile;
    CliRun r = RunCli(profile, {"--device", phone.Device(), "smsc"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("+6281100000\n"));
    // The --yes option answers the confirmation in advance, as nobody is there to reply.
    r = RunCli(profile, {"--device", phone.Device(), "--yes", "smsc", "--write", "0811"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(phone.ReadState().value("smsc").toString(), QStringLiteral("0811"));
    // Sent as it stands, the text after the semicolon would reach the modem as a further command.
    // The number has to be refused as a whole, so the phone records no call at all.
    r = RunCli(profile, {"--device", phone.Device(), "dial", "0812;ATH"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(phone.Calls().isEmpty());
    // Usage errors are found without a device: neither of these two runs names one.
    EXPECT_EQ(RunCli(profile, {"dial"}).code, 2);
    EXPECT_EQ(RunCli(profile, {"receive", "extra"}).code, 2);
    r = RunCli(profile, {"--device", phone.Device(), "test-connection"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
}

// The demo's samples hold a sent message as well as received ones; receive prints each
// record exactly as list does.
TEST(LinkCli, DemoPhoneGivesItsSampleMessagesOnceAndReceivePrintsThemAsList) {
    TempProfile profile;
    CliRun r = RunCli(profile, {"--device", "demo:", "receive"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // The first word of the output is the count, as in "5 new SMS". Should the text not begin with
    // a number, toInt gives 0 and the next check fails.
    const int count = r.out.section(' ', 0, 0).toInt();
    EXPECT_GE(count, 5) << r.out.toStdString();
    const CliRun list = RunCli(profile, {"list"});
    // Dropping the first line, the count, leaves the records, which must match the output of list
    // character for character.
    EXPECT_EQ(r.out.section('\n', 1).toStdString(), list.out.toStdString());
    EXPECT_TRUE(list.out.contains(QStringLiteral("\tSent\tto "))) << list.out.toStdString();
    r = RunCli(profile, {"--device", "demo:", "receive"});
    EXPECT_EQ(r.out, QStringLiteral("0 new SMS\n"));
}

// A cron retrieval from a slow phone while the user sends: both load the store and save it at
// their end, so without a lock the later save drops what the other one filed.
TEST(LinkCli, ReceiveAndSendAtTheSameTimeKeepBothRecords) {
    // The slowed phone stretches the retrieval, so that it is still running when the send command
    // starts.
    VirtualPhone phone(VirtualPhone::State({}, QJsonArray{VirtualPhone::Message(3, 1, kAnn)}),
                       {"--slow", "100"});
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    TempProfile profile;
    QProcess receive;
    receive.start(QStringLiteral(MRSMS_CLI_BIN),
                  {"--data-dir", profile.Dir(), "--device", phone.Device(), "receive"});
    // The retrieval has its store once it starts its connection log.
    QElapsedTimer started;
    started.start();
    // Gives up after 10 seconds without failing here; a retrieval that never got going shows up in
    // the exit code and text checks below.
    while (!QFile::exists(profile.File("logMaroSms.txt")) && started.elapsed() < 10000)
        QThread::msleep(20);

    // Sending goes through the demo phone, so the two processes do not compete for one device. The
    // profile's store is all they share.
    const CliRun send =
        RunCli(profile, {"--device", "demo:", "send", "--to", "0811", "--text", "meanwhile"});
    EXPECT_EQ(send.code, 0) << send.err.toStdString();
    ASSERT_TRUE(receive.waitForFinished(60000));
    EXPECT_EQ(receive.exitCode(), 0) << receive.readAllStandardError().toStdString();

    QStringList texts;
    // Reads the store back through a third run, after both writers have ended. If either save had
    // overwritten the other, one of the two texts would be absent.
    for (const QJsonValue& v :
         QJsonDocument::fromJson(RunCli(profile, {"list", "--json"}).out.toUtf8()).array())
        texts.append(v.toObject().value("text").toString());
    EXPECT_TRUE(texts.contains("Hello from Ann")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("meanwhile")) << texts.join('|').toStdString();
}

// SIGTERM (a service manager, cron's timeout) while the SIM is being listed on a slow line:
// the run stops there, keeps what it read from the phone memory in the store file, and
// deletes nothing from the phone.
TEST(LinkCli, SignalDuringReceiveStoresWhatWasReadAndDeletesNothing) {
    TempProfile profile;
    // Deletion is switched on, otherwise finding every message still on the phone at the end would
    // prove nothing.
    CSetting(profile.Paths()).SetIsHapus(1);
    QJsonArray sm;
    for (int i = 1; i <= 20; ++i)
        sm.append(VirtualPhone::Message(i, 1, kAnn));
    // One message in ME is read quickly, while twenty in SM at this speed leave a long listing to
    // interrupt. ME comes first, so its message is complete when the signal arrives.
    VirtualPhone phone(VirtualPhone::State(QJsonArray{VirtualPhone::Message(1, 1, kAnn)}, sm),
                       {"--slow", "400"});
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    QProcess cli;
    cli.start(MRSMS_CLI_BIN, {"--data-dir", profile.Dir(), "--device", phone.Device(), "receive"});
    ASSERT_TRUE(cli.waitForStarted());
    QElapsedTimer waited;
    waited.start();
    // The log is UTF-16, so half the byte count is the number of code units. The program may be
    // writing while this reads; the division drops an odd last byte, and the next poll reads the
    // whole file again.
    const auto log = [&profile] {
        const QByteArray bytes = profile.Read(QStringLiteral("logMaroSms.txt"));
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()),
                                  bytes.size() / 2);
    };
    // Selecting SM in the log marks the moment when ME is done and the SIM's turn begins. A signal
    // sent earlier could arrive with nothing read yet.
    while (!log().contains(QLatin1String("AT+CPMS=\"SM\"")) && waited.elapsed() < 60000)
        QThread::msleep(10);
    // The loop also ends on its time limit, so the condition is checked once more before the
    // signal is sent.
    ASSERT_TRUE(log().contains(QLatin1String("AT+CPMS=\"SM\""))) << log().toStdString();
    ::kill(static_cast<pid_t>(cli.processId()), SIGTERM);
    ASSERT_TRUE(cli.waitForFinished(60000));
    // A process killed by the signal would be reported as CrashExit. NormalExit shows that the
    // program caught SIGTERM and ended by itself, which also makes the exit code below meaningful.
    EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(cli.exitCode(), 1);
    const QString err = QString::fromUtf8(cli.readAllStandardError());
    EXPECT_TRUE(err.contains(QLatin1String("cancelled"))) << err.toStdString();
    // The count covers the one message from ME; nothing from the interrupted SIM listing is
    // included.
    EXPECT_EQ(QString::fromUtf8(cli.readAllStandardOutput()).section('\n', 0, 0),
              QStringLiteral("1 new SMS"));
    // Both storages are as they were at the start, although deletion is on and the ME message was
    // already stored.
    EXPECT_EQ(phone.MessageIndexes("ME"), QList<int>{1});
    EXPECT_EQ(phone.MessageIndexes("SM").size(), 20);
    const CliRun list = RunCli(profile, {"list"});
    EXPECT_TRUE(list.out.contains(QLatin1String("Hello from Ann"))) << list.out.toStdString();
}

} // namespace
