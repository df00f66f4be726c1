// SPDX-License-Identifier: GPL-3.0-or-later
// Retrieval against phones that answer otherwise than the plain virtual phone, and against
// phones that refuse: each run end to end against mrsms-phone on a pseudo-terminal.
#include "RetrievalFixture.h"
#include "TranscriptDevice.h"
#include "link/at/CIrdaPort.h"
#include "link/devices/DeviceRegistry.h"

#include <QFile>

using namespace LinkPdus;

namespace {

// Ann in the phone memory, Budi in the SIM at a high index.
QJsonObject TwoMemories() {
    QJsonObject state = VirtualPhone::State(Messages({{1, kAnn}}), Messages({{900, kBudi}}));
    // Budi sits at index 900, so the SIM's indexes have to run past it. With a capacity of 1000
    // they run 1..1000.
    SetCapacity(state, "SM", 1000);
    return state;
}

struct DialectCase {
    const char* name;
    // Handed to mrsms-phone on top of the state from TwoMemories. An option takes its value from
    // the next list element.
    QStringList options;
    const char* logged; // a command the log must show ("" for none)
};

// Each row of kDialects runs on its own fixture, so profile, store and log start fresh and one
// row's log cannot satisfy another's check.
class RetrievalDialects : public RetrievalTest,
                          public ::testing::WithParamInterface<DialectCase> {};

// Passes only if the dialect changes nothing the user sees: both messages filed, no box shown, and
// both memories emptied. Emptying needs SetHapus, and it also shows that the listing and the
// deletes reached the SIM.
TEST_P(RetrievalDialects, GiveBothMemoriesAndEmptyThem) {
    SetHapus();
    VirtualPhone phone(TwoMemories(), GetParam().options);
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    // A start of -1 tells a count that was never set from a real 0.
    int n = -1;
    ASSERT_TRUE(Receive(phone, &n))
        << failure.toStdString() << " | " << ui.BoxTexts().join('|').toStdString();
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(ui.boxes.isEmpty()) << ui.BoxTexts().join('|').toStdString();
    EXPECT_TRUE(Texts().contains("Hello from Ann"));
    EXPECT_TRUE(Texts().contains("Meeting at nine"));
    EXPECT_TRUE(phone.MessageIndexes("ME").isEmpty());
    EXPECT_TRUE(phone.MessageIndexes("SM").isEmpty());
    // The results above would also hold if the option had no effect. For the AT+CPMS rows this
    // line proves that the longer form was really sent.
    EXPECT_TRUE(Log().contains(QString::fromLatin1(GetParam().logged)));
}

const DialectCase kDialects[] = {
    // Phones that take AT+CPMS only with two or three memories named.
    {"CpmsTwoMemories", {"--cpms-min", "2"}, "AT+CPMS=\"SM\",\"SM\"\r\n"},
    {"CpmsThreeMemories", {"--cpms-min", "3"}, "AT+CPMS=\"ME\",\"ME\",\"ME\"\r\n"},
    {"EchoOffFromTheStart", {"--echo-off"}, "AT+CMGD=900"},
    {"NoiseBeforeTheFirstAnswer", {"--noise-at-start", "40"}, "AT+CMGD=900"},
    {"RingInsideEveryAnswer", {"--urc-inside", "1:RING"}, "AT+CMGD=900"},
    {"NewMessageNoticeInsideAnswers", {"--urc-inside", "2:+CMTI: \"SM\",3"}, "AT+CMGD=1"},
    // A phone still starting up refuses the first AT+CMGF=0; another falls back to text mode
    // after each AT+CPMS.
    {"PduModeRefusedOnce", {"--cmgf-refused-once"}, "AT+CMGF=0 refused: ERROR"},
    {"TextModeAfterTheStorage", {"--cmgf-forgotten"}, "The listing came in text mode"},
    {"UnsolicitedBeforeEveryAnswer", {"--urc-every", "1:+CDSI: \"SM\",4"}, "AT+CMGD=900"},
    {"UnsolicitedBetweenAnswers",
     {"--urc-every", "2:+CREG: 1", "--urc", "3:+CDSI: \"SM\",4"},
     "AT+CMGD=900"},
    // Line ends of other firmware: none of them may cost a time-out per answer.
    {"LineEndsLf", {"--line-ends", "lf"}, "AT+CMGD=900"},
    {"LineEndsCrCrLf", {"--line-ends", "crcrlf"}, "AT+CMGD=900"},
    {"NoCrLfBeforeAnswers", {"--no-leading-crlf"}, "AT+CMGD=900"},
    {"FinalResultWithoutLineEnd", {"--final-without-eol"}, "AT+CMGD=900"},
    {"LfAloneNoLeadingEchoOff",
     {"--line-ends", "lf", "--no-leading-crlf", "--echo-off"},
     "AT+CMGD=900"},
};

// The row's name becomes the end of the test's name, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Phones, RetrievalDialects, ::testing::ValuesIn(kDialects),
                         [](const auto& info) { return std::string(info.param.name); });

// 160-character messages from +6281234567890: 336 hex digits a PDU line.
QString LongPdu(const char* userData) {
    return QStringLiteral("07916218010000F0040D91261832547698F0000062210201001000A0") +
           QString::fromLatin1(userData);
}

// A 300 baud line: the clock runs 25 times faster than the phone's 750 bytes a second, so to
// the link they are 30 a second. A PDU line then takes 11 s, longer than the silence
// time-out of a listing.
TEST_F(RetrievalTest, ThreeHundredBaudLineGivesEveryMessage) {
    const char* const texts[] = {
        "53F6FB0E62A7DD65D0DB5D7681A6ECF71DC44EBBCBA0B7BBEC024DD9EF3B889D7697416F77D9059AB2DF77"
        "103BED2E83DEEEB20B3465BFEF2076DA5D06BDDD651768CA7EDF41ECB4BB0C7ABBCB2ED094FDBE83D86977"
        "19F476975DA029FB7D07B1D3EE32E8ED2EBB4053F6FB0E62A7DD65D0DB5D7681A6ECF71DC44EBBCBA0B7BB"
        "EC024DD9EF3B889D769741",
        "53F6FB0E62A7DD6510FDFE7681A6ECF71DC44EBBCB20FAFDED024DD9EF3B889D769741F4FBDB059AB2DF77"
        "103BED2E83E8F7B70B3465BFEF2076DA5D06D1EF6F1768CA7EDF41ECB4BB0CA2DFDF2ED094FDBE83D86977"
        "1944BFBF5DA029FB7D07B1D3EE32887E7FBB4053F6FB0E62A7DD6510FDFE7681A6ECF71DC44EBBCB20FAFD"
        "ED024DD9EF3B889D769741"};
    QJsonArray me;
    for (int i = 0; i < 2; ++i) {
        me.append(VirtualPhone::Message(i + 1, 1, LongPdu(texts[i])));
    }
    VirtualPhone phone(VirtualPhone::State(me, {}), {"--slow", "750"});
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    int n = -1;
    ASSERT_TRUE(Receive(phone, &n)) << failure.toStdString();
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(ui.boxes.isEmpty()) << ui.BoxTexts().join('|').toStdString();
    EXPECT_TRUE(Texts().value(0).startsWith(QStringLiteral("Slow line one. ")));
    EXPECT_TRUE(Texts().value(1).startsWith(QStringLiteral("Slow line two. ")));
}

// The same line on the injected clock, for sixteen messages: the listing takes longer than
// a deadline that gives each entry the time of 2400 baud, and the retrieval gives it the
// time its time-out setting allows.
TEST_F(RetrievalTest, ThreeHundredBaudListingOfSixteenIsReadWhole) {
    FakeClock fake(QDateTime(QDate(2026, 12, 23), QTime(9, 0)));
    QFile listing(QStringLiteral(MRSMS_TEST_DATA "/link/listing-300-baud.txt"));
    ASSERT_TRUE(listing.open(QIODevice::ReadOnly));
    QString error;
    const auto player = TranscriptPlayer::FromText(
        QStringLiteral("program AT<CR>\nphone <CR><LF>OK<CR><LF>\n"
                       "program AT+CGMI<CR>\nphone <CR><LF>Maker<CR><LF><CR><LF>OK<CR><LF>\n"
                       "program AT+GMM<CR>\nphone <CR><LF>Model<CR><LF><CR><LF>OK<CR><LF>\n"
                       "program AT+CMGF=0<CR>\nphone <CR><LF>OK<CR><LF>\n"
                       "program AT+CPMS=\"ME\"<CR>\n"
                       "phone <CR><LF>+CPMS: 16,50,16,50,16,50<CR><LF><CR><LF>OK<CR><LF>\n") +
            QString::fromLatin1(listing.readAll()) +
            QStringLiteral("program AT+CPMS=\"SM\"<CR>\n"
                           "phone <CR><LF>+CPMS: 0,20,0,20,0,20<CR><LF><CR><LF>OK<CR><LF>\n"),
        fake, &error);
    ASSERT_TRUE(player) << error.toStdString();
    player->RegisterAs(QStringLiteral("transcript:"));
    CSMSConnection replayed(profile.Paths(), ui, fake);
    replayed.SetDevice(QStringLiteral("transcript:300"));
    const bool ok = replayed.ReadMessages(store);
    DeviceRegistry::Unregister(QStringLiteral("transcript:"));
    EXPECT_TRUE(ok) << replayed.LastFailure().toStdString();
    EXPECT_TRUE(player->Finished()) << player->Errors().join('|').toStdString();
    EXPECT_EQ(Log().count(QStringLiteral("+CMGL: ")), 16);
    EXPECT_GT(fake.MonotonicMs(), ReadBounds::ForListing(16).overallMs);
    EXPECT_TRUE(ui.boxes.isEmpty()) << ui.BoxTexts().join('|').toStdString();
}

struct RefusalCase {
    const char* name;
    QStringList options;
    QString failure; // what the status line and the log say
    // Holds the phone's answer as it came, while the failure text adds its meaning: "+CMS ERROR:
    // 500" here, "+CMS ERROR: 500 (unknown error)" there.
    QString box;
};

class RetrievalRefusals : public RetrievalTest,
                          public ::testing::WithParamInterface<RefusalCase> {};

// These used to end as "there's 0 new SMS" and success: a cron job never learnt of them.
TEST_P(RetrievalRefusals, FailSayingWhichStorageAndWhyAndDeleteNothing) {
    // Deleting is switched on so that the messages found at the end were spared because of the
    // failure, not because of the setting.
    SetHapus();
    VirtualPhone phone(TwoMemories(), GetParam().options);
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    int n = -1;
    EXPECT_FALSE(Receive(phone, &n));
    // The count is set on a failed run too: 0, not the -1 it started with.
    EXPECT_EQ(n, 0);
    EXPECT_EQ(failure, GetParam().failure);
    EXPECT_EQ(ui.statuses.last(), GetParam().failure);
    EXPECT_TRUE(Log().contains(GetParam().failure));
    EXPECT_FALSE(Log().contains(QStringLiteral("Read SMS successfull")));
    // Both memories are refused, yet the user gets one box. The full account of both is in the
    // failure text.
    EXPECT_EQ(ui.BoxTexts(), QStringList{GetParam().box});
    EXPECT_EQ(phone.MessageIndexes("ME"), QList<int>{1});
    EXPECT_EQ(phone.MessageIndexes("SM"), QList<int>{900});
}

// Has to stay above kRefusals: globals of one source file are initialised in the order they are
// defined, and the rows append the phone's answer to this text.
const QString kStoreError =
    QStringLiteral("Error while reading from mobilephone Message Store,respon:");

const RefusalCase kRefusals[] = {
    {"ListingError",
     {"--error", "AT+CMGL"},
     "Reading the phone memory (ME) failed: the phone refused the listing: ERROR; Reading the SIM "
     "(SM) failed: the phone refused the listing: ERROR",
     kStoreError + "ERROR"},
    {"ListingCmsError",
     {"--cms-error", "500:AT+CMGL"},
     "Reading the phone memory (ME) failed: the phone refused the listing: +CMS ERROR: 500 "
     "(unknown error); Reading the SIM (SM) failed: the phone refused the listing: +CMS ERROR: "
     "500 (unknown error)",
     kStoreError + "+CMS ERROR: 500"},
    {"ListingCmeError",
     {"--cme-error", "10:AT+CMGL"},
     "Reading the phone memory (ME) failed: the phone refused the listing: +CME ERROR: 10 (SIM "
     "not inserted); Reading the SIM (SM) failed: the phone refused the listing: +CME ERROR: 10 "
     "(SIM not inserted)",
     kStoreError + "+CME ERROR: 10"},
    // "Invalid memory index" after AT+CPMS counted a message: no empty memory.
    {"ListingCms321AfterACount",
     {"--cms-error", "321:AT+CMGL"},
     "Reading the phone memory (ME) failed: the phone counted 1 message(s) but refused the "
     "listing: +CMS ERROR: 321 (invalid memory index); Reading the SIM (SM) failed: the phone "
     "counted 1 message(s) but refused the listing: +CMS ERROR: 321 (invalid memory index)",
     kStoreError + "+CMS ERROR: 321"},
    {"NoStorageSelectable",
     {"--error", "AT+CPMS"},
     "No message storage could be selected: the phone refused AT+CPMS for ME (ERROR) and SM "
     "(ERROR)",
     kStoreError + "ERROR"},
};

INSTANTIATE_TEST_SUITE_P(Phones, RetrievalRefusals, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// One memory refused: the other is still read, stored and emptied; the run fails naming the one.
TEST_F(RetrievalTest, RefusedPhoneMemoryStillGivesTheSim) {
    SetHapus();
    QStringList commands;
    // AT+CMGL=4 does not say which memory it means, so the phone remembers the last one selected
    // and answers the listing by it.
    QByteArray selected;
    auto scripted = std::make_unique<ScriptedPhone>([&](const QByteArray& command) -> QByteArray {
        commands.append(QString::fromLatin1(command));
        if (command.startsWith("AT+CPMS=")) {
            // AT+CPMS=" takes up nine characters, so the two that follow are the memory's name:
            // AT+CPMS="ME" gives ME.
            selected = command.mid(9, 2);
            // Both memories report one message of 50. A count of 0 would keep the listing from
            // being asked for at all.
            return "\r\n+CPMS: 1,50,1,50,1,50\r\n\r\nOK\r\n";
        }
        if (command == "AT+CMGL=4") {
            return selected == "ME"
                       ? QByteArray("\r\n+CMS ERROR: 302\r\n")
                       : QByteArray("\r\n+CMGL: 3,1,,27\r\n") + kAnn + "\r\n\r\nOK\r\n";
        }
        return command.startsWith("AT+CGMI") ? "\r\nMaker\r\n\r\nOK\r\n"
               : command == "AT+GMM"         ? "\r\nModel\r\n\r\nOK\r\n"
                                             : "\r\nOK\r\n";
    });
    int n = -1;
    EXPECT_FALSE(ReceiveFrom(scripted->Device(), &n));
    // Ends the phone's thread, which appends to commands. Only after that may the list be read
    // here.
    scripted.reset();
    EXPECT_EQ(n, 1);
    EXPECT_EQ(Texts(), QStringList{"Hello from Ann"});
    EXPECT_EQ(failure, QStringLiteral("Reading the phone memory (ME) failed: the phone refused the "
                                      "listing: +CMS ERROR: 302 (operation not allowed)"));
    // Index 3 exists only in the SIM's listing, so this delete shows that the refusal of ME did
    // not hold back the deletes in SM.
    EXPECT_TRUE(commands.contains(QStringLiteral("AT+CMGD=3")));
}

// A phone that lists in text mode whatever it is told: its entries are not taken for PDUs
// (unreadable, yet "success"), the run fails and nothing is deleted.
TEST_F(RetrievalTest, PhoneThatStaysInTextModeFailsTheRetrieval) {
    SetHapus();
    QStringList commands;
    ScriptedPhone scripted([&commands](const QByteArray& command) -> QByteArray {
        commands.append(QString::fromLatin1(command));
        if (command.startsWith("AT+CPMS=")) {
            return "\r\n+CPMS: 1,50,1,50,1,50\r\n\r\nOK\r\n";
        }
        if (command == "AT+CMGL=4") {
            return "\r\n+CMGL: 3,\"REC READ\",\"+6281234567890\",,\"26/12/21,01:02:03+28\"\r\n"
                   "Hello from Ann\r\n\r\nOK\r\n";
        }
        return command.startsWith("AT+CGMI") ? "\r\nMaker\r\n\r\nOK\r\n"
               : command == "AT+GMM"         ? "\r\nModel\r\n\r\nOK\r\n"
                                             : "\r\nOK\r\n";
    });
    int n = -1;
    EXPECT_FALSE(ReceiveFrom(scripted.Device(), &n));
    EXPECT_EQ(n, 0);
    EXPECT_EQ(failure,
              QStringLiteral("Reading the phone memory (ME) failed: the phone did not stay "
                             "in PDU mode: it lists in text mode after AT+CMGF=0"));
    EXPECT_EQ(commands.filter(QStringLiteral("AT+CMGF=0")).size(), 2);
    EXPECT_TRUE(commands.filter(QStringLiteral("AT+CMGD")).isEmpty());
}

// A SIM-less modem: the SIM is skipped as before, the run succeeds.
TEST_F(RetrievalTest, StorageRefusedInEveryFormIsSkipped) {
    // The refused text is also the beginning of the forms that name two and three memories, so no
    // longer form gets through either.
    VirtualPhone phone(TwoMemories(), {"--error", "AT+CPMS=\"SM\""});
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    int n = -1;
    ASSERT_TRUE(Receive(phone, &n)) << failure.toStdString();
    EXPECT_EQ(n, 1);
    // The form with three memories in the log shows that the SIM was given up only after the
    // longer form had been tried.
    EXPECT_TRUE(Log().contains(QStringLiteral("AT+CPMS=\"SM\",\"SM\",\"SM\"")));
    EXPECT_TRUE(Log().contains(QStringLiteral("Phone doesnt support AT+CPMS=\"SM\"")));
}

} // namespace
