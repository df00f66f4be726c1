// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliRunner.h"
#include "TempProfile.h"
#include "VirtualPhone.h"
#include "app/CMarvosa_smsDoc.h"
#include "services/RecordingUserInterface.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// The device goes in front of the command word, as a global option, so callers pass just the
// command and its own options.
CliRun Cli(const TempProfile& profile, const QString& device, const QStringList& args) {
    return RunCli(profile, QStringList{"--device", device} + args);
}

std::list<CSMS> StoredRecords(const TempProfile& profile) {
    RecordingUserInterface ui;
    CMarvosa_smsDoc store(profile.Paths(), ui);
    store.LoadStore();
    return store.Records().ToList();
}

// Here `second` is the seconds field of the time. It is the one part of the date and time that
// differs between queued records, which gives them an order in time.
CSMS Queued(const QString& number, const QString& text, const QString& second) {
    CSMS r;
    r.m_strDay = "01";
    r.m_strMonth = "12";
    r.m_strYear = "26";
    r.m_strHour = "10";
    r.m_strMinute = "00";
    r.m_strSecond = second;
    r.m_strToName = number;
    r.m_strToNumber = number;
    r.m_strText = text;
    r.m_strFolder = Folder::Outbox();
    return r;
}

TEST(SendCli, SendsToEveryRecipientAndFilesInSent) {
    TempProfile profile;
    VirtualPhone phone;
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    const CliRun r = Cli(
        profile, phone.Device(),
        {"send", "--to", "Ann<0811223344>;+62812345678", "--text", QString(200, 'c'), "--flash"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "SMS has been sent\n");
    EXPECT_EQ(phone.SentPdus().size(), 4);
    const std::list<CSMS> records = StoredRecords(profile);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records.front().m_strFolder, "Sent");
    EXPECT_EQ(records.front().m_strToNumber, "0811223344;+62812345678");
    EXPECT_EQ(records.front().m_strText, QString(200, 'c'));
}

TEST(SendCli, RefusesBadInputWithoutTouchingThePhone) {
    TempProfile profile;
    VirtualPhone phone;
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();

    // A carriage return ends an AT command, so this number, passed on as it is, would make the
    // phone read a second command that deletes message 1.
    CliRun r = Cli(profile, phone.Device(), {"send", "--to", "0811\rAT+CMGD=1", "--text", "x"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("Cannot send to")) << r.err.toStdString();

    r = Cli(profile, phone.Device(), {"send", "--to", "0811"});
    // A missing option is a usage error and exits with 2; a value that is understood but refused,
    // as above, exits with 1.
    EXPECT_EQ(r.code, 2);
    // An unquoted text: the stray words are named, not the options that were given.
    r = Cli(profile, phone.Device(), {"send", "--to", "0811", "--text", "see", "you", "soon"});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains("you soon")) << r.err.toStdString();

    // An empty message is a question; unanswered it is not sent.
    r = Cli(profile, phone.Device(), {"send", "--to", "0811", "--text", ""});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("doesn't have a message")) << r.err.toStdString();

    // Checked once for the four runs together: a single PDU or record from one of them fails here.
    EXPECT_TRUE(phone.SentPdus().isEmpty());
    EXPECT_TRUE(StoredRecords(profile).empty());
}

// The SMS is gone to the phone once the line is printed; a reader that has left must not
// keep it out of Sent.
TEST(SendCli, SentMessageIsFiledWhenNobodyReadsTheOutput) {
    TempProfile profile;
    QProcess shell;
    // The exit status of a pipeline is that of its last command, `true`, so it says nothing about
    // the CLI. That is why the test judges by the store alone.
    shell.start("/bin/sh", {"-c", QStringLiteral("'%1' --data-dir '%2' --device demo: send --to "
                                                 "0811 --text piped | true")
                                      .arg(MRSMS_CLI_BIN, profile.Dir())});
    ASSERT_TRUE(shell.waitForFinished(60000));
    const std::list<CSMS> records = StoredRecords(profile);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records.front().m_strText, "piped");
    EXPECT_EQ(records.front().m_strFolder, "Sent");
}

// Waits (generously) until ready() holds; false when it never did.
bool WaitFor(const std::function<bool()>& ready) {
    QElapsedTimer t;
    t.start();
    while (!ready()) {
        if (t.elapsed() > 60000) {
            return false;
        }
        QThread::msleep(10);
    }
    return true;
}

// kill -9 of a slow three-part send at three moments: before the phone took a part, after it
// took the first, after it took all three but before its last answer came back. Each time
// the message is in the Outbox afterwards, whole, where the user sees it and can send it.
TEST(SendCli, SendKilledAtAnyMomentLeavesTheMessageInTheOutbox) {
    // 400 characters make three parts: 153 + 153 + 94.
    const QString text(400, 'k');
    for (const int taken : {0, 1, 3}) {
        SCOPED_TRACE(taken);
        TempProfile profile;
        // Slow enough that each part's echo and answer take more than a second.
        VirtualPhone phone(VirtualPhone::State({}, {}), {"--slow", "200"});
        ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
        QProcess cli;
        cli.start(MRSMS_CLI_BIN, {"--data-dir", profile.Dir(), "--device", phone.Device(), "send",
                                  "--to", "Ann<0811223344>", "--text", text});
        ASSERT_TRUE(cli.waitForStarted());
        const QString storeFile = profile.Paths().StorePath();
        // With no part taken yet, the sign to wait for is the store file: the message must be on
        // disk before the phone gets anything, or a kill at this point would lose it.
        ASSERT_TRUE(WaitFor([&] {
            return taken == 0 ? QFileInfo::exists(storeFile) : phone.SentPdus().size() >= taken;
        }));
        ::kill(static_cast<pid_t>(cli.processId()), SIGKILL);
        ASSERT_TRUE(cli.waitForFinished(10000));
        // An exact count, since one part more would mean that the kill came too late and another
        // moment was tested than the one meant.
        ASSERT_EQ(phone.SentPdus().size(), taken) << "killed before the next part was taken";

        std::list<CSMS> records = StoredRecords(profile);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records.front().m_strFolder, "Outbox");
        EXPECT_EQ(records.front().m_strToName, "Ann");
        EXPECT_EQ(records.front().m_strToNumber, "0811223344");
        EXPECT_EQ(records.front().m_strText, text);
        // Sending again is tried for one case only, the message of which the phone already has a
        // part.
        if (taken != 1) {
            continue;
        }
        const CliRun r = Cli(profile, phone.Device(), {"outbox"});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        // One part from the killed send and three from this run: a message in the Outbox is sent
        // again from its first part, not from where it stopped.
        EXPECT_EQ(phone.SentPdus().size(), 1 + 3);
        records = StoredRecords(profile);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records.front().m_strFolder, "Sent");
    }
}

// The number an SMS-SUBMIT PDU is addressed to.
QString Destination(const QString& pduHex) {
    const QByteArray b = QByteArray::fromHex(pduHex.toLatin1());
    const int at = 1 + quint8(b.at(0)) + 2; // past the service centre, first octet and TP-MR
    const int digits = quint8(b.at(at));
    QString number;
    for (int i = 0; i < (digits + 1) / 2; ++i) {
        const quint8 octet = quint8(b.at(at + 2 + i));
        number += QChar('0' + (octet & 0x0F));
        number += QChar('0' + (octet >> 4));
    }
    return number.left(digits);
}

// kill -9 after a few of many recipients, then `outbox`: each recipient gets the message once,
// as the ones served were filed before the next was begun.
TEST(SendCli, SendKilledAfterSomeRecipientsServesEachOnceWithTheOutbox) {
    constexpr int kRecipients = 8;
    constexpr int kServed = 3;
    QStringList numbers;
    for (int i = 1; i <= kRecipients; ++i) {
        numbers.append(QStringLiteral("08110000%1").arg(i, 2, 10, QLatin1Char('0')));
    }
    TempProfile profile;
    VirtualPhone phone(VirtualPhone::State({}, {}), {"--slow", "200"});
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    QProcess cli;
    cli.start(MRSMS_CLI_BIN, {"--data-dir", profile.Dir(), "--device", phone.Device(), "send",
                              "--to", numbers.join(';'), "--text", "once each"});
    ASSERT_TRUE(cli.waitForStarted());
    // Killed once the store shows the served ones filed, and before the phone takes the next.
    const QString rest = numbers.mid(kServed).join(';');
    bool filed = false;
    ASSERT_TRUE(WaitFor([&] {
        const int taken = int(phone.SentPdus().size());
        if (taken < kServed) {
            return false;
        }
        for (const CSMS& r : StoredRecords(profile)) {
            filed = filed || (r.IsInFolder(Folder::Outbox()) && r.m_strToNumber == rest);
        }
        return filed || taken > kServed;
    }));
    ::kill(static_cast<pid_t>(cli.processId()), SIGKILL);
    ASSERT_TRUE(cli.waitForFinished(10000));
    EXPECT_TRUE(filed) << "the phone took recipient " << kServed + 1
                       << " before the first ones were filed";

    const CliRun r = Cli(profile, phone.Device(), {"outbox"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    QStringList got;
    for (const QString& pdu : phone.SentPdus()) {
        got.append(Destination(pdu));
    }
    got.sort();
    EXPECT_EQ(got, numbers);
    QStringList inSent;
    for (const CSMS& stored : StoredRecords(profile)) {
        EXPECT_TRUE(stored.IsInFolder(Folder::Sent())) << stored.m_strFolder.toStdString();
        inSent += stored.m_strToNumber.split(';');
    }
    inSent.sort();
    EXPECT_EQ(inSent, numbers);
}

// Ctrl-C during a slow send to two recipients, while the phone takes the last part for the
// first: that part is finished, the second recipient gets nothing, and each is filed where it
// belongs.
TEST(SendCli, InterruptedSendFinishesThePartUnderWayAndFilesEachRecipient) {
    TempProfile profile;
    VirtualPhone phone(VirtualPhone::State({}, {}), {"--slow", "200"});
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    QProcess cli;
    cli.start(MRSMS_CLI_BIN, {"--data-dir", profile.Dir(), "--device", phone.Device(), "send",
                              "--to", "Ann<0811223344>;0811223355", "--text", QString(400, 'i')});
    ASSERT_TRUE(cli.waitForStarted());
    // Three PDUs are the whole message for the first recipient (400 characters, three parts), so
    // the signal arrives before anything has gone to the second.
    ASSERT_TRUE(WaitFor([&] { return phone.SentPdus().size() >= 3; }));
    ::kill(static_cast<pid_t>(cli.processId()), SIGINT);
    ASSERT_TRUE(cli.waitForFinished(60000));
    // A normal exit shows that the CLI handles SIGINT itself; the default action would end it at
    // once and show up as a crash exit.
    EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(cli.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(cli.readAllStandardError()).contains("send cancelled"));
    EXPECT_EQ(phone.SentPdus().size(), 3);
    const std::list<CSMS> records = StoredRecords(profile);
    // One send becomes two records when its recipients fare differently; the part for the Outbox
    // stands before the one in Sent.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records.front().m_strFolder, "Outbox");
    EXPECT_EQ(records.front().m_strToNumber, "0811223355");
    EXPECT_EQ(records.back().m_strFolder, "Sent");
    EXPECT_EQ(records.back().m_strToNumber, "0811223344");
}

TEST(SendCli, PartlySentMessageSaysWhatWentAndStaysInTheOutbox) {
    TempProfile profile;
    // The phone refuses the fifth PDU it is offered. Ann's three parts are numbers 1 to 3, the
    // second recipient's first part is number 4, and its second part fails, hence "1 of 3".
    VirtualPhone phone(VirtualPhone::State({}, {}), {"--refuse-send", "5"});
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    const CliRun r =
        Cli(profile, phone.Device(),
            {"send", "--to", "Ann<0811223344>;0811223355", "--text", QString(400, 'p')});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("0811223355 got 1 of 3 parts of the message. It was sent to Ann. "
                               "It stays in the Outbox for 0811223355 so that it can be sent "
                               "again."))
        << r.err.toStdString();
    const std::list<CSMS> records = StoredRecords(profile);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records.front().m_strFolder, "Outbox");
    EXPECT_EQ(records.front().m_strToNumber, "0811223355");
    EXPECT_EQ(records.back().m_strFolder, "Sent");
    EXPECT_EQ(records.back().m_strToNumber, "0811223344");
}

// Phones that end their lines otherwise: the send is known to have gone, so the next
// outbox has nothing to send again.
TEST(SendCli, SentOnceWhateverTheLineEnds) {
    const QStringList dialects[] = {{"--line-ends", "lf"},
                                    {"--line-ends", "crcrlf"},
                                    {"--no-leading-crlf"},
                                    {"--final-without-eol"}};
    for (const QStringList& dialect : dialects) {
        TempProfile profile;
        VirtualPhone phone(VirtualPhone::State({}, {}), dialect);
        ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
        CliRun r = Cli(profile, phone.Device(), {"send", "--to", "0811223344", "--text", "once"});
        EXPECT_EQ(r.code, 0) << dialect.join(' ').toStdString() << ": " << r.err.toStdString();
        EXPECT_EQ(r.out, "SMS has been sent\n") << dialect.join(' ').toStdString();
        r = Cli(profile, phone.Device(), {"outbox"});
        EXPECT_EQ(r.out, "there's no SMS in outbox\n") << dialect.join(' ').toStdString();
        EXPECT_EQ(phone.SentPdus().size(), 1) << dialect.join(' ').toStdString();
    }
}

TEST(SendCli, OutboxSendsWhatItCanAndKeepsTheRest) {
    TempProfile profile;
    {
        // The block ends the document before the CLI opens the same store from another process.
        RecordingUserInterface ui;
        CMarvosa_smsDoc store(profile.Paths(), ui);
        store.AddRecord(Queued("0811223344", "first", "01"));
        store.AddRecord(Queued("0811223355", "second", "02"));
        ASSERT_TRUE(store.SaveStore());
    }
    // The refusal counts sends, not messages: "first" is try 1 and is taken, "second" is try 2 and
    // is refused.
    VirtualPhone phone(VirtualPhone::State({}, {}), {"--refuse-send", "2"});
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();

    CliRun r = Cli(profile, phone.Device(), {"outbox"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "1 of 2 SMS sent\n");
    EXPECT_TRUE(r.err.contains("Error while sending SMS.")) << r.err.toStdString();
    const std::list<CSMS> records = StoredRecords(profile);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records.front().m_strFolder, "Sent");
    EXPECT_EQ(records.back().m_strFolder, "Outbox");
    EXPECT_EQ(records.back().m_strText, "second");

    r = Cli(profile, phone.Device(), {"outbox"}); // the phone takes the third try
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // Two in all over both runs: the message already in Sent is not sent again.
    EXPECT_EQ(phone.SentPdus().size(), 2);

    r = Cli(profile, phone.Device(), {"outbox"});
    // An empty Outbox is no error, so a script may run the command at any time.
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "there's no SMS in outbox\n");
}

} // namespace
