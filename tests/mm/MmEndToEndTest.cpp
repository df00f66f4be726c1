// SPDX-License-Identifier: GPL-3.0-or-later
// mrsms-cli --device mm: against ModemManager 1.20 holding the virtual phone (the harness: a
// private bus, polkit and ModemManager in a private mount namespace; needs root), beside the
// same phone on a serial line.
#include "CliRunner.h"
#include "ModemManagerHarness.h"
#include "pdu/CSMSDecoder.h"
#include "phone/PduBuilder.h"
#include "settings/CSetting.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <csignal>
#include <gtest/gtest.h>
#include <iostream>

namespace {

// Runs the command-line program as a separate process against a virtual phone held by
// ModemManager, and checks its output, its store and what is left on the phone. RunCliOn does one
// command to its end, with the profile as data directory and the harness's environment; a run that
// crashes or overruns its time gets code -1. The watch tests keep their own QProcess instead,
// because they must read output while it runs and then stop it with SIGTERM. Commands on the same
// profile share a store, so a later list shows what an earlier receive, send or watch saved.
CliRun RunCliOn(const TempProfile& profile, const QProcessEnvironment& env, const QStringList& args,
                int timeoutMs = 120000) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(MRSMS_CLI_BIN),
            QStringList{QStringLiteral("--data-dir"), profile.Dir()} + args);
    CliRun run;
    if (!p.waitForStarted()) {
        return run;
    }
    // A command that reads its standard input gets end of file instead of hanging until the
    // timeout.
    p.closeWriteChannel();
    // The exit code means nothing after a crash, so the exit status is checked first.
    const bool ended = p.waitForFinished(timeoutMs) && p.exitStatus() == QProcess::NormalExit;
    run.code = ended ? p.exitCode() : -1;
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

// The records of list --json, each as its fields but the linked-part identity (ModemManager
// joins the parts and names none, and its time stamp is the first part's where the serial
// line's joined record has the last part's) and, for a message found in the phone's Sent
// memory, the time (it has none of its own: the time it was found), sorted.
QStringList Comparable(const QString& json) {
    QStringList rows;
    for (const QJsonValue& v : QJsonDocument::fromJson(json.toUtf8()).array()) {
        QJsonObject r = v.toObject();
        // ModemManager's joined record carries no link value, so its length gives it away: a
        // single message holds at most 160 characters.
        const bool joined = r.value(QStringLiteral("linked")).toInt() != 0 ||
                            r.value(QStringLiteral("text")).toString().size() > 160;
        for (const char* key : {"linkRef", "linkSeq", "linked"}) {
            r.remove(QLatin1String(key));
        }
        if (joined || r.value(QStringLiteral("folder")).toString() == QLatin1String("Sent")) {
            for (const char* key : {"day", "month", "year", "hour", "minute", "second"}) {
                r.remove(QLatin1String(key));
            }
        }
        // QJsonObject keeps its keys sorted, so equal records give equal text.
        rows.append(QString::fromUtf8(QJsonDocument(r).toJson(QJsonDocument::Compact)));
    }
    // The two stores may hold the records in different orders.
    rows.sort();
    return rows;
}

// Gives each test a fresh harness and an empty profile. A machine that can't run the harness skips
// the test, whereas a harness that should start and doesn't fails it.
class MmEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        const QString why = ModemManagerHarness::WhyUnavailable();
        if (!why.isEmpty()) {
            GTEST_SKIP() << why.toStdString();
        }
        ASSERT_TRUE(mm.Start()) << mm.Error().toStdString();
    }
    CliRun Cli(const QStringList& args) { return RunCliOn(profile, mm.Environment(), args); }

    ModemManagerHarness mm;
    TempProfile profile;
};

TEST_F(MmEndToEnd, ListsTheSameRecordsAsTheSerialLineForTheSamePhone) {
    const std::unique_ptr<VirtualPhone> serial = VirtualPhone::Demo();
    ASSERT_TRUE(serial && serial->Start()) << (serial ? serial->Error().toStdString() : "");
    // The serial run needs a store of its own; in a shared one the second retrieval would find its
    // messages already there.
    TempProfile serialProfile;
    const CliRun byLine = RunCli(serialProfile, {"--device", serial->Device(), "receive"});
    ASSERT_EQ(byLine.code, 0) << byLine.err.toStdString();

    const CliRun byMm = Cli({"--device", "mm:", "receive"});
    ASSERT_EQ(byMm.code, 0) << byMm.err.toStdString();
    EXPECT_TRUE(byMm.out.startsWith(QStringLiteral("7 new SMS"))) << byMm.out.toStdString();

    const CliRun lineList = RunCli(serialProfile, {"list", "--json"});
    const CliRun mmList = Cli({"list", "--json"});
    ASSERT_EQ(mmList.code, 0) << mmList.err.toStdString();
    const QStringList expected = Comparable(lineList.out);
    // Without this, two empty lists would compare equal and the test would pass on nothing.
    ASSERT_EQ(expected.size(), 7);
    EXPECT_EQ(Comparable(mmList.out).join(QLatin1Char('\n')).toStdString(),
              expected.join(QLatin1Char('\n')).toStdString());

    // Listed again: the store holds them all already.
    const CliRun again = Cli({"--device", "mm:350000000000006", "receive"});
    // This run names the modem by its equipment identifier, so the duplicates must be recognised
    // under another device name as well.
    EXPECT_EQ(again.code, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.startsWith(QStringLiteral("0 new SMS"))) << again.out.toStdString();
}

// Sends one text of each kind, then decodes the PDUs that reached the phone, in sending order:
// index 0 is the plain text, 1 to 3 are the long one and 4 is the UCS-2 one.
TEST_F(MmEndToEnd, SendsPlainLongAndUcs2TextsThatReachThePhoneInModemManagersParts) {
    const QString plain = QStringLiteral("See you at 12");
    // Too long for one message: it splits into 153, 153 and 94 characters.
    const QString longText = QString(400, QLatin1Char('y'));
    // The sun and the Chinese characters are not in the GSM 7-bit alphabet, which forces UCS-2.
    // The 17 characters stay within the 70 of one part.
    const QString ucs2 = QStringLiteral("Selamat pagi \u2600 \u4F60\u597D");
    for (const QString& text : {plain, longText, ucs2}) {
        const CliRun run = Cli({"--device", "mm:", "send", "--to", "+6281234567", "--text", text});
        ASSERT_EQ(run.code, 0) << run.err.toStdString();
    }
    const QStringList pdus = mm.Phone().SentPdus();
    ASSERT_EQ(pdus.size(), 1 + 3 + 1); // 400 septets go in parts of 153
    QStringList texts;
    QString joined;
    for (int i = 0; i < pdus.size(); ++i) {
        CSMS record;
        const DecodeResult d =
            CSMSDecoder(NoLookup, QDateTime::currentDateTime()).DecodePdu(pdus.at(i), record);
        ASSERT_TRUE(d.ok) << d.error.toStdString();
        EXPECT_EQ(record.m_strToNumber, QStringLiteral("6281234567"));
        // Only the long text's parts may claim to be linked; a message sent whole has a total of
        // 0.
        EXPECT_EQ(d.linkTotal, i >= 1 && i <= 3 ? 3 : 0) << i;
        if (i >= 1 && i <= 3) {
            // Appending in sending order also checks the order of the parts, since the result is
            // compared with the whole text.
            joined += record.m_strText;
        } else {
            texts.append(record.m_strText);
        }
    }
    EXPECT_EQ(texts, (QStringList{plain, ucs2}));
    EXPECT_EQ(joined, longText);
    const CliRun sent = Cli({"list", "--folder", "Sent", "--json"});
    // Five parts went out, but the store keeps one record for each text sent.
    EXPECT_EQ(QJsonDocument::fromJson(sent.out.toUtf8()).array().size(), 3);
}

TEST_F(MmEndToEnd, WatchStoresWhatModemManagerHoldsAndEndsOnSigterm) {
    QProcess watch;
    watch.setProcessEnvironment(mm.Environment());
    watch.start(QStringLiteral(MRSMS_CLI_BIN),
                {"--data-dir", profile.Dir(), "--device", "mm:", "watch"});
    ASSERT_TRUE(watch.waitForStarted());
    QString out;
    QElapsedTimer t;
    t.start();
    // Stops at the expected text, after 90 seconds, or as soon as the program ends, so an early
    // failure doesn't use up the whole time.
    while (!out.contains(QStringLiteral("7 new SMS")) && t.elapsed() < 90000 &&
           watch.state() == QProcess::Running) {
        watch.waitForReadyRead(50);
        // Output can arrive cut anywhere, so it is gathered and the whole is searched.
        out += QString::fromUtf8(watch.readAllStandardOutput());
    }
    EXPECT_TRUE(out.startsWith(QStringLiteral("watching mm: through ModemManager")))
        << out.toStdString();
    ASSERT_TRUE(out.contains(QStringLiteral("7 new SMS")))
        << out.toStdString() << watch.readAllStandardError().toStdString();
    ::kill(pid_t(watch.processId()), SIGTERM);
    ASSERT_TRUE(watch.waitForFinished(20000));
    // A process killed by the signal itself would report a crash; a normal exit shows that it
    // handled SIGTERM and shut down.
    EXPECT_EQ(watch.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(watch.exitCode(), 0);
    // Read by a new process, so this counts what watch left on disk.
    const CliRun list = Cli({"list", "--json"});
    EXPECT_EQ(QJsonDocument::fromJson(list.out.toUtf8()).array().size(), 7);
}

TEST_F(MmEndToEnd, WatchStoresWhatThePhoneAnnouncesAndALongMessageOnceWhole) {
    QProcess watch;
    watch.setProcessEnvironment(mm.Environment());
    watch.start(QStringLiteral(MRSMS_CLI_BIN),
                {"--data-dir", profile.Dir(), "--device", "mm:", "watch"});
    ASSERT_TRUE(watch.waitForStarted());
    QString out;
    // Searches everything printed since the start, so each call needs a text that hasn't appeared
    // before. It returns false on timeout or when the program has ended.
    const auto waitFor = [&](const QString& text, int ms) {
        QElapsedTimer t;
        t.start();
        while (!out.contains(text) && t.elapsed() < ms && watch.state() == QProcess::Running) {
            watch.waitForReadyRead(50);
            out += QString::fromUtf8(watch.readAllStandardOutput());
        }
        return out.contains(text);
    };
    // What the phone held before is stored at the start.
    ASSERT_TRUE(waitFor(QStringLiteral("7 new SMS"), 90000))
        << out.toStdString() << watch.readAllStandardError().toStdString();

    // Started before the delivery, so the recorded time includes the harness's own work.
    QElapsedTimer arrival;
    arrival.start();
    QString error;
    ASSERT_TRUE(mm.DeliverText(QStringLiteral("+6281234567890"),
                               QStringLiteral("Arrived while watching"), &error))
        << error.toStdString();
    ASSERT_TRUE(waitFor(QStringLiteral("Arrived while watching"), 20000)) << out.toStdString();
    RecordProperty("ms_from_delivery_to_stored", int(arrival.elapsed()));
    std::cout << "delivered to stored: " << arrival.elapsed() << " ms" << std::endl;

    // A long message is stored once its last part has come, not before.
    PduBuilder::Deliver part;
    part.smsc = QStringLiteral("+6281100000");
    part.sender = QStringLiteral("+6281398765432");
    part.timestamp = {QDate(2027, 1, 3), QTime(9, 0), 28};
    part.concat = {77, 2, 1, false};
    // 153 characters is what a 7-bit part holds beside its concatenation header.
    const QString first(153, QLatin1Char('a'));
    part.text = first;
    const QByteArray one = PduBuilder::BuildDeliver(part);
    // The second part differs from the first only in sequence and text; the rest must stay equal
    // for the two to be joined.
    part.concat.sequence = 2;
    part.text = QStringLiteral(" and the end");
    const QByteArray two = PduBuilder::BuildDeliver(part);
    ASSERT_FALSE(one.isEmpty());
    ASSERT_FALSE(two.isEmpty());
    ASSERT_TRUE(mm.DeliverPdus({one}, &error)) << error.toStdString();
    // A passing run spends the full 3 seconds here. Four letters are enough to catch the first
    // part being shown alone.
    EXPECT_FALSE(waitFor(QStringLiteral("aaaa"), 3000)) << out.toStdString();
    ASSERT_TRUE(mm.DeliverPdus({two}, &error)) << error.toStdString();
    EXPECT_TRUE(waitFor(first + QStringLiteral(" and the end"), 20000)) << out.toStdString();

    ::kill(pid_t(watch.processId()), SIGTERM);
    ASSERT_TRUE(watch.waitForFinished(20000));
    EXPECT_EQ(watch.exitCode(), 0);
}

// The demo phone with the second part of its linked message moved from the SIM to the phone
// memory beside the first: ModemManager 1.20 deletes a message's parts from the memory of its
// first part only, so a message split over both memories cannot leave the phone whole.
QJsonObject DemoWithPartsTogether() {
    QJsonObject state;
    // If the state can't be read, the result has no messages and the caller's count of six fails.
    if (const std::unique_ptr<VirtualPhone> demo = VirtualPhone::Demo()) {
        QFile f(demo->StatePath());
        if (f.open(QIODevice::ReadOnly)) {
            state = QJsonDocument::fromJson(f.readAll()).object();
        }
    }
    QJsonObject memories = state.value("memories").toObject();
    QJsonObject me = memories.value("ME").toObject();
    QJsonObject sm = memories.value("SM").toObject();
    QJsonArray meMessages = me.value("messages").toArray();
    QJsonArray smMessages;
    for (const QJsonValue& v : sm.value("messages").toArray()) {
        QJsonObject m = v.toObject();
        if (m.value("index").toInt() == 1) {
            // An index belongs to one memory, so the message from SM index 1 takes index 4 in ME.
            m["index"] = 4;
            meMessages.append(m);
        } else {
            smMessages.append(m);
        }
    }
    // The JSON values taken out above are copies, so the changes must be put back level by level,
    // from the messages up to the state.
    me["messages"] = meMessages;
    sm["messages"] = smMessages;
    memories["ME"] = me;
    memories["SM"] = sm;
    state["memories"] = memories;
    return state;
}

// Builds its own harness instead of using the fixture, because the changed phone state has to be
// given before the start.
TEST(MmEndToEndDelete, DeletesFromThePhoneWhatTheRetrievalSaved) {
    if (const QString why = ModemManagerHarness::WhyUnavailable(); !why.isEmpty()) {
        GTEST_SKIP() << why.toStdString();
    }
    const QJsonObject state = DemoWithPartsTogether();
    // Confirms that the linked part was really moved before anything is concluded from the
    // deletion.
    ASSERT_EQ(state.value("memories")
                  .toObject()
                  .value("ME")
                  .toObject()
                  .value("messages")
                  .toArray()
                  .size(),
              6);
    ModemManagerHarness mm(state);
    ASSERT_TRUE(mm.Start()) << mm.Error().toStdString();
    TempProfile profile;
    // Has to be in the profile before the run, as the program is started on that same data
    // directory.
    ASSERT_TRUE(CSetting(profile.Paths()).SetIsHapus(1));
    const CliRun run = RunCliOn(profile, mm.Environment(), {"--device", "mm:", "receive"});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("7 new SMS"))) << run.out.toStdString();
    // Both memories must end up empty; the seven records reported above show that the messages
    // were saved and not just deleted.
    EXPECT_EQ(mm.Phone().Messages(QStringLiteral("ME")).size(), 0);
    EXPECT_EQ(mm.Phone().Messages(QStringLiteral("SM")).size(), 0);
}

} // namespace
