// SPDX-License-Identifier: GPL-3.0-or-later
#include "PtyClient.h"
#include "VirtualPhone.h"

#include "phone/DemoSeed.h"
#include "phone/FaultPlan.h"
#include "phone/PhoneEngine.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTcpSocket>
#include <QThread>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Parse gets a pointer to the options, so they are taken by value. The check is an EXPECT because
// gtest's ASSERT macros need a function that returns void.
PhoneEngine Engine(QStringList options) {
    FaultPlan plan;
    QString error;
    EXPECT_TRUE(FaultPlan::Parse(&options, &plan, &error)) << error.toStdString();
    return PhoneEngine(DemoSeed::State(), plan);
}

// The answer to the line after K answered ones goes on for ever and takes no input.
TEST(RunawayAnswer, StreamRepeatsTheAnswerLinesWithoutAFinalResult) {
    PhoneEngine engine = Engine({"--stream-after", "1"});
    EXPECT_EQ(engine.Feed("ATE0\r").bytes, QByteArray("ATE0\r\r\nOK\r\n"));
    // Two lines arrive in one Feed. The first starts the stream and the AT behind it gets no
    // answer.
    const EngineOutput first = engine.Feed("AT+CGMI\rAT\r");
    EXPECT_EQ(first.bytes, QByteArray("\r\nMarvosa\r\n"));
    ASSERT_TRUE(first.more);
    EXPECT_EQ(engine.ContinueDelayMs(), 5);
    // Fifty rounds with the same bytes and "more" still set stand in for a stream without an end.
    for (int i = 0; i < 50; ++i) {
        const EngineOutput next = engine.Continue();
        EXPECT_EQ(next.bytes, QByteArray("\r\nMarvosa\r\n"));
        EXPECT_TRUE(next.more);
    }
    // Input during the stream is swallowed, without even an echo.
    EXPECT_TRUE(engine.Feed("AT\r").bytes.isEmpty());
    // A new connection ends it.
    engine.ResetLine();
    // No echo here: the ATE0 from the start of the test is still in force after ResetLine.
    EXPECT_EQ(engine.Feed("AT\r").bytes, QByteArray("\r\nOK\r\n"));
}

TEST(RunawayAnswer, StreamOfACommandWithoutTextSendsSignalLines) {
    PhoneEngine engine = Engine({"--stream-after", "0"});
    // With 0 the very first line is hit. Feed returns just its echo, as AT has no answer text to
    // repeat, and Continue supplies the signal lines.
    EXPECT_EQ(engine.Feed("AT\r").bytes, QByteArray("AT\r"));
    EXPECT_EQ(engine.Continue().bytes, QByteArray("\r\n+CSQ: 20,99\r\n"));
}

TEST(RunawayAnswer, TrickleSendsOneDigitAtATimeAndNeverALineEnd) {
    PhoneEngine engine = Engine({"--trickle-after", "0"});
    // The first 12 bytes are the 10 of the echoed command with its CR, then the CR LF that opens
    // the answer.
    EXPECT_EQ(engine.Feed("AT+CMGL=4\r").bytes.left(12), QByteArray("AT+CMGL=4\r\r\n"));
    // The pause is only reported to the caller; the loop below fetches 40 digits without waiting
    // it out.
    EXPECT_EQ(engine.ContinueDelayMs(), 500);
    QByteArray trickled;
    for (int i = 0; i < 40; ++i) {
        const EngineOutput next = engine.Continue();
        ASSERT_EQ(next.bytes.size(), 1);
        EXPECT_TRUE(next.more);
        trickled += next.bytes;
    }
    // The digits run through 0 to F in order. Forty of them go past that run twice, so a line end
    // between runs would be caught below.
    EXPECT_EQ(trickled.left(16), QByteArray("0123456789ABCDEF"));
    EXPECT_FALSE(trickled.contains('\r') || trickled.contains('\n'));
}

TEST(RunawayAnswer, EndlessListingStartsOverAndNeverSaysOk) {
    PhoneEngine engine = Engine({"--endless-listing"});
    const EngineOutput first = engine.Feed("AT+CMGL=4\r");
    ASSERT_TRUE(first.more);
    // Only the first output carries the echo. It is cut off here so that each later round can be
    // compared with the bare listing.
    const QByteArray round = first.bytes.mid(QByteArray("AT+CMGL=4\r").size());
    ASSERT_TRUE(round.startsWith("\r\n+CMGL: 1,"));
    EXPECT_FALSE(round.contains("OK"));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(engine.Continue().bytes, round);
}

TEST(RunawayAnswer, LongLineComesInPiecesThenTheFinalResult) {
    // The option reads as line number and length: the second line fed gets an extra line of 200001
    // characters.
    PhoneEngine engine = Engine({"--long-line", "2:200001"});
    EXPECT_EQ(engine.Feed("AT\r").bytes, QByteArray("AT\r\r\nOK\r\n"));
    EngineOutput out = engine.Feed("AT+CGMI\r");
    QByteArray all = out.bytes;
    int pieces = 0;
    // The limit of 100 keeps the test from hanging if "more" were never cleared.
    while (out.more && pieces < 100) {
        EXPECT_EQ(engine.ContinueDelayMs(), 0);
        out = engine.Continue();
        all += out.bytes;
        ++pieces;
    }
    EXPECT_GT(pieces, 1);
    const QByteArray head = "AT+CGMI\r\r\nMarvosa\r\n\r\n";
    ASSERT_TRUE(all.startsWith(head));
    ASSERT_TRUE(all.endsWith("\r\n\r\nOK\r\n"));
    // What is left between the head, which includes the long line's opening CR LF, and the last 8
    // bytes: the line's own CR LF and the 6 of the OK result.
    const QByteArray line = all.mid(head.size(), all.size() - head.size() - 8);
    EXPECT_EQ(line.size(), 200001);
    EXPECT_FALSE(line.contains('\r'));
    // The third line gets a normal answer, so the fault hits the chosen line alone.
    EXPECT_EQ(engine.Feed("AT\r").bytes, QByteArray("AT\r\r\nOK\r\n"));
}

// CPU seconds the process has used, from /proc.
double CpuSeconds(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = f.readAll();
    // The program name stands in parentheses and may itself hold spaces or a bracket, so the split
    // starts after the last one. Field 0 is then the process state, and 11 and 12 are the user and
    // system time in clock ticks.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return (fields[11].toDouble() + fields[12].toDouble()) / double(::sysconf(_SC_CLK_TCK));
}

// A phone that keeps sending fills the line only as far as it is read; once the program
// has gone it waits quietly and still ends at once when told to.
TEST(RunawayAnswer, PhoneOnAPtyStaysQuietWhenNobodyReadsAndStopsCleanly) {
    for (const char* option : {"--stream-after", "--endless-listing", "--trickle-after"}) {
        QStringList faults{option};
        // The two options with a count get 1, so the plain AT below is still answered; the endless
        // listing takes no value.
        if (QByteArray(option) != "--endless-listing")
            faults << "1";
        auto phone = VirtualPhone::Demo(faults);
        ASSERT_TRUE(phone);
        ASSERT_TRUE(phone->Start()) << phone->Error().toStdString();
        {
            PtyClient line(phone->Device());
            EXPECT_EQ(line.Command("AT"), QByteArray("AT\r\r\nOK\r\n"));
            line.Write("AT+CMGL=4\r");
            // An OK would end the read early; otherwise it collects for the full 1500 ms, enough
            // for the trickle with its 500 ms pause to send some digits.
            const QByteArray got = line.ReadUntil({"\r\nOK\r\n"}, 1500);
            EXPECT_FALSE(got.contains("OK")) << option;
            // Echo and opening CR LF make 12 bytes, so more than 12 means that part of the runaway
            // answer arrived.
            EXPECT_GT(got.size(), 12) << option;
        }
        // Let the line fill up, then watch the phone for a second: a busy loop would use
        // all of it.
        QThread::msleep(500);
        const double before = CpuSeconds(phone->Pid());
        QElapsedTimer clock;
        clock.start();
        QThread::msleep(1000);
        const double used = CpuSeconds(phone->Pid()) - before;
        // CpuSeconds gives -1 when it cannot read the process, which would make the difference
        // meaningless.
        ASSERT_GE(before, 0);
        // At most half of one core over the time really slept, about 0.5 CPU seconds for one
        // second.
        EXPECT_LT(used, 0.5 * clock.elapsed() / 1000.0) << option;
        phone->Stop();
        EXPECT_TRUE(phone->StoppedCleanly()) << option << phone->Stderr().toStdString();
    }
}

// Reads until the text has come the given number of times, or the time is up: a loaded
// machine may take longer than a fixed read window to send the repeats.
QByteArray ReadUntilRepeated(QTcpSocket& s, const QByteArray& text, int times, int ms) {
    QByteArray got;
    QElapsedTimer clock;
    clock.start();
    while (got.count(text) < times && clock.elapsed() < ms) {
        if (s.waitForReadyRead(50))
            got += s.readAll();
    }
    return got;
}

TEST(RunawayAnswer, TcpClientThatLeavesEndsTheStream) {
    auto phone = VirtualPhone::Demo();
    ASSERT_TRUE(phone);
    QProcess process;
    process.start(QStringLiteral(MRSMS_PHONE_BIN),
                  {"--state", phone->StatePath(), "--tcp", "0", "--stream-after", "0"});
    ASSERT_TRUE(process.waitForReadyRead(10000));
    const QByteArray ready = process.readLine().trimmed();
    ASSERT_TRUE(ready.startsWith("ready tcp:127.0.0.1:")) << ready.constData();
    const quint16 port = ready.mid(ready.lastIndexOf(':') + 1).toUShort();
    {
        QTcpSocket client;
        client.connectToHost(QStringLiteral("127.0.0.1"), port);
        ASSERT_TRUE(client.waitForConnected(5000));
        client.write("AT+CGMI\r");
        const QByteArray got = ReadUntilRepeated(client, "Marvosa", 2, 10000);
        EXPECT_GE(got.count("Marvosa"), 2);
        EXPECT_FALSE(got.contains("OK"));
    }
    QTcpSocket next;
    for (int i = 0; i < 50 && next.state() != QAbstractSocket::ConnectedState; ++i) {
        // The phone may still be closing the last client; it takes one at a time.
        next.abort();
        next.connectToHost(QStringLiteral("127.0.0.1"), port);
        if (!next.waitForConnected(5000) || (next.write("AT\r"), !next.waitForReadyRead(500))) {
            next.abort();
            // Turned away at once while the last client is still there: give it time to go.
            QThread::msleep(100);
        }
    }
    ASSERT_EQ(next.state(), QAbstractSocket::ConnectedState);
    QByteArray got = next.readAll();
    while (!got.endsWith("OK\r\n") && next.waitForReadyRead(3000))
        got += next.readAll();
    EXPECT_EQ(got, QByteArray("AT\r\r\nOK\r\n"));
    process.terminate();
    EXPECT_TRUE(process.waitForFinished(5000));
    EXPECT_EQ(process.exitCode(), 0);
}

} // namespace
