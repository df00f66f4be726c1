// SPDX-License-Identifier: GPL-3.0-or-later
// One part's AT+CMGS dialogue against recorded phone answers on the injected clock: what a
// cancel does before and after the part is announced.
#include "TempProfile.h"
#include "TranscriptDevice.h"
#include "link/at/CIrdaPort.h"
#include "link/at/CSMSConnection.h"
#include "link/at/SubmitParameters.h"
#include "services/Clock.h"
#include "services/OperationControl.h"
#include "services/RecordingUserInterface.h"

#include <gtest/gtest.h>

namespace {

const QString kNumber = QStringLiteral("0811223344");
const QString kText = QStringLiteral("hi");

// The PDU sending builds for the part, as the phone must receive it.
QString PartPdu() {
    CSMSMessage message;
    SubmitParameters::Apply(message, kNumber, kText);
    QString pdu;
    message.EncodePdu(pdu, false, 0, 0, 0, false);
    return pdu;
}

class SendReplay : public ::testing::Test {
protected:
    SendReplay() : link(profile.Paths(), ui, clock), port(clock) {
        link.SetControl(&control);
        port.SetControl(&control);
    }
    // AT and AT+CMGF=0 answered; then afterCheck for the rest of the part.
    void Play(const QString& afterCheck) {
        const QString text = QStringLiteral("program AT<CR>\n"
                                            "phone AT<CR><CR><LF>OK<CR><LF>\n"
                                            "program AT+CMGF=0<CR>\n"
                                            "phone AT+CMGF=0<CR><CR><LF>OK<CR><LF>\n") +
                             afterCheck;
        QString error;
        player = TranscriptPlayer::FromText(text, clock, &error);
        ASSERT_TRUE(player) << error.toStdString();
        ASSERT_TRUE(port.Open(player->Device()));
    }
    // Cancels once the clock passes atMs.
    void CancelAt(qint64 atMs) {
        player->OnWait([this, atMs](qint64 now) {
            if (now >= atMs) {
                control.Cancel();
            }
        });
    }
    bool SendPart() {
        CSMS part;
        part.m_strToNumber = kNumber;
        part.m_strText = kText;
        return link.SendPart(port, part, false, 0, 0, 0);
    }

    TempProfile profile;
    RecordingUserInterface ui;
    FakeClock clock{QDateTime(QDate(2026, 12, 22), QTime(9, 0, 0))};
    OperationControl control;
    CSMSConnection link;
    CIrdaPort port;
    std::shared_ptr<TranscriptPlayer> player;
};

// Once AT+CMGS is out, a cancel waits for the part: the late prompt is taken, the PDU written
// and its result read, so the phone is neither left in text entry nor its message unfiled.
TEST_F(SendReplay, CancelDuringThePartLetsItFinish) {
    const QString pdu = PartPdu();
    const int length = CSMSMessage::TpduLength(pdu);
    Play(QStringLiteral("program AT+CMGS=%1<CR>\n"
                        "wait 3000\n"
                        "phone AT+CMGS=%1<CR><CR><LF>><x20>\n"
                        "program %2<SUB>\n"
                        "wait 2000\n"
                        "phone <CR><LF>+CMGS: 7<CR><LF><CR><LF>OK<CR><LF>\n")
             .arg(length)
             .arg(pdu));
    CancelAt(1000);
    EXPECT_TRUE(SendPart()) << ui.BoxTexts().join('|').toStdString();
    EXPECT_TRUE(control.Cancelled());
    EXPECT_EQ(link.LastPduFate(), CSMSConnection::PduFate::Accepted);
    EXPECT_TRUE(player->Finished()) << player->Errors().join('\n').toStdString();
    EXPECT_EQ(port.Control(), &control) << "the port sees the cancel again after the part";
}

// The message reference comes only for a message that went: without the OK after it the
// part still counts as sent, so that it is not kept to be sent again.
TEST_F(SendReplay, ReferenceWithoutItsOkMeansThePartWent) {
    const QString pdu = PartPdu();
    const QString part = QStringLiteral("program AT+CMGS=%1<CR>\n"
                                        "phone AT+CMGS=%1<CR><CR><LF>><x20>\n"
                                        "program %2<SUB>\n"
                                        "phone <CR><LF>+CMGS: 7<CR><LF>\n")
                             .arg(CSMSMessage::TpduLength(pdu))
                             .arg(pdu);
    for (const QString& after :
         {QString(), QStringLiteral("phone <CR><LF>O\nwait 100\nhangup\n")}) {
        ui.boxes.clear();
        Play(part + after);
        EXPECT_TRUE(SendPart()) << after.toStdString() << ": "
                                << ui.BoxTexts().join('|').toStdString();
        EXPECT_EQ(link.LastPduFate(), CSMSConnection::PduFate::Accepted);
        EXPECT_TRUE(ui.boxes.isEmpty()) << ui.BoxTexts().join('|').toStdString();
        EXPECT_TRUE(player->Finished()) << player->Errors().join('\n').toStdString();
    }
}

// Before AT+CMGS the cancel ends the part at once: nothing is announced, nothing written.
TEST_F(SendReplay, CancelBeforeThePartIsAnnouncedWritesNoPdu) {
    QString error;
    player =
        TranscriptPlayer::FromText(QStringLiteral("program AT<CR>\nwait 5000\n"), clock, &error);
    ASSERT_TRUE(player) << error.toStdString();
    ASSERT_TRUE(port.Open(player->Device()));
    CancelAt(1000);
    EXPECT_FALSE(SendPart());
    EXPECT_EQ(link.LastPduFate(), CSMSConnection::PduFate::NotWritten);
    EXPECT_EQ(player->Written(), QByteArray("AT\r"));
    EXPECT_LE(clock.MonotonicMs(), 1000 + CIrdaPort::kWaitSliceMs);
}

} // namespace
