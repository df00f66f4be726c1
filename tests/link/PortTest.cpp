// SPDX-License-Identifier: GPL-3.0-or-later
#include "PtyPair.h"
#include "link/at/CIrdaPort.h"
#include "link/devices/DeviceRegistry.h"
#include "services/Clock.h"
#include "services/RecordingUserInterface.h"

#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Drives CIrdaPort over a pseudo-terminal: the test plays the phone on the master side, sending
// replies and reading what the port wrote, while the port has the slave side open. The fixture
// opens the port before each of its tests, and ReadLineTable adds a table of raw inputs to it. The
// plain tests after them set up their own port or none, for line settings, port names, registered
// devices and the demo phone. The clock is the real one, so time-outs cost real milliseconds.
class PortTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes googletest skip the test body, so no test runs on a port that
        // did not open.
        ASSERT_TRUE(pty.Ok());
        ASSERT_TRUE(port.Open(pty.SlavePath())) << port.LastError().toStdString();
    }
    PtyPair pty;
    SystemClock clock;
    // Declared last, so it is built after the clock it is given and destroyed before the clock and
    // the pseudo-terminal.
    CIrdaPort port{clock};
};

struct LineCase {
    const char* name;
    QByteArray input;
    // Passed to ReadLine as its third argument: when true, a ">" ends the read without waiting for
    // a line end.
    bool prompt;
    QStringList expected; // lines in order; the last read after them must time out
};

class ReadLineTable : public PortTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(ReadLineTable, GivesTheLinesThenTimesOut) {
    const LineCase& c = GetParam();
    // The whole input goes out in one piece, so what follows the first line end must be kept for
    // the next read.
    pty.Send(c.input);
    for (const QString& want : c.expected) {
        QString got;
        EXPECT_TRUE(port.ReadLine(got, 300, c.prompt));
        EXPECT_EQ(got, want);
    }
    QString rest;
    // A line too many, such as an echo or a blank line reported as text, would make this read
    // succeed.
    EXPECT_FALSE(port.ReadLine(rest, 100, c.prompt));
}

// Blank lines and the echo give no line: "AT+CGMI", "Marvosa", an empty line and "OK" come back as
// just "Marvosa" and "OK". In ControlAndHighBytesDropped the literal is split before the B, which
// would otherwise be read as a further digit of the hex escape.
const LineCase kLineCases[] = {
    {"EchoSkippedThenInfoAndOk", "AT+CGMI\r\r\nMarvosa\r\n\r\nOK\r\n", false, {"Marvosa", "OK"}},
    {"NoEchoOk", "\r\nOK\r\n", false, {"OK"}},
    {"OkWithoutLeadingCrLf", "OK\r\n", false, {"OK"}},
    {"LfAlone", "AT+CGMI\r\nMarvosa\n\nOK\n", false, {"Marvosa", "OK"}},
    {"CrCrLf", "\r\r\nMarvosa\r\r\n\r\r\nOK\r\r\n", false, {"Marvosa", "OK"}},
    {"JunkControlSequenceIsNoLine", "\x1B[0m~#\r\n\r\nOK\r\n", false, {"OK"}},
    {"NothingArrives", "", false, {}},
    {"ControlAndHighBytesDropped",
     "\r\nA\x1A\x80\x1B"
     "B\r\n",
     false,
     {"AB"}},
    {"PromptEndsAtOnce", "AT+CMGS=18\r\r\n> ", true, {">"}},
    {"FullLineEndsPromptModeToo", "AT+CMGS=18\r\r\nERROR\r\n", true, {"ERROR"}},
    {"UnsolicitedLineIsALine", "\r\nRING\r\n\r\nOK\r\n", false, {"RING", "OK"}},
};

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Port, ReadLineTable, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PortTest, ReadLineTimeOutKeepsWhatWasCollected) {
    pty.Send("\r\nPART");
    QString got;
    // No line end ever comes, so the result is false, yet the caller still gets the partial text.
    EXPECT_FALSE(port.ReadLine(got, 150));
    EXPECT_EQ(got, QStringLiteral("PART"));
}

TEST_F(PortTest, ReadListingSkipsTheEchoAndSeparatesLines) {
    RecordingUserInterface ui;
    pty.Send("AT+CMGL=4\r\r\n+CMGL: 1,1,,23\r\n0791ABCD\r\n\r\nOK\r\n");
    QString out;
    ASSERT_TRUE(port.ReadListing(out, 500, &ui));
    // The marks are literal text, not control characters, and the blank line before OK does not
    // double them. This is the form ListingParser takes.
    EXPECT_EQ(out, QStringLiteral("<CR><LF>+CMGL: 1,1,,23<CR><LF>0791ABCD<CR><LF>OK"));
    EXPECT_EQ(ui.statuses, (QStringList{"reading SMS : 1", "reading SMS : 2"}));
}

TEST_F(PortTest, ListingAndUntilOkEndOnLowerCaseOk) {
    pty.Send("\r\nA\r\n\r\nok\r\n");
    QString listing;
    EXPECT_TRUE(port.ReadListing(listing, 300));
    // The echo in the next input matches this command, and it must not show up in the joined text.
    ASSERT_TRUE(port.SendCommand(QStringLiteral("AT+CPBR=1,2"), 500));
    pty.Send("AT+CPBR=1,2\r\r\n+CPBR: 1\r\n+CPBR: 2\r\n\r\nok\r\n");
    QString joined;
    EXPECT_TRUE(port.ReadUntilOk(joined, 300));
    // Unlike ReadListing, ReadUntilOk puts nothing between the lines, and the final "ok" keeps its
    // case.
    EXPECT_EQ(joined, QStringLiteral("+CPBR: 1+CPBR: 2ok"));
}

// Commands go out in Windows-1252, the code page's one table; what it lacks is sent as "?".
TEST_F(PortTest, CommandTextIsWrittenInTheCodePage) {
    ASSERT_TRUE(port.SendCommand(QStringLiteral("AT+CPBW=1,\"0811\",129,\"Zoë 5€ Жx\""), 1000));
    // One byte per character: ë becomes EB, € becomes 80, and Ж has no place in the table.
    // SendCommand adds the closing CR itself.
    EXPECT_EQ(pty.Received(), QByteArray("AT+CPBW=1,\"0811\",129,\"Zo\xEB 5\x80 ?x\"\r"));
}

TEST_F(PortTest, CommandWithControlCharacterIsNotWritten) {
    // The first text shows the danger: its inner CR would end the dial command and let the phone
    // run AT+CMGD=1 as a second one.
    for (const QString& hostile :
         {QStringLiteral("ATD123;\rAT+CMGD=1"), QStringLiteral("AT+CSCA=\"1\x1A\""),
          QStringLiteral("AT\x1B"), QStringLiteral("AT\n")}) {
        EXPECT_FALSE(port.SendCommand(hostile, 500));
    }
    // The command is refused whole; not even the part before the control character may reach the
    // line.
    EXPECT_TRUE(pty.Received(100).isEmpty());
}

TEST_F(PortTest, DeviceThatGoesAwayEndsTheWaitAtOnce) {
    // The master is closed from a second thread because this one is blocked inside ReadLine by
    // then.
    std::thread hangUp([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        pty.CloseMaster();
    });
    QString got;
    // Far longer than the hang-up takes: a wait that missed it would end as a plain time-out.
    EXPECT_FALSE(port.ReadLine(got, 20000));
    // The checks before this are EXPECT, not ASSERT, so the join is reached even when they fail;
    // destroying a thread that is still joinable would end the program.
    hangUp.join();
    EXPECT_TRUE(port.Lost());
    EXPECT_EQ(port.Failure(), CIrdaPort::LinkFailure::Gone);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(port.SendCommand(QStringLiteral("AT"), 500));
}

TEST(PortLine, OpenMakesTheLineRaw8N1WithoutFlowControl) {
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    const QByteArray path = pty.SlavePath().toLocal8Bit();
    // Leave the line cooked, with parity and both kinds of flow control, as another program
    // might have.
    int fd = ::open(path.constData(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    termios tio{};
    ASSERT_EQ(tcgetattr(fd, &tio), 0);
    tio.c_cflag |= PARENB | CSTOPB | CRTSCTS;
    // The size is a field of several bits, so it is cleared before CS7 is set. CLOCAL is cleared
    // so that its later check can fail.
    tio.c_cflag &= ~(CSIZE | CLOCAL);
    tio.c_cflag |= CS7;
    tio.c_iflag |= IXON | IXOFF | ICRNL;
    tio.c_lflag |= ICANON | ECHO | ISIG;
    tio.c_oflag |= OPOST;
    // Differs from the speed expected at the end, so a port that left the speed alone would be
    // noticed.
    cfsetospeed(&tio, B9600);
    ASSERT_EQ(tcsetattr(fd, TCSANOW, &tio), 0);

    SystemClock clock;
    CIrdaPort port(clock);
    ASSERT_TRUE(port.Open(pty.SlavePath()));
    // The settings belong to the terminal, not to a descriptor, so this older descriptor sees what
    // Open changed.
    ASSERT_EQ(tcgetattr(fd, &tio), 0);
    ::close(fd);
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_FALSE(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS));
    EXPECT_TRUE(tio.c_cflag & CLOCAL);
    EXPECT_FALSE(tio.c_iflag & (IXON | IXOFF | ICRNL));
    EXPECT_FALSE(tio.c_lflag & (ICANON | ECHO | ISIG));
    EXPECT_FALSE(tio.c_oflag & OPOST);
    // Not a Bluetooth name: the slow speed.
    EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B2400));
}

TEST(PortNames, HandheldNamesAndSpeeds) {
    EXPECT_EQ(CIrdaPort::MapHandheldName("BTC1:"), QStringLiteral("/dev/rfcomm0"));
    // COM ports count from 1 and the devices from 0, so COM3: becomes ttyS2. COM0: would give -1
    // and is returned unchanged.
    EXPECT_EQ(CIrdaPort::MapHandheldName("COM3:"), QStringLiteral("/dev/ttyS2"));
    EXPECT_EQ(CIrdaPort::MapHandheldName("/dev/ttyUSB0"), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(CIrdaPort::MapHandheldName("COM0:"), QStringLiteral("COM0:"));
    EXPECT_EQ(CIrdaPort::BaudRateFor("BTC1:"), 115200);
    EXPECT_EQ(CIrdaPort::BaudRateFor("/dev/rfcomm2"), 115200);
    EXPECT_EQ(CIrdaPort::BaudRateFor("COM3:"), 2400);
    EXPECT_EQ(CIrdaPort::BaudRateFor("/dev/ttyUSB0"), 2400);
}

TEST(PortNames, AvailablePortsEndWithTheDemoPhoneOnce) {
    const QStringList ports = CIrdaPort::AvailablePorts();
    ASSERT_FALSE(ports.isEmpty());
    EXPECT_EQ(ports.last(), QStringLiteral("demo:"));
    EXPECT_EQ(ports.count(QStringLiteral("demo:")), 1);
    // A set drops duplicates, so equal sizes mean that no port is listed twice.
    EXPECT_EQ(ports.size(), QSet<QString>(ports.begin(), ports.end()).size());
}

TEST(PortOpen, RegisteredNamesOpenThroughTheirFactory) {
    QStringList asked;
    // The factory writes to locals of this test by reference, so it has to be unregistered before
    // they go out of scope. It returns no device, and its error text must come out through
    // LastError. The closing false keeps the prefix out of AvailablePorts.
    DeviceRegistry::Register(
        QStringLiteral("test-bridge:"),
        [&](const QString& name, const QString& stateFile, QString* error) {
            asked << name + QLatin1Char('|') + stateFile;
            *error = QStringLiteral("bridge is down");
            return std::unique_ptr<PortDevice>();
        },
        false);
    SystemClock clock;
    CIrdaPort port(clock);
    port.SetDemoStateFile(QStringLiteral("/tmp/state.json"));
    // The prefix matches regardless of case, but the factory receives the name as it was typed.
    EXPECT_FALSE(port.Open(QStringLiteral("TEST-BRIDGE:7")));
    EXPECT_EQ(port.LastError(), QStringLiteral("bridge is down"));
    EXPECT_EQ(asked, QStringList{"TEST-BRIDGE:7|/tmp/state.json"});
    EXPECT_FALSE(CIrdaPort::AvailablePorts().contains(QStringLiteral("test-bridge:")));
    DeviceRegistry::Unregister(QStringLiteral("test-bridge:"));
    // Unregistered, the name is a serial device path like any other.
    EXPECT_FALSE(port.Open(QStringLiteral("test-bridge:7")));
    // Still one call: the second Open did not reach the factory.
    EXPECT_EQ(asked.size(), 1);
}

TEST(PortOpen, DemoPhoneAnswersInProcess) {
    QTemporaryDir dir;
    SystemClock clock;
    CIrdaPort port(clock);
    // Set before Open, and inside the temporary folder so that the state file goes away with the
    // test.
    port.SetDemoStateFile(dir.filePath(QStringLiteral("demo-phone.json")));
    ASSERT_TRUE(port.Open(QStringLiteral("demo:"))) << port.LastError().toStdString();
    ASSERT_TRUE(port.SendCommand(QStringLiteral("AT+CGMI"), 1000));
    QString line;
    AtReply::Reply reply;
    ASSERT_TRUE(port.ReadReply(line, reply, 5000));
    EXPECT_EQ(reply.kind, AtReply::Kind::Information);
    EXPECT_FALSE(port.Open(QStringLiteral("demo:other")));
}

TEST(PortOpen, MissingDeviceAndBadTcpNameFail) {
    SystemClock clock;
    CIrdaPort port(clock);
    EXPECT_FALSE(port.Open(QStringLiteral("/dev/does-not-exist-42")));
    EXPECT_FALSE(port.LastError().isEmpty());
    // A tcp: name without a port number is refused.
    EXPECT_FALSE(port.Open(QStringLiteral("tcp:localhost")));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(port.SendCommand(QStringLiteral("AT"), 100));
}

} // namespace
