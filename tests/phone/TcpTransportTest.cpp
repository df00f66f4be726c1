// SPDX-License-Identifier: GPL-3.0-or-later
#include "PtyClient.h"
#include "VirtualPhone.h"

#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Drives the phone program over a real TCP socket through the life of a line: a first client is
// served, a second is turned away, the first is cut off in mid-answer, and a new one is served.
// ReadUntil gathers an answer up to its ending, or gives back what came once the line closes or
// stays silent for three seconds.
QByteArray ReadUntil(QTcpSocket& s, const QByteArray& ending) {
    QByteArray got;
    while (!got.endsWith(ending) && s.waitForReadyRead(3000))
        got += s.readAll();
    return got;
}

// The phone behind a serial-over-TCP bridge: one client at a time, a hang-up drops only
// the client.
TEST(TcpTransport, ServesOneClientAndSurvivesAHangUp) {
    QTemporaryDir dir;
    const QString state = dir.filePath("phone.json");
    QProcess seed;
    // The seeding run must be over before the phone starts, as it writes the state file the phone
    // loads.
    seed.start(QStringLiteral(MRSMS_PHONE_BIN), {"--seed-demo", state});
    ASSERT_TRUE(seed.waitForFinished(5000));

    QProcess phone;
    phone.start(QStringLiteral(MRSMS_PHONE_BIN),
                {"--state", state, "--tcp", "0", "--hangup-after", "2"});
    ASSERT_TRUE(phone.waitForReadyRead(5000));
    const QByteArray ready = phone.readLine().trimmed();
    ASSERT_TRUE(ready.startsWith("ready tcp:127.0.0.1:")) << ready.constData();
    // Port 0 lets the system pick a free port, so the real one is read from the ready line.
    const quint16 port = ready.mid(ready.lastIndexOf(':') + 1).toUShort();

    QTcpSocket client;
    client.connectToHost(QStringLiteral("127.0.0.1"), port);
    ASSERT_TRUE(client.waitForConnected(3000));
    client.write("AT\r");
    EXPECT_EQ(ReadUntil(client, "OK\r\n"), QByteArray("AT\r\r\nOK\r\n"));

    QTcpSocket busy;
    busy.connectToHost(QStringLiteral("127.0.0.1"), port);
    ASSERT_TRUE(busy.waitForConnected(3000));
    // The phone may have closed this socket already, and waitForDisconnected returns false on an
    // unconnected one, so the state is looked at first.
    EXPECT_TRUE(busy.state() == QAbstractSocket::UnconnectedState ||
                busy.waitForDisconnected(3000));

    client.write("AT+CMGL=4\r");
    // This ending does not come, so the read goes on until the phone hangs up and cut holds all it
    // sent.
    const QByteArray cut = ReadUntil(client, "never");
    EXPECT_EQ(cut.count("+CMGL: "), 2);
    EXPECT_FALSE(cut.contains("OK"));
    EXPECT_TRUE(client.state() == QAbstractSocket::UnconnectedState ||
                client.waitForDisconnected(3000));

    QTcpSocket next;
    next.connectToHost(QStringLiteral("127.0.0.1"), port);
    ASSERT_TRUE(next.waitForConnected(3000));
    next.write("AT\r");
    EXPECT_EQ(ReadUntil(next, "OK\r\n"), QByteArray("AT\r\r\nOK\r\n"));

    phone.terminate();
    EXPECT_TRUE(phone.waitForFinished(5000));
    EXPECT_EQ(phone.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(phone.exitCode(), 0);
}

} // namespace
