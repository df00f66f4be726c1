// SPDX-License-Identifier: GPL-3.0-or-later
// The AT channel and the phone operations end to end against the virtual phone, with hostile
// arguments that must never reach it.
#include "FastClock.h"
#include "LinkPdus.h"
#include "QtPrinters.h"
#include "TempProfile.h"
#include "TranscriptDevice.h"
#include "VirtualPhone.h"
#include "app/CMarvosa_smsDoc.h"
#include "link/at/AtArgument.h"
#include "link/at/CIrdaPort.h"
#include "link/at/CSMSConnection.h"
#include "link/at/ConnectionLog.h"
#include "link/devices/DeviceRegistry.h"
#include "link/operations/PhoneOperations.h"
#include "link/operations/WakeUpRetrieval.h"
#include "services/OperationControl.h"
#include "services/RecordingUserInterface.h"
#include "settings/CSetting.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Runs CSMSConnection and PhoneOperations against a VirtualPhone and checks the boxes, status
// lines, log and settings they leave, as well as the state of the phone. StartPhone has to come
// before OpenLink, because it gives the phone's device to link and ops. Tests that need exact
// times or answers replace the phone with a TranscriptPlayer on a FakeClock and either open a port
// on it directly or register it under a device prefix. The temporary profile and the recording
// interface are shared by whatever a test creates, so its results can be read from one place.
class ChannelTest : public ::testing::Test {
protected:
    // The faults are option strings for the phone, such as "--error" followed by the command to
    // refuse. A failed start is reported with ADD_FAILURE, because ASSERT cannot be used in a
    // function that returns a value; callers wrap the call in ASSERT_TRUE to stop there.
    bool StartPhone(QJsonObject state = VirtualPhone::State({}, {}), QStringList faults = {}) {
        phone = std::make_unique<VirtualPhone>(state, faults);
        if (!phone->Start()) {
            ADD_FAILURE() << phone->Error().toStdString();
            return false;
        }
        link.SetDevice(phone->Device());
        ops.SetDevice(phone->Device());
        return true;
    }
    bool OpenLink() { return link.OpenLink(port); }
    // The log is UTF-16. The two leading bytes, where such a file has its byte order mark, are
    // skipped, and the length is passed in 16-bit units: a file of 10 bytes gives 4 characters.
    // Call it only after something has been logged.
    QString Log() const {
        const QByteArray bytes = profile.Read(QStringLiteral("logMaroSms.txt"));
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                  (bytes.size() - 2) / 2);
    }

    // The profile, the interface and the clock come first because the members below are
    // constructed from them; keep this order.
    TempProfile profile;
    RecordingUserInterface ui;
    FastClock clock;
    CSMSConnection link{profile.Paths(), ui, clock};
    CIrdaPort port{clock};
    PhoneOperations ops{profile.Paths(), ui, clock};
    std::unique_ptr<VirtualPhone> phone;
};

// An unsolicited line is no line of the answer: a caller taking the first line would read
// the ring as the answer (a phone book range, a model name).
TEST_F(ChannelTest, UnsolicitedLineBeforeOkStillSucceedsAndIsLoggedNotCollected) {
    ASSERT_TRUE(StartPhone(VirtualPhone::State({}, {}), {"--urc", "1:RING"}));
    ASSERT_TRUE(OpenLink());
    QStringList lines;
    // The final OK is not collected either, so a command without information lines leaves the list
    // empty. Only the log shows that the ring came.
    EXPECT_TRUE(link.Exchange(port, QStringLiteral("AT"), &lines, true));
    EXPECT_TRUE(lines.isEmpty()) << lines.join('|').toStdString();
    EXPECT_TRUE(port.IsOpen());
    EXPECT_TRUE(Log().contains(QStringLiteral("Unsolicited: RING")));
}

TEST_F(ChannelTest, CodedErrorEndsTheExchangeAtOnceShowingTheLine) {
    ASSERT_TRUE(StartPhone(VirtualPhone::State({}, {}), {"--cme-error", "3:AT+CPBS"}));
    ASSERT_TRUE(OpenLink());
    EXPECT_FALSE(link.Exchange(port, QStringLiteral("AT+CPBS=\"SM\""), nullptr, true));
    // The box shows the line just as the phone sent it, while the log adds what the code means.
    EXPECT_EQ(ui.BoxTexts(), QStringList{"+CME ERROR: 3"});
    // Exchange closes the port after an error answer. This is its own doing: the port's reads
    // leave it open in that case, as the tests of the port alone show.
    EXPECT_FALSE(port.IsOpen());
    EXPECT_TRUE(Log().contains(QStringLiteral("+CME ERROR: 3 (operation not allowed)")));
}

TEST_F(ChannelTest, CodedErrorEndsTheExchangeWithoutAnotherLineWait) {
    FakeClock fake(QDateTime(QDate(2026, 12, 23), QTime(9, 0)));
    QString error;
    const auto player = TranscriptPlayer::FromText(
        QStringLiteral("program AT+CPBS=\"SM\"<CR>\n"
                       "phone AT+CPBS=\"SM\"<CR><CR><LF>+CME ERROR: 3<CR><LF>\n"),
        fake, &error);
    ASSERT_TRUE(player) << error.toStdString();
    // link keeps the fixture's clock, but the waits happen in the port, so it is the port's clock
    // that has to stand still.
    CIrdaPort replayed(fake);
    ASSERT_TRUE(replayed.Open(player->Device()));
    EXPECT_FALSE(link.Exchange(replayed, QStringLiteral("AT+CPBS=\"SM\""), nullptr, true));
    // Another line wait would have moved this clock on by 5 s.
    EXPECT_EQ(fake.MonotonicMs(), 0);
    EXPECT_EQ(ui.BoxTexts(), QStringList{"+CME ERROR: 3"});
}

TEST_F(ChannelTest, CancelledExchangeSaysSoOnTheStatusLineWithoutABox) {
    FakeClock fake(QDateTime(QDate(2026, 12, 23), QTime(9, 0)));
    // The phone takes the command and then says nothing for 60 s, so the cancel at 2000 ms is what
    // ends the exchange.
    const auto player =
        TranscriptPlayer::FromText(QStringLiteral("program AT<CR>\nwait 60000\n"), fake, nullptr);
    ASSERT_TRUE(player);
    OperationControl control;
    player->OnWait([&](qint64 now) {
        if (now >= 2000) {
            control.Cancel();
        }
    });
    CIrdaPort replayed(fake);
    // The control is set before the port is opened here, and opening must not lose it. The Replay
    // fixture sets it afterwards, so both orders have to work.
    replayed.SetControl(&control);
    ASSERT_TRUE(replayed.Open(player->Device()));
    EXPECT_FALSE(link.Exchange(replayed, QStringLiteral("AT"), nullptr, true));
    EXPECT_LE(fake.MonotonicMs(), 2000 + CIrdaPort::kWaitSliceMs);
    // The user asked for the cancel and needs no box to confirm: the status line and the last line
    // of the log are enough.
    EXPECT_TRUE(ui.boxes.isEmpty()) << ui.BoxTexts().join('|').toStdString();
    EXPECT_EQ(ui.statuses.last(), QStringLiteral("Cancelled"));
    EXPECT_TRUE(Log().endsWith(QStringLiteral("Cancelled")));
}

TEST_F(ChannelTest, DetectModelOverARegisteredTranscript) {
    FakeClock fake(QDateTime(QDate(2026, 12, 23), QTime(9, 0)));
    QString error;
    const auto player = TranscriptPlayer::FromFile(
        QStringLiteral(MRSMS_TEST_DATA "/link/echo-off.txt"), fake, &error);
    ASSERT_TRUE(player) << error.toStdString();
    // OpenLink finds its device by name, so the player is registered under a prefix that SetDevice
    // then uses. The registry outlives this test, which is why the prefix is taken out again at
    // the end.
    player->RegisterAs(QStringLiteral("transcript:"));
    CSMSConnection replayed(profile.Paths(), ui, fake);
    replayed.SetDevice(QStringLiteral("transcript:echo-off"));
    CIrdaPort replayPort(fake);
    ASSERT_TRUE(replayed.OpenLink(replayPort)) << ui.statuses.join('|').toStdString();
    EXPECT_TRUE(replayed.Exchange(replayPort, QStringLiteral("AT"), nullptr, true));
    QString maker;
    QString model;
    // The transcript ends after AT+CGMI's answer: AT+GMM meets a device that expects nothing.
    EXPECT_FALSE(replayed.DetectModel(replayPort, maker, model));
    // The maker is filled in as soon as AT+CGMI is answered, so it is set although the detection
    // as a whole fails at the model.
    EXPECT_EQ(maker, QStringLiteral("Marvosa"));
    EXPECT_EQ(player->Errors().size(), 1);
    DeviceRegistry::Unregister(QStringLiteral("transcript:"));
}

TEST_F(ChannelTest, OpenLinkHandsTheControlToThePort) {
    ASSERT_TRUE(StartPhone());
    OperationControl control;
    link.SetControl(&control);
    ASSERT_TRUE(OpenLink());
    EXPECT_EQ(port.Control(), &control);
    // Cancelling after the link is open shows that the port holds this very control and not a copy
    // of its state.
    control.Cancel();
    EXPECT_FALSE(link.Exchange(port, QStringLiteral("AT"), nullptr, true));
    EXPECT_EQ(port.Failure(), CIrdaPort::LinkFailure::Cancelled);
}

TEST_F(ChannelTest, DeleteSendsOnlyDigitIndexes) {
    ASSERT_TRUE(
        StartPhone(VirtualPhone::State(QJsonArray{VirtualPhone::Message(2, 1, LinkPdus::kAnn),
                                                  VirtualPhone::Message(3, 1, LinkPdus::kBudi)},
                                       {})));
    ASSERT_TRUE(OpenLink());
    // Indexes count within the selected storage. ME is chosen because the two messages are there
    // and MessageIndexes("ME") looks there below.
    ASSERT_TRUE(link.Exchange(port, QStringLiteral("AT+CPMS=\"ME\""), nullptr, true));
    // An empty index is a success that does nothing; both messages are still there in the check
    // after the loop.
    EXPECT_TRUE(link.DeleteMessage(port, QString()));
    // Sent as they stand, the first two would delete message 3 as well: one starts a new command
    // line, the other chains a second command with a semicolon. The last holds Ctrl-Z.
    for (const QString& hostile : {QStringLiteral("2\r\nAT+CMGD=3"), QStringLiteral("2;+CMGD=3"),
                                   QStringLiteral("-1"), QStringLiteral("2\x1A")}) {
        EXPECT_FALSE(link.DeleteMessage(port, hostile)) << hostile.toStdString();
    }
    EXPECT_EQ(phone->MessageIndexes("ME"), (QList<int>{2, 3}));
    // Spaces around the digits are trimmed, and the rest has to be digits.
    EXPECT_TRUE(link.DeleteMessage(port, QStringLiteral(" 3 ")));
    EXPECT_EQ(phone->MessageIndexes("ME"), QList<int>{2});
}

TEST_F(ChannelTest, MissingLogIsStartedQuietlyOneThatCannotBeWrittenIsReported) {
    link.WriteLog(QStringLiteral("first"), true);
    link.WriteLog(QStringLiteral("second"), true);
    EXPECT_TRUE(ui.boxes.isEmpty());
    // The line break goes before an appended line and not after it, so the log does not end with
    // one.
    EXPECT_EQ(Log(), QStringLiteral("first\r\nsecond"));

    ASSERT_TRUE(QFile::remove(profile.File(QStringLiteral("logMaroSms.txt"))));
    // A folder with the name of the log makes opening it for writing fail whatever rights the user
    // running the test has.
    ASSERT_TRUE(QDir(profile.Dir()).mkdir(QStringLiteral("logMaroSms.txt")));
    link.WriteLog(QStringLiteral("new log"), false);
    link.WriteLog(QStringLiteral("appended"), true);
    // Once, not for every line: a read-only data folder would give a box per line.
    EXPECT_EQ(ui.BoxTexts(), (QStringList{"Could not create the file!"}));
    // Told again once it could be written meanwhile.
    ASSERT_TRUE(QDir(profile.Dir()).rmdir(QStringLiteral("logMaroSms.txt")));
    link.WriteLog(QStringLiteral("works"), false);
    ASSERT_TRUE(QFile::remove(profile.File(QStringLiteral("logMaroSms.txt"))));
    ASSERT_TRUE(QDir(profile.Dir()).mkdir(QStringLiteral("logMaroSms.txt")));
    // The successful write between the two failures is what lets the second be reported: one box
    // for each run of failures, so two in all.
    link.WriteLog(QStringLiteral("fails again"), false);
    EXPECT_EQ(ui.BoxTexts(),
              (QStringList{"Could not create the file!", "Could not create the file!"}));
}

TEST_F(ChannelTest, LogKeepsItsNewestLinesUnderTheCapAndCutsLongTexts) {
    // false starts a new log and true appends to the one that is there.
    link.WriteLog(QStringLiteral("Open connection=demo:"), false);
    const QString filler(400, QLatin1Char('7'));
    for (int n = 1; n <= 3000; ++n) {
        // A line is about 411 characters with its break, or 822 bytes in UTF-16, so 3000 of them
        // make over 2.4 MB. The cap has to be well below that for the cut to happen at all.
        link.WriteLog(QStringLiteral("PDU.%1:").arg(n) + filler, true);
    }
    const qint64 size = QFileInfo(profile.File(QStringLiteral("logMaroSms.txt"))).size();
    EXPECT_LE(size, ConnectionLog::kMaxFileBytes);
    // A cut must not throw away too much either: at least half of the allowed size remains.
    EXPECT_GE(size, ConnectionLog::kMaxFileBytes / 2);
    const QStringList lines = Log().split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.first(), QStringLiteral("[earlier lines of this log were dropped]"));
    EXPECT_EQ(lines.last(), QStringLiteral("PDU.3000:") + filler);
    // Whole lines only, in order, none lost after the cut.
    const int first = lines.at(1).section(QLatin1Char(':'), 0, 0).mid(4).toInt();
    for (int k = 1; k < lines.size(); ++k) {
        ASSERT_EQ(lines.at(k), QStringLiteral("PDU.%1:").arg(first + k - 1) + filler) << k;
    }

    // 5000 characters are cut to the first 1024, and the note counts the remaining 3976.
    link.WriteLog(QString(5000, QLatin1Char('A')), true);
    EXPECT_TRUE(Log().endsWith(QStringLiteral("\r\n") + QString(1024, QLatin1Char('A')) +
                               QStringLiteral(" ... (3976 more characters)")));
    // A new operation's log starts small again.
    link.WriteLog(QStringLiteral("Dest:0811"), false);
    EXPECT_EQ(Log(), QStringLiteral("Dest:0811"));
}

TEST_F(ChannelTest, TestConnectionNamesThePhoneAndStoresThePort) {
    ASSERT_TRUE(StartPhone());
    EXPECT_TRUE(ops.TestConnection(phone->Device(), QStringLiteral("Phone")));
    ASSERT_EQ(ui.boxes.size(), 1);
    EXPECT_EQ(ui.boxes.first().text,
              QStringLiteral("connected to mobilephone, Type:Marvosa \r\nModel:VP-100"));
    EXPECT_EQ(ui.boxes.first().caption, QStringLiteral("Success"));
    // The device is stored as part of the successful test. Reading it through a new CSetting shows
    // that it was saved and not just kept in memory.
    EXPECT_EQ(CSetting(profile.Paths()).GetConnection(), phone->Device());
    EXPECT_TRUE(Log().startsWith(QStringLiteral("Tes Phone ") + phone->Device()));
}

TEST_F(ChannelTest, TestConnectionThatFailsKeepsTheSetting) {
    // The phone opens but refuses the question for its maker, so the test fails after the link is
    // up and must still not store the device.
    ASSERT_TRUE(StartPhone(VirtualPhone::State({}, {}), {"--error", "AT+CGMI"}));
    const QString before = CSetting(profile.Paths()).GetConnection();
    EXPECT_FALSE(ops.TestConnection(phone->Device(), QStringLiteral("Phone")));
    EXPECT_EQ(ui.BoxTexts(), QStringList{"Invalid command."});
    EXPECT_EQ(CSetting(profile.Paths()).GetConnection(), before);
    // Here the device cannot be opened at all. The box gives the general advice, while the status
    // line names the device and the cause.
    EXPECT_FALSE(ops.TestConnection(QStringLiteral("/dev/no-such-phone"), QStringLiteral("X")));
    EXPECT_EQ(ui.boxes.last().text,
              QStringLiteral("fail opening the connection, check your bluetooth/distance between "
                             "your PDA and mobilephone."));
    EXPECT_TRUE(ui.statuses.last().startsWith("Cannot open /dev/no-such-phone: "))
        << ui.statuses.join('|').toStdString();
}

// stored and type are what the phone holds, and shown is what the user must see. The plus sign
// follows from the type: "6281100000" with type 145 is shown as "+6281100000", while type 129 adds
// nothing.
struct SmscReadCase {
    const char* name;
    const char* stored;
    int type;
    const char* shown;
};

class SmscRead : public ChannelTest, public ::testing::WithParamInterface<SmscReadCase> {};

TEST_P(SmscRead, ShowsTheQuotedNumberWithItsPlus) {
    QJsonObject state = VirtualPhone::State({}, {});
    state["smsc"] = GetParam().stored;
    state["smscType"] = GetParam().type;
    ASSERT_TRUE(StartPhone(state));
    QString number;
    // The number goes both into the out parameter and into the box, and the two have to agree.
    ASSERT_TRUE(ops.ReadSmsc(number)) << ui.BoxTexts().join('|').toStdString();
    EXPECT_EQ(number, QString::fromLatin1(GetParam().shown));
    EXPECT_EQ(ui.BoxTexts(), QStringList{QStringLiteral("SMSC : ") + number});
}

const SmscReadCase kSmscReads[] = {
    {"International", "+6281100000", 145, "+6281100000"},
    {"PlusMissing", "6281100000", 145, "+6281100000"},
    {"National", "0811000", 129, "0811000"},
};

INSTANTIATE_TEST_SUITE_P(Smsc, SmscRead, ::testing::ValuesIn(kSmscReads),
                         [](const auto& info) { return std::string(info.param.name); });

struct SmscAnswerCase {
    const char* name;
    const char* lines;  // the answer after the echo, as transcript bytes
    const char* number; // null: no number, the read fails
};

class SmscAnswer : public ChannelTest, public ::testing::WithParamInterface<SmscAnswerCase> {};

// An answer without its +CSCA: line used to show "SMSC : " (or the "SM" of a new-message
// notice) as a success.
TEST_P(SmscAnswer, OnlyTheCscaLineGivesTheNumber) {
    // The script is the echo of AT+CSCA? followed by the lines of the case, so a case contains
    // just what the phone adds after the echo.
    const SmscAnswerCase& c = GetParam();
    FakeClock fake(QDateTime(QDate(2026, 12, 23), QTime(9, 0)));
    QString error;
    const auto player =
        TranscriptPlayer::FromText(QStringLiteral("program AT+CSCA?<CR>\nphone AT+CSCA?<CR>") +
                                       QString::fromLatin1(c.lines) + QStringLiteral("\n"),
                                   fake, &error);
    ASSERT_TRUE(player) << error.toStdString();
    player->RegisterAs(QStringLiteral("transcript:"));
    PhoneOperations replayed(profile.Paths(), ui, fake);
    replayed.SetDevice(QStringLiteral("transcript:smsc"));
    QString number;
    const bool ok = replayed.ReadSmsc(number);
    // Unregistered before the checks, so that a failing check cannot leave the prefix behind for
    // the next case.
    DeviceRegistry::Unregister(QStringLiteral("transcript:"));
    EXPECT_TRUE(player->Finished()) << player->Errors().join('\n').toStdString();
    // Tests the pointer and not the text: null means that the read has to fail, while "" is a
    // phone that answered with an empty number, which counts as a successful read.
    if (c.number) {
        EXPECT_TRUE(ok) << replayed.LastFailure().toStdString();
        EXPECT_EQ(number, QString::fromLatin1(c.number));
        EXPECT_EQ(ui.BoxTexts(), QStringList{QStringLiteral("SMSC : ") + number});
    } else {
        EXPECT_FALSE(ok);
        EXPECT_EQ(ui.BoxTexts(), QStringList{"The phone did not tell its service centre number."});
        // The box tells the user in plain words, and LastFailure keeps the technical reason. Both
        // are checked because they come from the same failure.
        EXPECT_TRUE(
            replayed.LastFailure().startsWith("AT+CSCA? was answered without a +CSCA: line"))
            << replayed.LastFailure().toStdString();
    }
}

const SmscAnswerCase kSmscAnswers[] = {
    {"OkAlone", "<CR><LF>OK<CR><LF>", nullptr},
    {"NoticeAlone", "<CR><LF>+CMTI: \"SM\",3<CR><LF><CR><LF>OK<CR><LF>", nullptr},
    // The tail of a listing that came after the input was discarded.
    {"LeftOverListing", "<CR><LF>+CMGL: 2,1,,23<CR><LF><CR><LF>OK<CR><LF>", nullptr},
    {"NoticeAfterTheNumber",
     "<CR><LF>+CSCA: \"6281100000\",145<CR><LF><CR><LF>+CMTI: \"SM\",3<CR><LF><CR><LF>OK<CR><LF>",
     "+6281100000"},
    {"EmptyNumberSaidSo", "<CR><LF>+CSCA: \"\",129<CR><LF><CR><LF>OK<CR><LF>", ""},
};

INSTANTIATE_TEST_SUITE_P(Smsc, SmscAnswer, ::testing::ValuesIn(kSmscAnswers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChannelTest, SmscReadRefusedShowsTheLine) {
    ASSERT_TRUE(StartPhone(VirtualPhone::State({}, {}), {"--cms-error", "330:AT+CSCA"}));
    QString number;
    EXPECT_FALSE(ops.ReadSmsc(number));
    // Here the phone did answer, with a refusal, so the box shows its line and not the text about
    // a number that was not told.
    EXPECT_EQ(ui.BoxTexts(), QStringList{"Error : +CMS ERROR: 330"});
}

// For a refused input, stored is the number that the phone had before, which shows that nothing
// reached it. The type in those rows is not compared.
struct SmscWriteCase {
    const char* name;
    QString typed;
    bool accepted;
    const char* stored; // the phone's number afterwards
    int type;           // checked when accepted
};

class SmscWrite : public ChannelTest, public ::testing::WithParamInterface<SmscWriteCase> {};

TEST_P(SmscWrite, WritesDigitsWithTheirTypeOrRefuses) {
    const SmscWriteCase& c = GetParam();
    ASSERT_TRUE(StartPhone());
    EXPECT_EQ(ops.WriteSmsc(c.typed), c.accepted);
    // The number is read from the phone's own state and not through ReadSmsc, so a mistake in
    // reading cannot hide one in writing.
    const QJsonObject state = phone->ReadState();
    EXPECT_EQ(state.value("smsc").toString(), QString::fromLatin1(c.stored));
    // A refused input gives this one box and no question: the number is checked before the user is
    // asked to confirm.
    if (!c.accepted) {
        EXPECT_EQ(ui.BoxTexts(),
                  QStringList{"service centre number you've been entered is not valid"});
    } else {
        EXPECT_EQ(state.value("smscType").toInt(), c.type);
        // The first box is the question and the last one the result. No answer is queued here, and
        // the interface then lets the write go ahead.
        EXPECT_EQ(ui.boxes.first().caption, QStringLiteral("Warning"));
        // The result shows the number without its plus sign: "+62811" gives "New SMSC : 62811",
        // and "0811" is shown as typed.
        EXPECT_EQ(ui.boxes.last().text,
                  QStringLiteral("New SMSC : ") + c.typed.mid(c.typed.startsWith('+') ? 1 : 0));
    }
}

// An accepted number with a plus sign is stored with type 145 and one without it with type 161.
// The quote in the fifth row would end the quoted argument early and let the text after it run as
// a command.
const SmscWriteCase kSmscWrites[] = {
    {"International", "+62811", true, "+62811", 145},
    {"National", "0811", true, "0811", 161},
    {"Hyphen", "08-11", false, "+6281100000", 145},
    {"Empty", "", false, "+6281100000", 145},
    {"QuoteAndNewCommand", "0811\",129\r\nAT+CMGD=1", false, "+6281100000", 145},
    {"CtrlZ", "0811\x1A", false, "+6281100000", 145},
};

INSTANTIATE_TEST_SUITE_P(Smsc, SmscWrite, ::testing::ValuesIn(kSmscWrites),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChannelTest, SmscWriteNotConfirmedWritesNothing) {
    ASSERT_TRUE(StartPhone());
    // The queued No answers the question that comes before the write, so the phone keeps its
    // number although "0811" is valid.
    ui.QueueAnswers({MsgAnswer::No});
    EXPECT_FALSE(ops.WriteSmsc(QStringLiteral("0811")));
    EXPECT_EQ(phone->ReadState().value("smsc").toString(), QStringLiteral("+6281100000"));
}

TEST_F(ChannelTest, DialSendsTheNumberOnly) {
    ASSERT_TRUE(StartPhone());
    EXPECT_TRUE(ops.Dial(QStringLiteral("0812345678")));
    EXPECT_TRUE(ops.Dial(QStringLiteral("+6281234567")));
    // Beyond a second command and control characters, an inner space and the service code "*123#"
    // are refused too: a number is digits with at most a leading plus sign.
    for (const QString& hostile :
         {QStringLiteral("0812;\rAT+CMGD=1"), QStringLiteral("0812\n"), QStringLiteral("12 34"),
          QStringLiteral("*123#"), QStringLiteral("0812\x1B")}) {
        EXPECT_FALSE(ops.Dial(hostile)) << hostile.toStdString();
    }
    EXPECT_FALSE(ops.Dial(QString()));
    // The phone's list of calls proves both halves: the valid numbers arrived unchanged, the plus
    // sign included, and none of the others arrived in any form.
    EXPECT_EQ(phone->Calls(), (QStringList{"0812345678", "+6281234567"}));
}

TEST_F(ChannelTest, DialRefusedByThePhone) {
    ASSERT_TRUE(StartPhone(VirtualPhone::State({}, {}), {"--error", "ATD0812345678;"}));
    // Two boxes follow one after the other: the refusal itself, and then what it means for
    // dialling.
    EXPECT_FALSE(ops.Dial(QStringLiteral("0812345678")));
    EXPECT_EQ(ui.BoxTexts(), (QStringList{"Error while writing AT command to mobile phone.",
                                          "sorry your mobilephone do not support this feature"}));
}

// phone holds whole script steps with their line breaks, so a case can answer, stay silent or hang
// up after the command.
struct DialFailureCase {
    const char* name;
    const char* phone; // the steps after the command is written
    const char* firstBox;
    bool unsupported; // the second box follows
};

class DialFailure : public ChannelTest, public ::testing::WithParamInterface<DialFailureCase> {};

// Phones refuse ATD with ERROR or +CME ERROR: 3/4; any other failure has said what happened
// and says nothing about what the phone supports.
TEST_P(DialFailure, SaysUnsupportedOnlyWhenThePhoneRefusedTheDial) {
    const DialFailureCase& c = GetParam();
    FakeClock fake(QDateTime(QDate(2027, 1, 2), QTime(9, 0)));
    QString error;
    // The semicolon after the number asks the phone for a voice call. Dial has to send it itself,
    // since a number containing one is refused.
    const auto player = TranscriptPlayer::FromText(QStringLiteral("program atd0812345678;<CR>\n") +
                                                       QString::fromLatin1(c.phone),
                                                   fake, &error);
    ASSERT_TRUE(player) << error.toStdString();
    player->RegisterAs(QStringLiteral("transcript:"));
    PhoneOperations replayed(profile.Paths(), ui, fake);
    replayed.SetDevice(QStringLiteral("transcript:dial"));
    EXPECT_FALSE(replayed.Dial(QStringLiteral("0812345678")));
    DeviceRegistry::Unregister(QStringLiteral("transcript:"));
    // Comparing the whole list also proves that a time-out or a lost link adds no second box.
    QStringList expected{QString::fromLatin1(c.firstBox)};
    if (c.unsupported) {
        expected.append(QStringLiteral("sorry your mobilephone do not support this feature"));
    }
    EXPECT_EQ(ui.BoxTexts(), expected);
}

// The codes 3 and 4 and a plain ERROR say that the phone rejects the command itself. Code 30 is
// about the network: the same phone may dial later, so it must not be called unsupported.
const DialFailureCase kDialFailures[] = {
    {"Error", "phone <CR><LF>ERROR<CR><LF>\n", "Error while writing AT command to mobile phone.",
     true},
    {"NotAllowed", "phone <CR><LF>+CME ERROR: 3<CR><LF>\n", "+CME ERROR: 3", true},
    {"NotSupported", "phone <CR><LF>+CME ERROR: 4<CR><LF>\n", "+CME ERROR: 4", true},
    {"NoNetwork", "phone <CR><LF>+CME ERROR: 30<CR><LF>\n", "+CME ERROR: 30", false},
    {"TimeOut", "wait 60000\n", "Timeout, there's no response from mobilephone", false},
    {"LinkLost", "hangup\n", "The connection to the mobilephone was lost: the device went away.",
     false},
};

INSTANTIATE_TEST_SUITE_P(Dial, DialFailure, ::testing::ValuesIn(kDialFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AtArgumentTest, NumbersIndexesAndQuotedText) {
    QString out;
    // Outer spaces are removed and a leading plus sign is kept.
    EXPECT_TRUE(AtArgument::Number(QStringLiteral(" +6281 "), out));
    EXPECT_EQ(out, QStringLiteral("+6281"));
    // A line end is not trimmed like a space: "0812\r" is refused. So are the Arabic-Indic digits,
    // which a Unicode test for digits would accept but an AT command cannot carry.
    for (const char* bad : {"", "+", "62+81", "0812-3", "0812\r", "08 12", "٠١٢", "0812;"}) {
        QString why;
        EXPECT_FALSE(AtArgument::Number(QString::fromUtf8(bad), out, &why)) << bad;
        EXPECT_FALSE(why.isEmpty());
    }
    EXPECT_FALSE(AtArgument::Number(QString(40, QLatin1Char('1')), out));
    EXPECT_TRUE(AtArgument::Index(QStringLiteral(" 12 "), out));
    EXPECT_EQ(out, QStringLiteral("12"));
    // After a comma AT+CMGD takes a flag that can delete many messages at once, so an index must
    // not bring one along.
    EXPECT_FALSE(AtArgument::Index(QStringLiteral("1,2"), out));
    // Text is cleaned and not refused: the quote, the backslash, the line end and the control
    // characters are dropped, and the space before Z stays. In the source, that space also ends
    // the \x1B escape.
    EXPECT_EQ(AtArgument::QuotedText(QStringLiteral("Bu\"di\\22\r\n\x1A\x1B Z")),
              QStringLiteral("Budi22 Z"));
    EXPECT_EQ(AtArgument::QuotedText(QStringLiteral("Budi Santoso"), 4), QStringLiteral("Budi"));
}

// The list holds the arguments after the program name. The word has to be the only one and without
// a dash, so that an ordinary start with other arguments does not set off a retrieval.
TEST(WakeUpTest, OnlyTheWholeWordInAnyCase) {
    EXPECT_TRUE(WakeUpRetrieval::IsWakeUpCommandLine({"WakeUp"}));
    EXPECT_TRUE(WakeUpRetrieval::IsWakeUpCommandLine({"wAKEuP"}));
    EXPECT_FALSE(WakeUpRetrieval::IsWakeUpCommandLine({}));
    EXPECT_FALSE(WakeUpRetrieval::IsWakeUpCommandLine({"WakeUp", "now"}));
    EXPECT_FALSE(WakeUpRetrieval::IsWakeUpCommandLine({"-WakeUp"}));
}

TEST_F(ChannelTest, WakeUpShowsTenStepsThenRetrieves) {
    ASSERT_TRUE(StartPhone(
        VirtualPhone::State(QJsonArray{VirtualPhone::Message(1, 1, LinkPdus::kAnn)}, {})));
    CMarvosa_smsDoc store(profile.Paths(), ui);
    WakeUpRetrieval wake(profile.Paths(), ui, clock);
    // The retrieval asks the factory for its connection, and this is where the test puts in the
    // virtual phone's device.
    wake.SetConnectionFactory([&] {
        auto link = std::make_unique<CSMSConnection>(profile.Paths(), ui, clock);
        link->SetDevice(phone->Device());
        return link;
    });
    int n = -1;
    ASSERT_TRUE(wake.Run(store, &n));
    EXPECT_EQ(n, 1);
    // Ten steps and the line that starts the receiving make eleven; the retrieval may add more
    // after them.
    ASSERT_GE(ui.statuses.size(), 11);
    EXPECT_EQ(ui.statuses.first(), QStringLiteral("preparing connection  10%"));
    EXPECT_EQ(ui.statuses.at(9), QStringLiteral("preparing connection  100%"));
    EXPECT_EQ(ui.statuses.at(10), QStringLiteral("receiving SMS from mobilephone"));
    // The wait cursor is switched on once and off once. The cancelled run below has to give the
    // same pair.
    EXPECT_EQ(ui.waitCursorCalls, (QList<bool>{true, false}));
}

TEST_F(ChannelTest, WakeUpCancelledDuringItsStepsEndsAtTheNextOne) {
    FakeClock fake(QDateTime(QDate(2026, 12, 23), QTime(9, 0)));
    CMarvosa_smsDoc store(profile.Paths(), ui);
    WakeUpRetrieval wake(profile.Paths(), ui, fake);
    int connections = 0;
    wake.SetConnectionFactory([&] {
        ++connections;
        return std::make_unique<CSMSConnection>(profile.Paths(), ui, fake);
    });
    QStringList steps;
    // The sink refers to control inside its own initializer. This works because the sink runs only
    // when progress is reported, after control has been constructed.
    OperationControl control([&](const OperationProgress& p) {
        steps << QStringLiteral("%1 %2/%3").arg(p.step).arg(p.done).arg(p.total);
        if (p.done == 3) {
            control.Cancel();
        }
    });
    wake.SetControl(&control);
    EXPECT_FALSE(wake.Run(store));
    // A step is reported first and then waited out, at 1000 ms each. The cancel comes with the
    // third report, so its status line is still shown but its wait is not spent.
    EXPECT_EQ(steps, (QStringList{"preparing connection 1/10", "preparing connection 2/10",
                                  "preparing connection 3/10"}));
    EXPECT_EQ(ui.statuses, (QStringList{"preparing connection  10%", "preparing connection  20%",
                                        "preparing connection  30%", "Cancelled"}));
    // Two whole steps waited, none of the third.
    EXPECT_EQ(fake.MonotonicMs(), 2000);
    // The factory was not called: the cancel came before the phone was needed.
    EXPECT_EQ(connections, 0);
    EXPECT_TRUE(ui.boxes.isEmpty());
    EXPECT_EQ(ui.waitCursorCalls, (QList<bool>{true, false}));
}

TEST_F(ChannelTest, WakeUpHandsItsControlToTheRetrieval) {
    ASSERT_TRUE(StartPhone(
        VirtualPhone::State(QJsonArray{VirtualPhone::Message(1, 1, LinkPdus::kAnn)}, {})));
    // The ten steps are waited out on this fake clock and cost no real time, while the connection
    // made below keeps the fixture's clock because it talks to a running phone.
    FakeClock fake(QDateTime(QDate(2026, 12, 23), QTime(9, 0)));
    CMarvosa_smsDoc store(profile.Paths(), ui);
    WakeUpRetrieval wake(profile.Paths(), ui, fake);
    OperationControl control;
    // Cancelled once the steps are over: only the retrieval's link can see it.
    wake.SetConnectionFactory([&] {
        control.Cancel();
        auto link = std::make_unique<CSMSConnection>(profile.Paths(), ui, clock);
        link->SetDevice(phone->Device());
        return link;
    });
    // The control is given to the retrieval alone. That the link notices the cancel shows that it
    // was passed on, since the factory does not set it.
    wake.SetControl(&control);
    EXPECT_FALSE(wake.Run(store));
    EXPECT_EQ(store.Count(), 0);
    EXPECT_EQ(ui.statuses.last(), QStringLiteral("Cancelled"));
    EXPECT_TRUE(ui.boxes.isEmpty()) << ui.BoxTexts().join('|').toStdString();
    // Nothing was stored, so the message must still be on the phone: a cancel may not lose it.
    EXPECT_EQ(phone->MessageIndexes("ME"), QList<int>{1});
}

} // namespace
