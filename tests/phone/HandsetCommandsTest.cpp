// SPDX-License-Identifier: GPL-3.0-or-later
#include "phone/PhoneEngine.h"

#include <gtest/gtest.h>

namespace {

// Feeds AT lines to a phone engine in memory and compares the answers byte for byte, for the
// clock, for sending from a memory and for dialling. Echo is switched off first, so the expected
// answers begin with the engine's own line break. Where an answer does not show the effect, the
// tests look into the engine's state: the PDUs sent, the message left in memory and the numbers
// called.
const QByteArray kSubmit = "00310005912143F50000A70841E19058341E91"; // to 12345

// The ATE0 line is itself echoed; its answer is dropped here so that the tests see none of it.
PhoneEngine QuietEngine() {
    PhoneEngine engine(PhoneState::Empty());
    engine.Feed("ATE0\r");
    return engine;
}

TEST(HandsetCommands, ClockRunsFromWhatWasSetInItsZone) {
    PhoneEngine engine = QuietEngine();
    QDateTime now(QDate(2026, 12, 23), QTime(10, 0, 0), Qt::UTC);
    // The clock refers to the local variable, so changing it moves the phone's time without
    // waiting.
    engine.SetClock([&now] { return now; });
    EXPECT_EQ(engine.Feed("AT+CCLK?\r").bytes,
              QByteArray("\r\n+CCLK: \"26/12/23,10:00:00+00\"\r\n\r\nOK\r\n"));
    EXPECT_EQ(engine.Feed("AT+CCLK=\"27/01/02,03:04:05+28\"\r").bytes, QByteArray("\r\nOK\r\n"));
    now = now.addSecs(61);
    // 03:04:05 and 61 seconds make 03:05:06. The zone counts quarter hours, +28 being seven hours,
    // and is given back as it was set.
    EXPECT_EQ(engine.Feed("AT+CCLK?\r").bytes,
              QByteArray("\r\n+CCLK: \"27/01/02,03:05:06+28\"\r\n\r\nOK\r\n"));
    EXPECT_EQ(engine.Feed("AT+CCLK=\"27/01/02,03:04:05-08\"\r").bytes, QByteArray("\r\nOK\r\n"));
    EXPECT_EQ(engine.Feed("AT+CCLK?\r").bytes,
              QByteArray("\r\n+CCLK: \"27/01/02,03:04:05-08\"\r\n\r\nOK\r\n"));
    // In turn: a month 13, a value without quotes, and a blank in place of the comma.
    for (const QByteArray& bad :
         {QByteArray("AT+CCLK=\"27/13/02,03:04:05+28\"\r"),
          QByteArray("AT+CCLK=27/01/02,03:04:05\r"), QByteArray("AT+CCLK=\"27/01/02 03:04:05\"\r")})
        EXPECT_EQ(engine.Feed(bad).bytes, QByteArray("\r\nERROR\r\n")) << bad.constData();
}

TEST(HandsetCommands, SendFromMemoryToAnotherNumberRewritesOnlyTheDestination) {
    PhoneEngine engine = QuietEngine();
    // The length leaves out the service-centre octet: 19 octets in all, 18 announced.
    engine.Feed("AT+CMGW=18\r");
    EXPECT_EQ(engine.Feed(kSubmit + "\x1A").bytes, QByteArray("\r\n+CMGW: 1\r\n\r\nOK\r\n"));
    EXPECT_EQ(engine.Feed("AT+CMSS=1,\"+6281234567\"\r").bytes,
              QByteArray("\r\n+CMSS: 1\r\n\r\nOK\r\n"));
    EXPECT_EQ(engine.Feed("AT+CMSS=1,\"0812*#\",129\r").bytes,
              QByteArray("\r\n+CMSS: 2\r\n\r\nOK\r\n"));
    ASSERT_EQ(engine.State().sent.size(), 2);
    // Ten digits give the length 0A and the type 91 for "+", then the digits swapped in pairs: 62
    // 81 becomes 2618.
    EXPECT_EQ(engine.State().sent[0].pdu,
              QByteArray("0031000A9126183254760000A70841E19058341E91"));
    // "*" and "#" are coded as A and B, so the last pair reads BA.
    EXPECT_EQ(engine.State().sent[1].pdu, QByteArray("00310006818021BA0000A70841E19058341E91"));
    // What stays in memory is the message as written.
    EXPECT_EQ(engine.State().memories["ME"].messages[1].pdu, kSubmit);
    // Sending has marked the stored message as sent.
    EXPECT_EQ(engine.State().memories["ME"].messages[1].status, 3);
    EXPECT_EQ(engine.Feed("AT+CMSS=1,\"08x\"\r").bytes, QByteArray("\r\nERROR\r\n"));
}

TEST(HandsetCommands, WriteToAFullMemoryAndSendingAReceivedMessageAreRefused) {
    PhoneState state = PhoneState::Empty();
    state.memories["SM"].capacity = 1;
    state.memories["SM"].messages.insert(
        1, StoredMessage{1, 1, "000405912143F500006221121020308205C8329BFD06"});
    PhoneEngine engine(state);
    // AT+CMGW writes to the second memory named, so SM has to stand there too for the write to
    // meet the full one.
    engine.Feed("ATE0;+CPMS=\"SM\",\"SM\"\r");
    EXPECT_EQ(engine.Feed("AT+CMSS=1\r").bytes, QByteArray("\r\n+CMS ERROR: 302\r\n"));
    engine.Feed("AT+CMGW=18\r");
    EXPECT_EQ(engine.Feed(kSubmit + "\x1A").bytes, QByteArray("\r\n+CMS ERROR: 322\r\n"));
    EXPECT_TRUE(engine.State().sent.isEmpty());
}

TEST(HandsetCommands, DialledNumbersAreLoggedWithoutTheirModifiers) {
    PhoneEngine engine = QuietEngine();
    // Tone and pulse letters, pauses and other modifiers are taken out before logging:
    // "T0812,,345W6" becomes 08123456.
    for (const QByteArray& dial : {QByteArray("ATDT0812,,345W6;\r"), QByteArray("ATDP+62812I;\r"),
                                   QByteArray("ATD*123#;\r"), QByteArray("ATD!@0811g;\r")})
        EXPECT_EQ(engine.Feed(dial).bytes, QByteArray("\r\nOK\r\n")) << dial.constData();
    EXPECT_EQ(engine.State().calls, (QStringList{"08123456", "+62812", "*123#", "0811"}));
    // Modifiers alone leave no number to call, and a letter that is no modifier is not skipped but
    // refused.
    EXPECT_EQ(engine.Feed("ATDTWP;\r").bytes, QByteArray("\r\nERROR\r\n"));
    EXPECT_EQ(engine.Feed("ATD08x1;\r").bytes, QByteArray("\r\nERROR\r\n"));
}

} // namespace
