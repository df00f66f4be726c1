// SPDX-License-Identifier: GPL-3.0-or-later
#include "VirtualPhone.h"

#include "phone/PduBuilder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

// Programs from Debian that drive real phones, run unchanged against the virtual phone on
// a pty. Each test checks what the program really did: the message in the phone's state
// file, the file in smsd's incoming folder, the text it listed.

namespace {

// An SMS-DELIVER of "Hello" from 12345.
const QString kHelloPdu = QStringLiteral("000405912143F500006221121020308205C8329BFD06");

// Looks along PATH first and then in the system folders, since an ordinary user's PATH may lack
// the sbin ones. The result is empty when neither has the program, which REQUIRE_PROGRAM turns
// into a skip.
QString Program(const QString& name) {
    const QString found = QStandardPaths::findExecutable(name);
    return found.isEmpty()
               ? QStandardPaths::findExecutable(name, {"/usr/sbin", "/usr/bin", "/sbin"})
               : found;
}

// Declares the program's path in the caller's scope: REQUIRE_PROGRAM(gammu, "gammu") gives
// gammuPath. GTEST_SKIP returns from the function it stands in, so this belongs in the test body
// itself; in a helper it would leave only the helper. The package must be a string literal,
// because it is joined to the texts beside it.
#define REQUIRE_PROGRAM(name, package)                                                             \
    const QString name##Path = Program(QStringLiteral(#name));                                     \
    if (name##Path.isEmpty())                                                                      \
    GTEST_SKIP() << #name " is not installed (Debian package " package                             \
                          ", which scripts/setup installs); this client was not tried"

struct Outcome {
    bool finished = false;
    // Stays below zero for a program that was killed or crashed, so a check for 0 fails on a
    // time-out as well.
    int code = -1;
    QString out;
};

// Runs a program to its end (or kills it after the time-out) with stdin closed.
Outcome RunProgram(const QString& program, const QStringList& args, int timeoutMs = 40000,
                   const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(env);
    // Error output goes into the same text, so a failed check can show all the program said.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // A program that asks a question reads end of file instead of waiting for an answer until the
    // time-out.
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(program, args);
    Outcome o;
    o.finished = p.waitForFinished(timeoutMs);
    if (!o.finished) {
        p.kill();
        // Waits for the killed process to be gone, so that its exit status and last output are
        // there to read below.
        p.waitForFinished(5000);
    }
    o.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    o.out = QString::fromLocal8Bit(p.readAll());
    return o;
}

// The hex of a GSM 7-bit text as it stands in a PDU's user data.
QString PackedText(const QString& text) {
    // Text becomes septets, then packed octets, then upper-case hex as in the PDUs: "Hello" gives
    // C8329BFD06, the tail of kHelloPdu. User data comes last in an SMS-SUBMIT, so the tests can
    // look for this at the end of a sent PDU.
    QByteArray septets;
    EXPECT_TRUE(PduBuilder::ToSeptets(text, &septets));
    return QString::fromLatin1(PduBuilder::PackSeptets(septets).toHex().toUpper());
}

// Holds what the gammu tests share: a private folder for the configuration and the program's path.
// Each test sets m_gammu itself before its first RunGammu, because the skip for a missing program
// has to happen in the test body.
class Gammu : public ::testing::Test {
protected:
    // Runs gammu with its own configuration: the phone's pty, the AT driver.
    Outcome RunGammu(VirtualPhone& phone, const QStringList& args) {
        // Written anew for each run, as the pty's name differs from phone to phone. Naming it with
        // -c keeps the user's own gammu configuration out of the test.
        const QString rc = m_dir.filePath("gammurc");
        QFile f(rc);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[gammu]\ndevice = " + phone.Device().toLocal8Bit() + "\nconnection = at\n");
        // Closing flushes the text to disk before gammu opens the file.
        f.close();
        return RunProgram(m_gammu, QStringList{"-c", rc} + args);
    }
    QTemporaryDir m_dir;
    QString m_gammu;
};

TEST_F(Gammu, IdentifiesAndListsMessagesAndPhoneBooks) {
    REQUIRE_PROGRAM(gammu, "gammu");
    m_gammu = gammuPath;
    auto phone = VirtualPhone::Demo();
    // Demo may give no phone, so both the check and its message test the pointer before using it.
    ASSERT_TRUE(phone && phone->Start()) << (phone ? phone->Error().toStdString() : "no demo");

    Outcome o = RunGammu(*phone, {"identify"});
    EXPECT_EQ(o.code, 0) << o.out.toStdString();
    // The spaces before the colon are padding, so the pattern takes any number of them.
    EXPECT_TRUE(o.out.contains(QRegularExpression("Manufacturer\\s+: Marvosa")))
        << o.out.toStdString();
    EXPECT_TRUE(o.out.contains(QRegularExpression("IMEI\\s+: 350000000000006")));
    EXPECT_TRUE(o.out.contains(QRegularExpression("SIM IMSI\\s+: 510100000000001")));

    o = RunGammu(*phone, {"getallsms"});
    EXPECT_EQ(o.code, 0) << o.out.toStdString();
    EXPECT_TRUE(o.out.contains("Pulsa anda: Rp 25.000. Terima kasih.")) << o.out.toStdString();
    EXPECT_TRUE(o.out.contains("Your one-time code is 482913. Do not share it with anyone."));
    EXPECT_TRUE(o.out.contains("Yes, see you at 12 in the lobby."));

    o = RunGammu(*phone, {"getallmemory", "ME"});
    EXPECT_EQ(o.code, 0) << o.out.toStdString();
    EXPECT_TRUE(o.out.contains("\"Budi Santoso/M\"")) << o.out.toStdString();
    EXPECT_TRUE(o.out.contains("\"0215551234\""));
    // Counting the entry headings shows that nothing is listed beyond the three entries of this
    // memory; the SIM's book below has two.
    EXPECT_EQ(o.out.count("Memory ME, Location"), 3);

    o = RunGammu(*phone, {"getallmemory", "SM"});
    EXPECT_EQ(o.code, 0) << o.out.toStdString();
    EXPECT_TRUE(o.out.contains("\"Pak Joko/O\"")) << o.out.toStdString();
    EXPECT_TRUE(o.out.contains("\"081298765432\""));
    EXPECT_EQ(o.out.count("Memory SM, Location"), 2);
}

TEST_F(Gammu, SendsAndDeletes) {
    REQUIRE_PROGRAM(gammu, "gammu");
    m_gammu = gammuPath;
    auto phone = VirtualPhone::Demo();
    ASSERT_TRUE(phone && phone->Start()) << (phone ? phone->Error().toStdString() : "no demo");
    // Taken before gammu touches the phone, so the deletions can be judged against what was there.
    const QList<int> simBefore = phone->MessageIndexes("SM");
    const QList<int> phoneBefore = phone->MessageIndexes("ME");
    ASSERT_TRUE(simBefore.contains(1) && phoneBefore.contains(1));

    Outcome o = RunGammu(*phone, {"sendsms", "TEXT", "+6281234567", "-text", "Hello from gammu"});
    EXPECT_EQ(o.code, 0) << o.out.toStdString();
    const QStringList sent = phone->SentPdus();
    ASSERT_EQ(sent.size(), 1) << o.out.toStdString();
    // 0A is ten digits, 91 an international number, and each pair of digits is swapped: 62 81 23
    // 45 67 becomes 26 18 32 54 76.
    EXPECT_TRUE(sent[0].contains("0A912618325476")) << sent[0].toStdString(); // +6281234567
    EXPECT_TRUE(sent[0].endsWith(PackedText("Hello from gammu"))) << sent[0].toStdString();

    // Folder 1 is the SIM's inbox, folder 3 the phone's.
    o = RunGammu(*phone, {"deletesms", "1", "1"});
    EXPECT_EQ(o.code, 0) << o.out.toStdString();
    o = RunGammu(*phone, {"deletesms", "3", "1"});
    EXPECT_EQ(o.code, 0) << o.out.toStdString();
    // Only index 1 may go from each memory. Comparing whole lists also shows that the other
    // messages keep their indexes.
    QList<int> simAfter = simBefore, phoneAfter = phoneBefore;
    simAfter.removeOne(1);
    phoneAfter.removeOne(1);
    EXPECT_EQ(phone->MessageIndexes("SM"), simAfter);
    EXPECT_EQ(phone->MessageIndexes("ME"), phoneAfter);
}

// smsd as a spooler: one message from its outgoing folder to the phone, one from the
// phone into its incoming folder. It runs in the foreground in its own process group,
// with a private configuration, and is ended once both have happened.
TEST(Smsd, SendsFromTheOutgoingFolderAndReceivesIntoTheIncomingOne) {
    REQUIRE_PROGRAM(smsd, "smstools");
    VirtualPhone phone(VirtualPhone::State({VirtualPhone::Message(1, 0, kHelloPdu)}, {}));
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    QTemporaryDir dir;
    const QDir spool(dir.path());
    for (const char* sub : {"outgoing", "incoming", "checked", "failed", "sent"})
        ASSERT_TRUE(spool.mkpath(sub));
    QFile conf(spool.filePath("smsd.conf"));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    // Both values go into one arg call, which fills the places in a single pass, so a percent sign
    // in the folder's path cannot be taken for a place. The short delaytime keeps smsd from idling
    // long between its rounds.
    conf.write(QStringLiteral("devices = GSM1\n"
                              "outgoing = %1/outgoing\nchecked = %1/checked\n"
                              "failed = %1/failed\nincoming = %1/incoming\nsent = %1/sent\n"
                              "logfile = %1/smsd.log\nloglevel = 7\n"
                              "infofile = %1/smsd.working\npidfile = %1/smsd.pid\n"
                              "delaytime = 1\n\n"
                              "[GSM1]\ndevice = %2\nincoming = yes\nbaudrate = 115200\n")
                   .arg(dir.path(), phone.Device())
                   .toLocal8Bit());
    conf.close();
    QFile out(spool.filePath("outgoing/greeting"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The empty line ends the headers; what follows is the message text.
    out.write("To: 6281234567\n\nHello from smsd\n");
    out.close();

    QProcess smsd;
    smsd.setProcessChannelMode(QProcess::MergedChannels);
    smsd.setStandardInputFile(QProcess::nullDevice());
    // Runs in the child between fork and exec, where only calls that are safe in a signal handler
    // may be made; setpgid is one. It makes smsd the leader of a new group, so the signals below
    // do not reach the test program.
    smsd.setChildProcessModifier([] { ::setpgid(0, 0); });
    smsd.start(smsdPath, {"-t", "-c", conf.fileName()});
    ASSERT_TRUE(smsd.waitForStarted(10000));
    // The leader's process id is also the id of its group, which is what kill needs with a minus
    // sign to reach smsd and the processes it has started.
    const qint64 group = smsd.processId();
    QElapsedTimer clock;
    clock.start();
    QStringList incoming;
    // Leaves as soon as both directions are done. Running out of time is no failure here; the
    // checks after the shutdown decide, with the log at hand.
    while (clock.elapsed() < 45000) {
        incoming = QDir(spool.filePath("incoming")).entryList(QDir::Files);
        if (!incoming.isEmpty() && QFile::exists(spool.filePath("sent/greeting")))
            break;
        QThread::msleep(200);
    }
    ::kill(-static_cast<pid_t>(group), SIGTERM);
    // SIGTERM gives smsd ten seconds to end by itself; only then is the whole group killed.
    if (!smsd.waitForFinished(10000))
        ::kill(-static_cast<pid_t>(group), SIGKILL);
    smsd.waitForFinished(5000);
    QFile log(spool.filePath("smsd.log"));
    log.open(QIODevice::ReadOnly);
    // The last 4000 bytes are enough to explain a failure without flooding the test output.
    const std::string logText = log.readAll().right(4000).toStdString();

    EXPECT_TRUE(QFile::exists(spool.filePath("sent/greeting"))) << logText;
    const QStringList sent = phone.SentPdus();
    ASSERT_EQ(sent.size(), 1) << logText;
    EXPECT_TRUE(sent[0].contains("0A912618325476")) << sent[0].toStdString();
    // The file's text ended in a line feed, and the PDU must end right after "smsd", so this also
    // checks that the line feed was not sent.
    EXPECT_TRUE(sent[0].endsWith(PackedText("Hello from smsd"))) << sent[0].toStdString();

    ASSERT_EQ(incoming.size(), 1) << logText;
    QFile received(spool.filePath("incoming/" + incoming[0]));
    ASSERT_TRUE(received.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(received.readAll());
    EXPECT_TRUE(text.contains("From: 12345")) << text.toStdString();
    // The received file has headers, an empty line and then the text, with nothing after it.
    EXPECT_TRUE(text.endsWith("\n\nHello")) << text.toStdString();
    // smsd deletes what it has taken.
    EXPECT_TRUE(phone.MessageIndexes("ME").isEmpty());
}

TEST(GsmUtils, StoreListsTheMessagesOfEachMemory) {
    REQUIRE_PROGRAM(gsmsmsstore, "gsm-utils");
    auto phone = VirtualPhone::Demo();
    ASSERT_TRUE(phone && phone->Start()) << (phone ? phone->Error().toStdString() : "no demo");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Loads the shim into gsmsmsstore alone: the variable is set in a copy of the environment, and
    // the phone is already running without it.
    env.insert("LD_PRELOAD", QStringLiteral(MRSMS_MODEM_LINES_SHIM));

    Outcome o = RunProgram(gsmsmsstorePath, {"-s", phone->Device(), "-t", "SM", "-l"}, 40000, env);
    EXPECT_EQ(o.code, 0) << o.out.toStdString();
    EXPECT_TRUE(o.out.contains("User data: 'Pulsa anda: Rp 25.000. Terima kasih.'"))
        << o.out.toStdString();
    EXPECT_TRUE(o.out.contains("User data: 'Yes, see you at 12 in the lobby.'"));
    // One heading for each stored message, so none is left out or listed twice.
    EXPECT_EQ(o.out.count("Message type: "), phone->MessageIndexes("SM").size());

    o = RunProgram(gsmsmsstorePath, {"-s", phone->Device(), "-t", "ME", "-l"}, 40000, env);
    EXPECT_EQ(o.code, 0) << o.out.toStdString();
    EXPECT_TRUE(
        o.out.contains("User data: 'Your one-time code is 482913. Do not share it with anyone.'"))
        << o.out.toStdString();
    EXPECT_EQ(o.out.count("Message type: "), phone->MessageIndexes("ME").size());
}

} // namespace
