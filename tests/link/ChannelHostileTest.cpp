// SPDX-License-Identifier: GPL-3.0-or-later
// The port end to end against the virtual phone on a pty: dialects it must read, and hostile
// lines (a trickle, an endless stream, a line of 100,000 digits) that must end every read
// cleanly. The clock runs 25 times faster than real time, so the deadlines pass in seconds.
#include "FastClock.h"
#include "LinkPdus.h"
#include "QtPrinters.h"
#include "TempProfile.h"
#include "VirtualPhone.h"
#include "link/at/CIrdaPort.h"
#include "link/at/CSMSConnection.h"
#include "link/at/ListingParser.h"
#include "services/RecordingUserInterface.h"

#include <gtest/gtest.h>

namespace {

// Drives CSMSConnection and CIrdaPort against a VirtualPhone whose misbehaviour is chosen by
// command-line style fault options. The fixture starts the phone, points the link at its device
// and opens the port; tests then send commands and read the answers. One group shows that echo,
// noise and unsolicited lines do not change what is read. The other shows that a phone which never
// finishes its answer ends the read with a definite failure, within limits of time and size.
class HostilePhone : public ::testing::Test {
protected:
    void Start(QStringList faults, QJsonArray me = {}) {
        QJsonObject state = VirtualPhone::State(me, {});
        // Room for the high indexes some phones use.
        QJsonObject memories = state.value("memories").toObject();
        // JSON objects are copied on reading, so the changed capacity has to be stored back at
        // each level: ME into memories, and memories into state.
        QJsonObject phoneMemory = memories.value("ME").toObject();
        phoneMemory["capacity"] = 1000;
        memories["ME"] = phoneMemory;
        state["memories"] = memories;
        phone = std::make_unique<VirtualPhone>(state, std::move(faults));
        ASSERT_TRUE(phone->Start()) << phone->Error().toStdString();
        // The device exists once the phone has started, and the link must know it before it opens
        // the port.
        link.SetDevice(phone->Device());
        ASSERT_TRUE(link.OpenLink(port)) << ui.statuses.join('|').toStdString();
    }
    // The answer to command with unsolicited lines and the echo skipped; the final result
    // is checked to follow.
    QString Ask(const QString& command) {
        EXPECT_TRUE(port.SendCommand(command, 5000));
        QString line;
        AtReply::Reply reply;
        EXPECT_TRUE(port.ReadReply(line, reply, 5000)) << command.toStdString();
        // An answer without an information line consists of its final result alone, so there is
        // nothing more to read: AT returns "OK". For AT+CGMI the line "Marvosa" is kept and the OK
        // behind it is read and checked.
        if (reply.kind != AtReply::Kind::Information) {
            return line;
        }
        QString final;
        EXPECT_TRUE(port.ReadReply(final, reply, 5000)) << command.toStdString();
        EXPECT_EQ(reply.kind, AtReply::Kind::Ok) << final.toStdString();
        return line;
    }

    // The link is built from profile, ui and clock, and the port from the same clock, so these
    // come first. The phone is declared last and so is destroyed first.
    TempProfile profile;
    RecordingUserInterface ui;
    FastClock clock;
    CSMSConnection link{profile.Paths(), ui, clock};
    CIrdaPort port{clock};
    std::unique_ptr<VirtualPhone> phone;
};

struct DialectCase {
    const char* name;
    QStringList faults;
};

// The parameter comes in through WithParamInterface, so the shared fixture itself stays free of it
// and also serves the plain TEST_F cases.
class PhoneDialect : public HostilePhone, public ::testing::WithParamInterface<DialectCase> {};

TEST_P(PhoneDialect, AnswersAndTheListingReadAsFromAPlainPhone) {
    // Index 900 lies far beyond the message count, which shows that indexes are read from the
    // listing and not counted up.
    Start(GetParam().faults, QJsonArray{VirtualPhone::Message(3, 1, LinkPdus::kAnn),
                                        VirtualPhone::Message(900, 1, LinkPdus::kBudi)});
    EXPECT_EQ(Ask(QStringLiteral("AT")), QStringLiteral("OK"));
    EXPECT_EQ(Ask(QStringLiteral("AT+CGMI")), QStringLiteral("Marvosa"));
    EXPECT_EQ(Ask(QStringLiteral("AT+CMGF=0")), QStringLiteral("OK"));
    EXPECT_TRUE(Ask(QStringLiteral("AT+CPMS=\"ME\"")).startsWith(QStringLiteral("+CPMS: 2,")));
    ASSERT_TRUE(port.SendCommand(QStringLiteral("AT+CMGL=4"), 5000));
    QString listing;
    ASSERT_TRUE(port.ReadListing(listing, 5000, nullptr, ReadBounds::ForListing(2)));
    const QVector<ListingParser::Entry> entries = ListingParser::ParseListing(listing);
    // Exactly two entries: unsolicited lines that arrive inside the listing must neither become
    // entries nor be taken for a PDU.
    ASSERT_EQ(entries.size(), 2) << listing.toStdString();
    EXPECT_EQ(entries.at(0).index, QStringLiteral("3"));
    EXPECT_EQ(entries.at(0).pdu, QString::fromLatin1(LinkPdus::kAnn));
    EXPECT_EQ(entries.at(1).index, QStringLiteral("900"));
    EXPECT_EQ(entries.at(1).pdu, QString::fromLatin1(LinkPdus::kBudi));
    EXPECT_FALSE(port.Lost()) << port.LastError().toStdString();
}

// Option values of the form "n:text" put the text into every nth answer: "1:RING" into each one,
// "2:..." into every other. AllAtOnce combines the faults, since handling each alone does not
// prove that they are handled together.
const DialectCase kDialects[] = {
    {"Plain", {}},
    {"EchoOff", {"--echo-off"}},
    {"NoiseAtStart", {"--noise-at-start", "64"}},
    {"RingInsideEveryAnswer", {"--urc-inside", "1:RING"}},
    {"NewMessageInsideEveryOtherAnswer", {"--urc-inside", "2:+CMTI: \"SM\",3"}},
    {"AllAtOnce",
     {"--echo-off", "--noise-at-start", "40", "--urc-inside", "1:+CREG: 1", "--urc-every",
      "2:RING"}},
};

// The names become part of the test names, so they may hold no blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(EndToEnd, PhoneDialect, ::testing::ValuesIn(kDialects),
                         [](const auto& info) { return std::string(info.param.name); });

class PromptStyle : public HostilePhone, public ::testing::WithParamInterface<const char*> {};

TEST_P(PromptStyle, PromptIsTakenInEveryStyle) {
    Start({"--prompt-style", GetParam()});
    EXPECT_EQ(Ask(QStringLiteral("AT")), QStringLiteral("OK"));
    ASSERT_TRUE(port.SendCommand(QStringLiteral("AT+CMGS=13"), 5000));
    QString prompt;
    // The last argument switches the read to prompt mode. A prompt need not end in a line break,
    // so waiting for a complete line could run into the time-out.
    ASSERT_TRUE(port.ReadLine(prompt, 10000, true)) << prompt.toStdString();
    // All styles come back as the bare ">", with the blank removed if the phone sent one.
    EXPECT_EQ(prompt, QStringLiteral(">"));
    // ESC leaves text entry without sending; the phone takes commands again.
    ASSERT_TRUE(port.WriteAll("\x1B", 5000));
    EXPECT_EQ(Ask(QStringLiteral("AT")), QStringLiteral("OK"));
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, PromptStyle, ::testing::Values("crlf", "bare", "noblank"));

TEST(HostileLine, TrickleEndsTheReadAsALinkFailure) {
    // One digit every 500 ms real time: with this clock 5 s apart, well inside the silence
    // time-out of 20 s; the overall deadline of 30 s ends the read.
    FastClock clock(10);
    TempProfile profile;
    RecordingUserInterface ui;
    CSMSConnection link(profile.Paths(), ui, clock);
    CIrdaPort port(clock);
    VirtualPhone phone(VirtualPhone::State({}, {}), {"--trickle-after", "1"});
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    link.SetDevice(phone.Device());
    ASSERT_TRUE(link.OpenLink(port));
    // This exchange is answered normally; the trickle starts with a later command, so the failure
    // cannot come from opening the link.
    ASSERT_TRUE(link.Exchange(port, QStringLiteral("AT"), nullptr, true));
    ASSERT_TRUE(port.SendCommand(QStringLiteral("AT+CGMI"), 5000));
    QString line;
    // The phone sends its information line, then digits instead of the final result.
    ASSERT_TRUE(port.ReadLine(line, 20000));
    EXPECT_EQ(line, QStringLiteral("Marvosa"));
    // The overall deadline of 30000 ms passes in 3 s of real time, after about six digits. As each
    // digit arrives within the silence limit, that limit alone would never end the read.
    EXPECT_FALSE(port.ReadLine(line, 20000, false, ReadBounds{30000, 0}));
    EXPECT_EQ(port.Failure(), CIrdaPort::LinkFailure::Deadline) << port.LastError().toStdString();
    // A missed deadline closes the port, so late digits cannot be read as the answer to a later
    // command.
    EXPECT_FALSE(port.IsOpen());
    EXPECT_TRUE(link.ReportIfLost(port));
    EXPECT_EQ(ui.statuses.last(),
              QStringLiteral("Link failed: no complete answer in time: the phone kept sending"));
}

TEST_F(HostilePhone, EndlessStreamEndsTheListingAtItsDeadline) {
    Start({"--stream-after", "1"});
    EXPECT_EQ(Ask(QStringLiteral("AT")), QStringLiteral("OK"));
    ASSERT_TRUE(port.SendCommand(QStringLiteral("AT+CMGL=4"), 5000));
    QString listing;
    // The bounds are kept in a variable because the size check at the end needs the same limit as
    // the read.
    const ReadBounds bounds = ReadBounds::ForListing(1);
    EXPECT_FALSE(port.ReadListing(listing, 5000, nullptr, bounds));
    EXPECT_EQ(port.Failure(), CIrdaPort::LinkFailure::Deadline) << port.LastError().toStdString();
    EXPECT_LE(listing.size(), bounds.maxChars);
}

TEST_F(HostilePhone, EndlessListingIsRefusedAtItsBound) {
    Start({"--endless-listing"}, QJsonArray{VirtualPhone::Message(1, 1, LinkPdus::kAnn)});
    EXPECT_EQ(Ask(QStringLiteral("AT")), QStringLiteral("OK"));
    ASSERT_TRUE(port.SendCommand(QStringLiteral("AT+CMGL=4"), 5000));
    QString listing;
    const ReadBounds bounds = ReadBounds::ForListing(1);
    EXPECT_FALSE(port.ReadListing(listing, 5000, nullptr, bounds));
    // Either limit may be reached first, depending on how fast the lines arrive under the
    // accelerated clock. Both are acceptable endings.
    EXPECT_TRUE(port.Failure() == CIrdaPort::LinkFailure::TooLong ||
                port.Failure() == CIrdaPort::LinkFailure::Deadline)
        << port.LastError().toStdString();
    EXPECT_LE(listing.size(), bounds.maxChars);
}

TEST_F(HostilePhone, LongLineIsRefusedWithoutHoldingIt) {
    // "2:100000" makes the second answer a line of 100000 digits, so AT still works and AT+CMGF=0
    // meets the long line.
    Start({"--long-line", "2:100000"});
    EXPECT_EQ(Ask(QStringLiteral("AT")), QStringLiteral("OK"));
    ASSERT_TRUE(port.SendCommand(QStringLiteral("AT+CMGF=0"), 5000));
    QString line;
    EXPECT_FALSE(port.ReadLine(line, 5000));
    EXPECT_EQ(port.Failure(), CIrdaPort::LinkFailure::TooLong);
    EXPECT_EQ(port.LastError(), QStringLiteral("answer line too long (over 4096 characters)"));
    // The read gives up at 4096 characters, and even on failure the caller's string must not hold
    // more than that.
    EXPECT_LE(line.size(), CIrdaPort::kMaxLineChars);
}

} // namespace
