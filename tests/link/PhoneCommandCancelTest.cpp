// SPDX-License-Identifier: GPL-3.0-or-later
// Stop reaches the connection page's commands and the dialer, and a TCP connect that nobody
// answers.
#include "TempProfile.h"
#include "TranscriptDevice.h"
#include "link/at/CIrdaPort.h"
#include "link/at/CSMSConnection.h"
#include "link/devices/DeviceRegistry.h"
#include "link/devices/TcpDevice.h"
#include "link/operations/PhoneOperations.h"
#include "services/Clock.h"
#include "services/OperationControl.h"
#include "services/RecordingUserInterface.h"

#include <arpa/inet.h>
#include <functional>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

struct CancelCase {
    const char* name;
    const char* written; // what the command writes before the phone falls silent
    std::function<bool(PhoneOperations&)> run;
};

const CancelCase kCases[] = {
    {"TestConnection", "AT<CR>",
     [](PhoneOperations& ops) {
         return ops.TestConnection(QStringLiteral("transcript:silent"), QStringLiteral("Phone"));
     }},
    {"ReadSmsc", "AT+CSCA?<CR>",
     [](PhoneOperations& ops) {
         QString number;
         return ops.ReadSmsc(number);
     }},
    {"WriteSmsc", "AT+CSCA=\"0811\",161<CR>",
     [](PhoneOperations& ops) { return ops.WriteSmsc(QStringLiteral("0811")); }},
    {"Dial", "atd0812345678;<CR>",
     [](PhoneOperations& ops) { return ops.Dial(QStringLiteral("0812345678")); }},
};

class PhoneCommandCancel : public ::testing::TestWithParam<CancelCase> {};

// The phone takes the command and says nothing; Stop comes two seconds on. The command ends
// within a wait slice, with "Cancelled" on the status line and no error or success box.
TEST_P(PhoneCommandCancel, EndsAtTheNextSliceWithoutABox) {
    const CancelCase& c = GetParam();
    TempProfile profile;
    RecordingUserInterface ui;
    FakeClock clock(QDateTime(QDate(2026, 12, 23), QTime(9, 0)));
    QString error;
    const auto player = TranscriptPlayer::FromText(
        QStringLiteral("program %1\nwait 600000\n").arg(QLatin1String(c.written)), clock, &error);
    ASSERT_TRUE(player) << error.toStdString();
    player->RegisterAs(QStringLiteral("transcript:"));
    OperationControl control;
    player->OnWait([&](qint64 now) {
        if (now >= 2000)
            control.Cancel();
    });
    PhoneOperations ops(profile.Paths(), ui, clock);
    ops.SetDevice(QStringLiteral("transcript:silent"));
    ops.SetControl(&control);

    EXPECT_FALSE(c.run(ops));
    DeviceRegistry::Unregister(QStringLiteral("transcript:"));
    EXPECT_TRUE(player->Errors().isEmpty()) << player->Errors().join('|').toStdString();
    EXPECT_LE(clock.MonotonicMs(), 2000 + CIrdaPort::kWaitSliceMs);
    for (const RecordingUserInterface::Box& box : ui.boxes)
        EXPECT_EQ(box.caption, QStringLiteral("Warning")) << box.text.toStdString();
    ASSERT_FALSE(ui.statuses.isEmpty());
    EXPECT_EQ(ui.statuses.last(), QStringLiteral("Cancelled"));
    EXPECT_EQ(ops.LastFailure(), QStringLiteral("Cancelled"));
}

INSTANTIATE_TEST_SUITE_P(Commands, PhoneCommandCancel, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A listener whose queue is full takes no further connection: a connect to it waits.
class FullListener {
public:
    FullListener() {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(a);
        if (::bind(m_fd, reinterpret_cast<sockaddr*>(&a), size) != 0 || ::listen(m_fd, 0) != 0 ||
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &size) != 0)
            return;
        m_port = ntohs(a.sin_port);
        for (int i = 0; i < 4; ++i) { // fills the queue; the later ones wait themselves
            const int c = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            ::connect(c, reinterpret_cast<sockaddr*>(&a), sizeof(a));
            m_clients.push_back(c);
        }
    }
    ~FullListener() {
        for (int c : m_clients)
            ::close(c);
        ::close(m_fd);
    }
    int Port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
    std::vector<int> m_clients;
};

TEST(TcpConnect, CancelEndsAConnectNobodyAnswers) {
    FullListener listener;
    ASSERT_GT(listener.Port(), 0);
    int asked = 0;
    QString error;
    const auto device = TcpDevice::Connect(QStringLiteral("127.0.0.1:%1").arg(listener.Port()),
                                           600000, &error, [&asked] { return ++asked >= 3; });
    EXPECT_FALSE(device);
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(error.endsWith(QLatin1String(": cancelled"))) << error.toStdString();
}

// Stop while the bridge does not answer: a cancel (status line), not a port that failed to
// open (box).
TEST(TcpConnect, StopWhileConnectingIsACancelNotAnOpenFailure) {
    FullListener listener;
    TempProfile profile;
    RecordingUserInterface ui;
    SystemClock clock;
    OperationControl control;
    control.Cancel();
    CSMSConnection link(profile.Paths(), ui, clock);
    link.SetControl(&control);
    link.SetDevice(QStringLiteral("tcp:127.0.0.1:%1").arg(listener.Port()));
    CIrdaPort port(clock);
    EXPECT_FALSE(link.OpenLink(port));
    EXPECT_EQ(port.Failure(), CIrdaPort::LinkFailure::Cancelled);
    EXPECT_TRUE(ui.boxes.isEmpty()) << ui.BoxTexts().join('|').toStdString();
    EXPECT_EQ(ui.statuses.last(), QStringLiteral("Cancelled"));
}

// A host name is looked up (beside the caller, so that a Stop is not held up by a resolver)
// and each of its addresses tried: "localhost" may give ::1 first, where nobody listens.
TEST(TcpConnect, AHostNameIsLookedUpAndItsAddressesTried) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(a);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), size), 0);
    ASSERT_EQ(::listen(fd, 4), 0);
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size), 0);
    QString error;
    const auto device =
        TcpDevice::Connect(QStringLiteral("localhost:%1").arg(ntohs(a.sin_port)), 5000, &error);
    EXPECT_TRUE(device) << error.toStdString();
    EXPECT_FALSE(TcpDevice::Connect(QStringLiteral("no-such-host.invalid:7000"), 5000, &error));
    EXPECT_TRUE(error.startsWith(QLatin1String("no-such-host.invalid:7000: ")))
        << error.toStdString();
    ::close(fd);
}

TEST(TcpConnect, RefusedAndOutOfTimeSayWhy) {
    QString error;
    FullListener listener;
    EXPECT_FALSE(
        TcpDevice::Connect(QStringLiteral("127.0.0.1:%1").arg(listener.Port()), 300, &error));
    EXPECT_TRUE(error.endsWith(QLatin1String("the connection timed out"))) << error.toStdString();

    const int fd = ::socket(AF_INET, SOCK_STREAM, 0); // bound, never listening: refused
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(a);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), size), 0);
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size), 0);
    EXPECT_FALSE(
        TcpDevice::Connect(QStringLiteral("127.0.0.1:%1").arg(ntohs(a.sin_port)), 5000, &error));
    EXPECT_TRUE(error.contains(QLatin1String("refused"))) << error.toStdString();
    ::close(fd);
}

} // namespace
