// SPDX-License-Identifier: GPL-3.0-or-later
#include "PtyClient.h"
#include "VirtualPhone.h"

#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// An SMS-DELIVER of "Hello" from 12345.
const QString kHelloPdu =
    QStringLiteral("00040591214 3F5000062211210203082 05C8329BFD06").remove(' ');
// SMS-SUBMIT of ABCDEFGH to 12345, 18 octets after the service-centre octet.
const QByteArray kSubmit = "00310005912143F50000A70841E19058341E91";

// Runs the phone as a separate program and talks to it through its pseudo-terminal, the way a real
// client would. VirtualPhone prepares the state, starts and stops the process and gives access to
// what it recorded, while PtyClient is the other end of the line. The tests compare raw bytes, so
// echo, line ends and prompts count. They also cover dropped and slow lines, exit codes and the
// dialect options.
TEST(PtyEndToEnd, ListsSendsAndWritesTheStateBack) {
    VirtualPhone phone(VirtualPhone::State({VirtualPhone::Message(3, 0, kHelloPdu)}, {}));
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    PtyClient line(phone.Device());
    ASSERT_TRUE(line.IsOpen());

    // Echo is on at the start: the command returns with its CR, and then the framed answer
    // follows.
    EXPECT_EQ(line.Command("AT"), QByteArray("AT\r\r\nOK\r\n"));
    EXPECT_EQ(line.Command("AT+CMGL=4"),
              "AT+CMGL=4\r\r\n+CMGL: 3,0,,21\r\n" + kHelloPdu.toLatin1() + "\r\n\r\nOK\r\n");
    // Command returns at the prompt because that is one of its endings. The number is the TPDU
    // length, 18 of the 19 octets in kSubmit.
    EXPECT_EQ(line.Command("AT+CMGS=18"), QByteArray("AT+CMGS=18\r\r\n> "));
    line.Write(kSubmit + "\x1A");
    // The 0x1A that ends the PDU is not echoed, though the hex digits are.
    EXPECT_EQ(line.ReadUntil({"\r\nOK\r\n", "ERROR\r\n"}), kSubmit + "\r\n+CMGS: 1\r\n\r\nOK\r\n");
    EXPECT_EQ(line.Command("AT+CMGD=3"), QByteArray("AT+CMGD=3\r\r\nOK\r\n"));

    // The program closes and reopens its port between commands; the phone stays.
    line.Close();
    PtyClient again(phone.Device());
    EXPECT_EQ(again.Command("ATE0"), QByteArray("ATE0\r\r\nOK\r\n"));
    EXPECT_EQ(again.Command("AT+CPMS?"),
              QByteArray("\r\n+CPMS: \"ME\",0,50,\"ME\",0,50,\"ME\",0,50\r\n\r\nOK\r\n"));

    // The link check below needs the program to have ended.
    phone.Stop();
    EXPECT_EQ(phone.SentPdus(), QStringList{QString::fromLatin1(kSubmit)});
    EXPECT_TRUE(phone.MessageIndexes("ME").isEmpty());
    EXPECT_FALSE(QFileInfo::exists(phone.Device())) << "the symlink is removed at exit";
}

} // namespace

namespace {

TEST(PtyEndToEnd, HangUpDropsTheLineAndTheSamePathWorksAgain) {
    VirtualPhone phone(
        VirtualPhone::State(
            {VirtualPhone::Message(1, 1, kHelloPdu), VirtualPhone::Message(2, 0, kHelloPdu)}, {}),
        {"--hangup-after", "1"});
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    {
        // The inner scope closes this client's descriptor before the path is opened again.
        PtyClient line(phone.Device());
        const QByteArray got = line.Command("AT+CMGL=4", 2000);
        EXPECT_EQ(got, "AT+CMGL=4\r\r\n+CMGL: 1,1,,21\r\n" + kHelloPdu.toLatin1() + "\r\n");
        // A timeout would return the same partial bytes, so this tells a dropped line from a
        // silent one.
        EXPECT_TRUE(line.HungUp());
    }
    PtyClient again(phone.Device());
    ASSERT_TRUE(again.IsOpen());
    // Lists status 0 only, so message 1 with status 1 is left out. The closing OK shows that the
    // line is not dropped a second time.
    EXPECT_EQ(again.Command("AT+CMGL=0"),
              "AT+CMGL=0\r\r\n+CMGL: 2,0,,21\r\n" + kHelloPdu.toLatin1() + "\r\n\r\nOK\r\n");
}

TEST(PtyEndToEnd, SlowLineDeliversEveryByte) {
    VirtualPhone phone(VirtualPhone::State({VirtualPhone::Message(1, 1, kHelloPdu)}, {}),
                       {"--slow", "2000"});
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    PtyClient line(phone.Device());
    // More time than the default 3000 ms, since the option slows the output down.
    EXPECT_EQ(line.Command("AT+CMGL=4", 5000),
              "AT+CMGL=4\r\r\n+CMGL: 1,1,,21\r\n" + kHelloPdu.toLatin1() + "\r\n\r\nOK\r\n");
}

struct ExitCase {
    const char* name;
    QStringList args;
    int code;
    const char* message;
};

TEST(PhoneProgram, ExitCodesAndMessages) {
    QTemporaryDir dir;
    const QString seeded = dir.filePath("seeded.json");
    // The order matters: the seed case creates the file that the two link cases after it load.
    const ExitCase cases[] = {
        {"usage", {"--pty"}, 2, "--pty needs a value"},
        {"missing_state", {"--state", dir.filePath("none.json")}, 1, "--seed-demo"},
        {"seed", {"--seed-demo", seeded}, 0, ""},
        {"link_is_a_file", {"--state", seeded, "--pty", seeded}, 1, "is not a symlink"},
        {"link_folder_missing",
         {"--state", seeded, "--pty", dir.filePath("no-such-folder/tty")},
         1,
         "cannot make the link "},
    };
    for (const ExitCase& c : cases) {
        QProcess p;
        p.start(QStringLiteral(MRSMS_PHONE_BIN), c.args);
        // Each case must end without being stopped; a phone that began serving would run into this
        // limit.
        ASSERT_TRUE(p.waitForFinished(5000)) << c.name;
        EXPECT_EQ(p.exitCode(), c.code) << c.name;
        EXPECT_TRUE(
            QString::fromLocal8Bit(p.readAllStandardError()).contains(QLatin1String(c.message)))
            << c.name;
    }
    // The link_is_a_file case gave this file as the link path, so it must have been refused and
    // not replaced.
    EXPECT_TRUE(QFileInfo::exists(seeded));
}

} // namespace

namespace {

TEST(PtyEndToEnd, PhoneBookWritesAndCallsLandInTheStateFile) {
    auto phone = VirtualPhone::Demo();
    ASSERT_TRUE(phone);
    ASSERT_TRUE(phone->Start()) << phone->Error().toStdString();
    PtyClient line(phone->Device());
    EXPECT_EQ(line.Command("ATE0;+CPBS=\"ME\""), QByteArray("ATE0;+CPBS=\"ME\"\r\r\nOK\r\n"));
    // With no index given, the phone picks the place itself.
    EXPECT_EQ(line.Command("AT+CPBW=,\"0812777\",129,\"Ani/H\""), QByteArray("\r\nOK\r\n"));
    EXPECT_EQ(line.Command("atd0812777;"), QByteArray("\r\nOK\r\n"));
    EXPECT_EQ(phone->Calls(), QStringList{"0812777"});
    const QJsonArray entries = phone->PhonebookEntries("ME");
    // Three demo entries and the new one. The assertion also guards the access to element 2.
    ASSERT_EQ(entries.size(), 4);
    // The demo book has a gap at 3: the first free place.
    EXPECT_EQ(entries[2].toObject(), VirtualPhone::Entry(3, "0812777", 129, "Ani/H"));
}

} // namespace

namespace {

// The dialect options reach the program: a SIM-only phone book of one place, echo off,
// a bare prompt, noise before the first answer; the handset's own book stays in the file.
TEST(PtyEndToEnd, DialectOptionsOfTheProgram) {
    QJsonObject state = VirtualPhone::State({}, {});
    // QJsonObject hands out copies, so the changed books have to be put back into the state.
    QJsonObject books = state.value("phonebooks").toObject();
    books.insert("ME",
                 QJsonObject{{"entries", QJsonArray{VirtualPhone::Entry(1, "0812", 129, "Ani")}}});
    state.insert("phonebooks", books);
    VirtualPhone phone(state, {"--phonebooks", "FD,SM,SN", "--phonebook-capacity", "1",
                               "--echo-off", "--prompt-style", "bare", "--noise-at-start", "40"});
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    PtyClient line(phone.Device());
    // Sent first for two reasons: its answer carries the start noise, and the later refusals need
    // numbered errors.
    const QByteArray first = line.Command("AT+CMEE=1");
    // Forty noise bytes and the six of the framed OK; an echo would make it longer.
    EXPECT_EQ(first.size(), 40 + 6);
    EXPECT_TRUE(first.endsWith("\r\nOK\r\n"));
    EXPECT_EQ(line.Command("AT+CPBS=?"),
              QByteArray("\r\n+CPBS: (\"FD\",\"SM\",\"SN\")\r\n\r\nOK\r\n"));
    // The ME book has an entry in the state but is not among the offered books, so it can't be
    // selected.
    EXPECT_EQ(line.Command("AT+CPBS=\"ME\""), QByteArray("\r\n+CME ERROR: 3\r\n"));
    EXPECT_EQ(line.Command("AT+CPBW=,\"1\",129,\"a\""), QByteArray("\r\nOK\r\n"));
    // The entry before took the only place.
    EXPECT_EQ(line.Command("AT+CPBW=,\"2\",129,\"b\""), QByteArray("\r\n+CME ERROR: 20\r\n"));
    // Command waits for a prompt with CR LF in front, so with the bare style it would sit out its
    // timeout.
    line.Write("AT+CMGS=18\r");
    EXPECT_EQ(line.ReadUntil({"> "}), QByteArray("> "));
    line.Write("\x1B");
    EXPECT_EQ(line.ReadUntil({"\r\nOK\r\n"}), QByteArray("\r\nOK\r\n"));
    phone.Stop();
    EXPECT_EQ(phone.PhonebookEntries("SM").size(), 1);
    // The handset entry is still there, and the write above went to SM.
    EXPECT_EQ(phone.PhonebookEntries("ME").size(), 1);
}

} // namespace
