// SPDX-License-Identifier: GPL-3.0-or-later
// Answer lines as real phones and modems send them, and what each one is.
#include "link/at/AtReply.h"

#include <gtest/gtest.h>

namespace {

using AtReply::Kind;
using AtReply::Mode;

// Feeds single answer lines to AtReply::Classify and checks which kind, and which error code, each
// one gets. The result depends on three inputs: the line, whether the reader is waiting for the
// send prompt, and the command that was sent. The table therefore repeats some lines with a
// different mode or command to show the kind change. Two plain tests then check which codes
// announce a further line and which kinds end an answer.
struct ReplyCase {
    const char* from; // the phone or modem the line comes from
    const char* line;
    Mode mode;
    const char* command; // what was sent, "" when the reader does not know it
    Kind kind;
    int code;
};

class Classify : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(Classify, GivesTheKind) {
    const ReplyCase& c = GetParam();
    const AtReply::Reply r =
        AtReply::Classify(QString::fromLatin1(c.line), c.mode, QString::fromLatin1(c.command));
    // Comparing the names and not the enum values makes a failure print readable kinds.
    EXPECT_STREQ(AtReply::KindName(r.kind), AtReply::KindName(c.kind))
        << c.from << ": \"" << c.line << "\"";
    // The code is -1 whenever the line carries no number, which includes verbose errors such as
    // "SIM not inserted".
    EXPECT_EQ(r.code, c.code) << c.from << ": \"" << c.line << "\"";
}

// Short names for the two modes keep the table rows compact. P is for reads that wait for the
// prompt after a send command, A for the rest.
constexpr Mode A = Mode::Answer;
constexpr Mode P = Mode::Prompt;

// The command settles the ambiguous lines. "+CREG: 1" during AT+CMGF=0 was not asked for and is
// Unsolicited, while "+CREG: 0,1" after AT+CREG? is Information; in AT+CMGF=0;+CREG? the name is
// found in the second part. "ATMEL" starts like an echo but differs from the sent AT+CGMI, so it
// stays Information. With an empty command, ATE0 and ATD lines are still taken for echoes. ">" is
// a prompt in P alone, and Noise in A.
const ReplyCase kCases[] = {
    // Final results.
    {"every TS 27.007 terminal", "OK", A, "AT", Kind::Ok, -1},
    {"phone answering in lower case", "ok", A, "", Kind::Ok, -1},
    {"every TS 27.007 terminal", "ERROR", A, "AT+CMGF=1", Kind::Error, -1},
    {"modem with AT+CMEE=1, empty SIM memory", "+CMS ERROR: 321", A, "AT+CMGL=4", Kind::CmsError,
     321},
    {"modem with AT+CMEE=1, SMSC unknown", "+CMS ERROR: 330", A, "AT+CSCA?", Kind::CmsError, 330},
    {"modem with AT+CMEE=1, phone book full", "+CME ERROR: 20", A, "AT+CPBW=,\"0811\"",
     Kind::CmeError, 20},
    {"phone without the blank after the colon", "+CME ERROR:3", A, "AT+CPBS=\"SM\"", Kind::CmeError,
     3},
    {"modem with AT+CMEE=2 (verbose errors)", "+CME ERROR: SIM not inserted", A, "AT+CPIN?",
     Kind::CmeError, -1},
    {"modem with AT+CMEE=2 (verbose errors)", "+CMS ERROR: invalid memory index", A, "AT+CMGR=9",
     Kind::CmsError, -1},
    // The send prompt.
    {"handset: CR LF, then \"> \"", "> ", P, "AT+CMGS=13", Kind::Prompt, -1},
    {"modem sending \">\" without the blank", ">", P, "AT+CMGS=13", Kind::Prompt, -1},
    {"phone putting the prompt right after the echo", "AT+CMGS=13> ", P, "AT+CMGS=13", Kind::Prompt,
     -1},
    {"same, the command not known to the reader", "AT+CMGS=13>", P, "", Kind::Prompt, -1},
    {"echo of the send command before its prompt", "AT+CMGS=13", P, "AT+CMGS=13", Kind::Echo, -1},
    {"refusal instead of the prompt", "+CMS ERROR: 304", P, "AT+CMGS=13", Kind::CmsError, 304},
    {"a \">\" outside prompt mode is no prompt", "> ", A, "AT+CMGS=13", Kind::Noise, -1},
    // Unsolicited result codes.
    {"any phone, a call coming in", "RING", A, "AT+CMGL=4", Kind::Unsolicited, -1},
    {"handset, new message in phone memory", "+CMTI: \"ME\",3", A, "AT+CPMS=\"ME\"",
     Kind::Unsolicited, -1},
    {"modem, new message on the SIM", "+CMTI: \"SM\",12", A, "", Kind::Unsolicited, -1},
    {"modem, status report stored", "+CDSI: \"SR\",1", A, "AT", Kind::Unsolicited, -1},
    {"modem with AT+CNMI=2,2 (message routed to the PC)", "+CMT: ,23", A, "AT+CMGL=4",
     Kind::Unsolicited, -1},
    {"modem with AT+CNMI=...,1 (status report routed)", "+CDS: 25", A, "AT", Kind::Unsolicited, -1},
    {"modem with AT+CREG=1, network registration", "+CREG: 1", A, "AT+CMGF=0", Kind::Unsolicited,
     -1},
    {"modem with AT+CGREG=2", "+CGREG: 1,\"00C3\",\"0000A13B\"", A, "AT", Kind::Unsolicited, -1},
    {"modem with cell broadcast on", "+CBM: 88", A, "AT", Kind::Unsolicited, -1},
    {"handset, the far end hung up", "NO CARRIER", A, "AT+CMGF=0", Kind::Unsolicited, -1},
    {"Huawei USB stick, signal level", "^RSSI:17", A, "AT+CMGL=4", Kind::Unsolicited, -1},
    {"Huawei USB stick, keep-alive", "^BOOT:20196645,0,0,0,75", A, "AT", Kind::Unsolicited, -1},
    {"Cinterion module after power-up", "^SYSSTART", A, "AT", Kind::Unsolicited, -1},
    {"SIMCom module after power-up", "Call Ready", A, "AT", Kind::Unsolicited, -1},
    {"SIMCom module after power-up", "SMS Ready", A, "AT", Kind::Unsolicited, -1},
    // The same names answering their own command are information lines.
    {"modem answering AT+CREG?", "+CREG: 0,1", A, "AT+CREG?", Kind::Information, -1},
    {"modem answering a compound command", "+CREG: 0,5", A, "AT+CMGF=0;+CREG?", Kind::Information,
     -1},
    {"modem answering AT+CPIN?", "+CPIN: READY", A, "AT+CPIN?", Kind::Information, -1},
    {"same line when nobody asked", "+CPIN: READY", A, "AT+CMGL=4", Kind::Unsolicited, -1},
    // Information lines.
    {"handset answering AT+CGMI", "Nokia", A, "AT+CGMI", Kind::Information, -1},
    {"handset answering AT+CGMI, a maker starting with AT", "ATMEL", A, "AT+CGMI",
     Kind::Information, -1},
    {"handset answering AT+CPMS", "+CPMS: 3,150,3,150,3,150", A, "AT+CPMS=\"ME\"",
     Kind::Information, -1},
    {"listing header", "+CMGL: 900,1,,23", A, "AT+CMGL=4", Kind::Information, -1},
    {"listing PDU line", "07912618485400F9040B916281000000F000002270", A, "AT+CMGL=4",
     Kind::Information, -1},
    {"send result", "+CMGS: 42", A, "AT+CMGS=13", Kind::Information, -1},
    {"Bluetooth link settling: junk before the first answer", "~#%\x7F@", A, "AT", Kind::Noise, -1},
    {"junk with a letter in it is not known to be junk", "~#q", A, "AT", Kind::Information, -1},
    // Echo.
    {"phone with echo on", "AT+CGMI", A, "AT+CGMI", Kind::Echo, -1},
    {"echo in lower case", "at+cmgl=4", A, "AT+CMGL=4", Kind::Echo, -1},
    {"echo of a basic command, command not known", "ATE0", A, "", Kind::Echo, -1},
    {"echo of a voice dial, command not known", "ATD0812345678;", A, "", Kind::Echo, -1},
    {"blank line", "   ", A, "AT", Kind::Empty, -1},
};

// Each row of the table becomes a test of its own, so one wrong kind does not hide the rows after
// it.
INSTANTIATE_TEST_SUITE_P(RealReplies, Classify, ::testing::ValuesIn(kCases));

// +CMT, +CDS and +CBM are followed by a line with the message itself, which the reader must take
// together with the header. Left alone, that line could pass for part of the answer to the running
// command. +CMTI just names a storage place, so nothing follows it. Mode and command are left at
// their defaults here.
TEST(AtReplyTest, MessageLineFollowsOnlyTheCodesThatCarryOne) {
    EXPECT_TRUE(AtReply::Classify(QStringLiteral("+CMT: ,23")).lineFollows);
    EXPECT_TRUE(AtReply::Classify(QStringLiteral("+CDS: 25")).lineFollows);
    EXPECT_TRUE(AtReply::Classify(QStringLiteral("+CBM: 88")).lineFollows);
    EXPECT_FALSE(AtReply::Classify(QStringLiteral("+CMTI: \"SM\",1")).lineFollows);
    EXPECT_FALSE(AtReply::Classify(QStringLiteral("RING")).lineFollows);
}

// A final kind ends the answer to a command. OK is final without being an error, so a caller that
// needs to know about success has to ask both questions.
TEST(AtReplyTest, FinalKinds) {
    EXPECT_TRUE(AtReply::IsFinal(Kind::Ok));
    EXPECT_FALSE(AtReply::IsFinalError(Kind::Ok));
    for (const Kind k : {Kind::Error, Kind::CmsError, Kind::CmeError}) {
        EXPECT_TRUE(AtReply::IsFinal(k));
        EXPECT_TRUE(AtReply::IsFinalError(k));
    }
    // None of these may end a read: an echo or a RING in the middle of an answer would otherwise
    // cut it short.
    for (const Kind k :
         {Kind::Empty, Kind::Prompt, Kind::Unsolicited, Kind::Echo, Kind::Information}) {
        EXPECT_FALSE(AtReply::IsFinal(k));
    }
}

} // namespace
