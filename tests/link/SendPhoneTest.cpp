// SPDX-License-Identifier: GPL-3.0-or-later
// Sending end to end: the send routine and SendPart against mrsms-phone on a pseudo-terminal.
#include "LostPromptPhone.h"
#include "TempProfile.h"
#include "VirtualPhone.h"
#include "app/CMarvosa_smsDoc.h"
#include "link/operations/OutboxSender.h"
#include "link/operations/SendRoutine.h"
#include "link/operations/SendRoutineLink.h"
#include "pdu/CSMSDecoder.h"
#include "services/Clock.h"
#include "services/RecordingUserInterface.h"
#include "settings/CSetting.h"

#include <gtest/gtest.h>

namespace {

// A received message kept in the phone's memory; it must survive every hostile send.
const char* kStoredPdu =
    "07911326040000F0040B911346610089F60000208062917314080CC8329BFD065DDF72363904";

struct Decoded {
    CSMS record;
    DecodeResult result;
};

class SendPhoneTest : public testing::Test {
protected:
    SendPhoneTest() : store(profile.Paths(), ui) {
        // Short waits keep the silent-phone cases quick; the line reads of the "AT" check
        // keep their own fixed time.
        CSetting(profile.Paths()).SetTimeout(QStringLiteral("1500"));
    }

    bool StartPhone(const QStringList& faults = {}) {
        phone = std::make_unique<VirtualPhone>(
            VirtualPhone::State({VirtualPhone::Message(1, 1, kStoredPdu)}, {}), faults);
        if (!phone->Start()) {
            ADD_FAILURE() << phone->Error().toStdString();
            return false;
        }
        link = std::make_unique<PhoneSendLink>(profile.Paths(), ui, clock, phone->Device());
        routine = std::make_unique<SendRoutine>(store, ui, clock, *link);
        return true;
    }

    bool Send(const QString& to, const QString& text, bool flash = false) {
        SendRoutine::Compose c;
        c.toText = to;
        c.text = text;
        c.flash = flash;
        return routine->SendInteractive(c);
    }

    QList<Decoded> SentByPhone() const {
        QList<Decoded> out;
        const CSMSDecoder decoder(NoLookup, QDateTime::currentDateTime());
        for (const QString& pdu : phone->SentPdus()) {
            Decoded d;
            d.result = decoder.DecodePdu(pdu, d.record);
            EXPECT_TRUE(d.result.ok) << d.result.error.toStdString();
            EXPECT_EQ(d.result.type, PduType::Submit);
            out.append(d);
        }
        return out;
    }

    TempProfile profile;
    RecordingUserInterface ui;
    SystemClock clock;
    CMarvosa_smsDoc store;
    std::unique_ptr<VirtualPhone> phone;
    std::unique_ptr<PhoneSendLink> link;
    std::unique_ptr<SendRoutine> routine;
};

struct PartsCase {
    const char* label;
    QString text;
    int parts;
};

class SendPhoneParts : public SendPhoneTest, public testing::WithParamInterface<PartsCase> {};

TEST_P(SendPhoneParts, EveryPartReachesBothRecipientsAndTheMessageIsFiled) {
    const PartsCase& c = GetParam();
    ASSERT_TRUE(StartPhone());
    ASSERT_TRUE(Send("Ann<0811223344>;+62812345678", c.text))
        << ui.BoxTexts().join('|').toStdString();
    const QList<Decoded> sent = SentByPhone();
    ASSERT_EQ(sent.size(), 2 * c.parts);
    for (int r = 0; r < 2; ++r) {
        QString joined;
        for (int i = 0; i < c.parts; ++i) {
            const Decoded& d = sent[r * c.parts + i];
            EXPECT_TRUE(d.record.m_strToNumber.endsWith(r == 0 ? "0811223344" : "62812345678"))
                << d.record.m_strToNumber.toStdString();
            EXPECT_EQ(d.record.m_bFlash, 0);
            if (c.parts > 1) {
                EXPECT_EQ(d.result.linkTotal, c.parts);
                EXPECT_EQ(d.record.m_nLinkSeq, i + 1);
                EXPECT_EQ(d.record.m_nLinkRef, sent[r * c.parts].record.m_nLinkRef);
                EXPECT_GE(d.record.m_nLinkRef, 10);
                EXPECT_LE(d.record.m_nLinkRef, 64);
            } else {
                EXPECT_EQ(d.result.linkTotal, 0);
            }
            joined += d.record.m_strText;
        }
        EXPECT_EQ(joined, c.text);
    }
    ASSERT_EQ(store.Count(), 1);
    EXPECT_EQ(store.Records().front().m_strToNumber, "0811223344;+62812345678");
    EXPECT_EQ(store.Records().front().m_strToName, "Ann;+62812345678");
    EXPECT_TRUE(ui.boxes.isEmpty()) << ui.BoxTexts().join('|').toStdString();
    EXPECT_FALSE(link->Port().IsOpen());
}

INSTANTIATE_TEST_SUITE_P(Cases, SendPhoneParts,
                         testing::Values(PartsCase{"OnePart", "Hello from the send test", 1},
                                         PartsCase{"TwoParts", QString(200, 'x'), 2},
                                         // 304 characters, but the second part's brackets take it
                                         // past 153 septets: a third part is needed.
                                         PartsCase{"ThreePartsWithExtensionCharacters",
                                                   QString(300, 'y') + QString(4, '['), 3},
                                         PartsCase{"TwoUcs2Parts", QString(100, QChar(0x0416)), 2}),
                         [](const testing::TestParamInfo<PartsCase>& info) {
                             return std::string(info.param.label);
                         });

TEST_F(SendPhoneTest, FlashMessageGoesAsClassZero) {
    ASSERT_TRUE(StartPhone());
    ASSERT_TRUE(Send("0811223344", "flash!", true));
    const QStringList pdus = phone->SentPdus();
    ASSERT_EQ(pdus.size(), 1);
    // 00, first octet, reference, length and type of a ten-digit address, its five octets,
    // protocol identifier: then the coding scheme, with a message class present and class 0.
    const int dcs = CSMSDecoder::HexToInt(pdus[0].mid(22, 2));
    EXPECT_EQ(dcs & 0x13, 0x10) << pdus[0].toStdString();
    EXPECT_EQ(store.Records().front().m_bFlash, 0) << "the filed copy is an ordinary message";
}

TEST_F(SendPhoneTest, AddressTypeAndLengthOfTheSubmit) {
    ASSERT_TRUE(StartPhone());
    struct Row {
        QString number;
        QString type;
    } rows[] = {{"0812345678", "81"}, {"62812345678", "91"}, {"1234", "81"}};
    for (const Row& row : rows) {
        ASSERT_TRUE(Send(row.number, "ABCDEFGH"));
    }
    const QStringList pdus = phone->SentPdus();
    ASSERT_EQ(pdus.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // 00 (no service centre), first octet, message reference, address length, type.
        EXPECT_EQ(pdus[i].mid(8, 2), rows[i].type) << rows[i].number.toStdString();
        EXPECT_EQ(pdus[i].left(4), "0031") << "validity and status report asked for";
    }
    // The log of the last part starts anew with its destination.
    const QByteArray log = profile.Read("logMaroSms.txt");
    EXPECT_TRUE(log.startsWith(QByteArray("\xFF\xFE") + QByteArray("D\0e\0s\0t\0:\0001\0", 12)));
}

struct RefusalCase {
    const char* label;
    QStringList faults;
    QString box;      // the message shown
    int pdusAccepted; // PDUs the phone took before the failure
    // After the failure (told once: no time-out after a final error), what the recipient got,
    // when the phone took, or may have taken, a part.
    QString partial;
};

class SendPhoneRefusal : public SendPhoneTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(SendPhoneRefusal, StopsAtTheFailingPartAndFilesNothing) {
    const RefusalCase& c = GetParam();
    ASSERT_TRUE(StartPhone(c.faults));
    CSMS outbox;
    outbox.m_strHour = "10";
    outbox.m_strMinute = "11";
    outbox.m_strSecond = "12";
    outbox.m_strToName = "0811223344";
    outbox.m_strToNumber = "0811223344";
    outbox.m_strText = QString(400, 'z');
    outbox.m_strFolder = Folder::Outbox();
    store.AddRecord(outbox);

    EXPECT_FALSE(routine->SendSilent(store.Records().front()));
    ASSERT_FALSE(ui.boxes.isEmpty());
    EXPECT_EQ(ui.boxes.first().text, c.box);
    EXPECT_EQ(ui.boxes.first().caption, "Error");
    ASSERT_EQ(ui.boxes.size(), c.partial.isEmpty() ? 1 : 2)
        << ui.BoxTexts().join('|').toStdString();
    if (!c.partial.isEmpty()) {
        EXPECT_EQ(ui.boxes[1].text, c.partial + " It stays in the Outbox for 0811223344 so that "
                                                "it can be sent again.");
        EXPECT_EQ(ui.boxes[1].caption, "Warning");
    }
    EXPECT_EQ(phone->SentPdus().size(), c.pdusAccepted);
    ASSERT_EQ(store.Count(), 1);
    EXPECT_TRUE(store.Records().front().IsInFolder(Folder::Outbox()));
    EXPECT_FALSE(link->Port().IsOpen());
    EXPECT_FALSE(ui.statuses.contains("SMS has been sent"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SendPhoneRefusal,
    testing::Values(
        RefusalCase{"SecondPartRefused",
                    {"--refuse-send", "2"},
                    "Error while sending SMS.",
                    1,
                    "0811223344 got 1 of 3 parts of the message."},
        // Coded errors are final: the line is shown and no further time-outs are waited out.
        RefusalCase{"CmsErrorAfterPdu",
                    {"--refuse-send", "2:500"},
                    "+CMS ERROR: 500",
                    1,
                    "0811223344 got 1 of 3 parts of the message."},
        RefusalCase{
            "CmsErrorInsteadOfPrompt", {"--cms-error", "302:AT+CMGS"}, "+CMS ERROR: 302", 0, ""},
        RefusalCase{"CmeErrorToFormat", {"--cme-error", "10:AT+CMGF"}, "+CME ERROR: 10", 0, ""},
        // Plain ERROR is as final: no PDU follows it into the phone's command line.
        RefusalCase{
            "ErrorInsteadOfPrompt", {"--error", "AT+CMGS"}, "Error while sending SMS.", 0, ""},
        RefusalCase{"SilentAfterPdu",
                    {"--silent-after", "3"},
                    "Timeout, there's no response from mobilephone",
                    0,
                    "The phone did not say whether part 1 went."},
        // Nothing came instead of the prompt, so there is no second, empty box.
        RefusalCase{"NoPrompt",
                    {"--silent-after", "2"},
                    "Timeout, there's no response from mobile phone",
                    0,
                    ""}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.label); });

struct DialectCase {
    const char* label;
    QStringList faults;
};

class SendPhoneDialect : public SendPhoneTest, public testing::WithParamInterface<DialectCase> {};

// Handsets put the send prompt and end their lines differently; each form is taken, both
// parts go out and the message is filed in Sent, not kept to be sent again.
TEST_P(SendPhoneDialect, BothPartsGoOutAndTheMessageIsFiled) {
    ASSERT_TRUE(StartPhone(GetParam().faults));
    ASSERT_TRUE(Send("0811223344", QString(200, 'd'))) << ui.BoxTexts().join('|').toStdString();
    EXPECT_EQ(phone->SentPdus().size(), 2);
    EXPECT_TRUE(ui.boxes.isEmpty()) << ui.BoxTexts().join('|').toStdString();
    ASSERT_EQ(store.Records().size(), 1u);
    EXPECT_EQ(store.Records().front().m_strFolder, QStringLiteral("Sent"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SendPhoneDialect,
    testing::Values(DialectCase{"CrLf", {"--prompt-style", "crlf"}},
                    // "AT+CMGS=13\r> ": no line end between the echo and the prompt.
                    DialectCase{"RightAfterTheEcho", {"--prompt-style", "bare"}},
                    DialectCase{"WithoutItsBlank", {"--prompt-style", "noblank"}},
                    DialectCase{"RightAfterTheEchoOff", {"--prompt-style", "bare", "--echo-off"}},
                    DialectCase{"WithoutItsBlankEchoOff",
                                {"--prompt-style", "noblank", "--echo-off"}},
                    // RING after the echo of AT+CMGS, before the prompt and the result.
                    DialectCase{"UnsolicitedInsideEveryAnswer", {"--urc-inside", "1:RING"}},
                    DialectCase{"UnsolicitedBeforeABarePrompt",
                                {"--urc-inside", "1:+CMTI: \"SM\",3", "--prompt-style", "bare"}},
                    DialectCase{"LineEndsLf", {"--line-ends", "lf"}},
                    DialectCase{"LineEndsCrCrLf", {"--line-ends", "crcrlf"}},
                    DialectCase{"NoCrLfBeforeAnswers", {"--no-leading-crlf"}},
                    DialectCase{"FinalResultWithoutLineEnd", {"--final-without-eol"}},
                    DialectCase{"AllLineEndHabitsEchoOff",
                                {"--line-ends", "lf", "--no-leading-crlf", "--final-without-eol",
                                 "--echo-off"}}),
    [](const testing::TestParamInfo<DialectCase>& info) { return std::string(info.param.label); });

// After a failed part the phone may still be in text entry, where it would take the next
// command as text: the link ends the entry with ESC, so the next send works and its PDU is
// clean.
TEST_F(SendPhoneTest, FailedPartLeavesThePhoneReadyForTheNextCommand) {
    LostPromptPhone lost;
    PhoneSendLink direct(profile.Paths(), ui, clock, lost.Device());
    CSMS part;
    part.m_strToNumber = "0811223344";
    part.m_strText = "x";
    ASSERT_TRUE(direct.Open());
    EXPECT_EQ(direct.SendPart(part, false, 0, 0, 0), SendRoutineLink::Part::Refused);
    ASSERT_EQ(ui.BoxTexts(), QStringList{"Timeout, there's no response from mobile phone"});
    ASSERT_TRUE(direct.Open());
    EXPECT_EQ(direct.SendPart(part, false, 0, 0, 0), SendRoutineLink::Part::Accepted)
        << ui.BoxTexts().join('|').toStdString();
    direct.Close();
    const QByteArrayList entered = lost.Entered();
    ASSERT_EQ(entered.size(), 1);
    EXPECT_FALSE(entered[0].contains("AT")) << entered[0].toStdString();
    EXPECT_TRUE(entered[0].startsWith("0031")) << entered[0].toStdString();
}

TEST_F(SendPhoneTest, UnsolicitedLinesBetweenRepliesDoNotDisturbTheSend) {
    ASSERT_TRUE(StartPhone({"--urc-every", "1:+CMTI: \"SM\",3", "--garbage", "2"}));
    ASSERT_TRUE(Send("0811223344", QString(170, 'u'))) << ui.BoxTexts().join('|').toStdString();
    EXPECT_EQ(phone->SentPdus().size(), 2);
}

TEST_F(SendPhoneTest, HostileNumbersNeverReachThePhone) {
    ASSERT_TRUE(StartPhone());
    const QString hostile[] = {"0811\rAT+CMGD=1\r",
                               "0811\nAT+CMGD=1",
                               QStringLiteral("0811") + QChar(0x1A) + "AT+CMGD=1",
                               QStringLiteral("0811") + QChar(0x1B),
                               "0811abc",
                               "Ann<0811\"\r\nAT+CMGD=1>"};
    for (const QString& to : hostile) {
        EXPECT_FALSE(Send(to, "x")) << to.toStdString();
    }
    // SendPart checks the number too, for callers that bypass the routine.
    ASSERT_TRUE(link->Open());
    CSMS direct;
    direct.m_strToNumber = "0811\r\nAT+CMGD=1";
    direct.m_strText = "x";
    EXPECT_EQ(link->SendPart(direct, false, 0, 0, 0), SendRoutineLink::Part::Refused);
    link->Close();

    EXPECT_TRUE(phone->SentPdus().isEmpty());
    EXPECT_EQ(phone->MessageIndexes("ME"), QList<int>{1}) << "nothing was deleted";
    EXPECT_EQ(store.Count(), 0);
}

TEST_F(SendPhoneTest, ControlCharactersInTheTextTravelInsideThePdu) {
    ASSERT_TRUE(StartPhone());
    const QString text = QStringLiteral("line1\r\nAT+CMGD=1\r") + QChar(0x1A) + QChar(0x1B) + "end";
    ASSERT_TRUE(Send("0811223344", text)) << ui.BoxTexts().join('|').toStdString();
    const QList<Decoded> sent = SentByPhone();
    ASSERT_EQ(sent.size(), 1);
    QString shown = text;
    shown.replace("\r\n", "\r\r\n"); // the decoder shows a line feed as CR LF
    EXPECT_EQ(sent[0].record.m_strText, shown);
    EXPECT_EQ(phone->MessageIndexes("ME"), QList<int>{1});
}

// The encoder only says what went wrong; the part shows it once and writes nothing to the phone.
TEST_F(SendPhoneTest, APartThatCannotBeEncodedIsShownOnceAndNotSent) {
    ASSERT_TRUE(StartPhone());
    ASSERT_TRUE(link->Open());
    CSMS part;
    part.m_strToNumber = "0811223344";
    part.m_strText = QString(161, 'x'); // one part longer than a PDU holds
    EXPECT_EQ(link->SendPart(part, false, 0, 0, 0), SendRoutineLink::Part::Refused);
    ASSERT_EQ(ui.boxes.size(), 1) << ui.BoxTexts().join('|').toStdString();
    EXPECT_EQ(ui.boxes[0].text, "The text does not fit one message: it needs 141 octets of user "
                                "data, at most 140 fit");
    EXPECT_EQ(ui.boxes[0].caption, "Error");
    EXPECT_FALSE(link->Port().IsOpen());
    EXPECT_TRUE(phone->SentPdus().isEmpty());
}

TEST_F(SendPhoneTest, PhoneThatGoesAwayEndsThePartAtOnce) {
    ASSERT_TRUE(StartPhone());
    ASSERT_TRUE(link->Open());
    phone->Stop();
    CSMS part;
    part.m_strToNumber = "0811223344";
    part.m_strText = "x";
    EXPECT_NE(link->SendPart(part, false, 0, 0, 0), SendRoutineLink::Part::Accepted);
    ASSERT_EQ(ui.boxes.size(), 1) << ui.BoxTexts().join('|').toStdString();
    EXPECT_TRUE(ui.boxes[0].text.startsWith("The connection to the mobilephone was lost"));
    EXPECT_FALSE(link->Port().IsOpen());
}

TEST_F(SendPhoneTest, SendAndReceiveSendsTheOutboxThenRetrieves) {
    ASSERT_TRUE(StartPhone());
    CSMS queued;
    queued.m_strHour = "09";
    queued.m_strToName = "Ann";
    queued.m_strToNumber = "0811223344";
    queued.m_strText = "queued";
    queued.m_strFolder = Folder::Outbox();
    store.AddRecord(queued);
    FakeClock pause(QDateTime::currentDateTime()); // the two-second pause, without waiting
    OutboxSender quick(store, ui, pause, *routine);

    EXPECT_TRUE(quick.SendAndReceive(OutboxSender::PhoneReceive(store, ui, [&] {
        auto link = std::make_unique<CSMSConnection>(profile.Paths(), ui, clock);
        link->SetDevice(phone->Device());
        return link;
    }))) << ui.BoxTexts().join('|').toStdString();
    EXPECT_EQ(pause.MonotonicMs(), 2000);
    EXPECT_EQ(phone->SentPdus().size(), 1);
    QStringList folders;
    for (const CSMS& r : store.Records()) {
        folders.append(r.m_strFolder);
    }
    EXPECT_EQ(folders, QStringList({"Sent", "Inbox"}));
}

} // namespace
