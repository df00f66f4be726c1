// SPDX-License-Identifier: GPL-3.0-or-later
// Sending through an "mm:" device against a fake ModemManager on a private bus.
#include "MmFixture.h"

#include "link/operations/DeliveryLog.h"
#include "link/operations/DeliveryState.h"
#include "link/operations/SendRoutine.h"
#include "link/operations/SendRoutineLink.h"
#include "settings/CSetting.h"

#include <QFileInfo>

namespace {

// Sends texts through SendRoutine over a link to the device "mm:" and checks what the fake was
// told to create and send, and where the message was filed. Send fills a Compose, runs the
// interactive send and takes the link's last failure while the link still exists; Folder reads
// back what the store holds. For delivery a retrieval follows the send, as that is what brings a
// later state into the delivery log. A failure prepared with FailNext has to be set before the
// Send it is meant for.
class MmSendTest : public MmFixture {
protected:
    bool Send(const QString& to, const QString& text, bool flash = false) {
        // Link and routine are built anew for each call, so two sends share only the store, ui,
        // the clock and what lies in the profile.
        PhoneSendLink link(profile.Paths(), ui, clock, QStringLiteral("mm:"));
        SendRoutine routine(store, ui, clock, link);
        SendRoutine::Compose compose;
        compose.toText = to;
        compose.text = text;
        compose.flash = flash;
        const bool ok = routine.SendInteractive(compose);
        failure = link.Connection().LastFailure();
        return ok;
    }
    // Keeps the order of the store's records, which lets the caller compare the Sent folder with
    // its texts in the order they were sent.
    QStringList Folder(const QString& folder) const {
        QStringList texts;
        for (const CSMS& r : store.Records()) {
            if (r.IsInFolder(folder)) {
                texts.append(r.m_strText);
            }
        }
        return texts;
    }
};

TEST_F(MmSendTest, HandsModemManagerTheWholeTextWithTheMessagesOptions) {
    StartModemManager();
    // The check of the Sent folder further down relies on this setting.
    CSetting(profile.Paths()).SetIsSaveToSent(1);
    const QString plain = QStringLiteral("See you at 12");
    // In the GSM 7-bit alphabet 400 characters take three parts (153 + 153 + 94), yet one SMS
    // object is expected for them.
    const QString longText = QString(400, QLatin1Char('x'));
    const QString ucs2 = QStringLiteral("Selamat pagi \u2600 \u4F60\u597D");
    ASSERT_TRUE(Send(QStringLiteral("+6281234567890"), plain)) << failure.toStdString();
    // The recipient may be a name with the number in angle brackets; only 08125550001 is to reach
    // ModemManager.
    ASSERT_TRUE(Send(QStringLiteral("Ann<08125550001>"), longText)) << failure.toStdString();
    ASSERT_TRUE(Send(QStringLiteral("+6281234567890"), ucs2, true)) << failure.toStdString();

    const QVector<FakeModemManager::Created> created = mm->CreatedMessages();
    ASSERT_EQ(created.size(), 3); // one message each, however long: ModemManager cuts it
    const QStringList numbers{QStringLiteral("+6281234567890"), QStringLiteral("08125550001"),
                              QStringLiteral("+6281234567890")};
    const QStringList texts{plain, longText, ucs2};
    for (int i = 0; i < 3; ++i) {
        const QVariantMap& p = created.at(i).properties;
        EXPECT_TRUE(created.at(i).sent) << i;
        EXPECT_EQ(p.value("number").toString(), numbers.at(i));
        EXPECT_EQ(p.value("text").toString(), texts.at(i));
        EXPECT_EQ(p.value("delivery-report-request"), QVariant(true));
        EXPECT_EQ(p.value("validity").toString(), QStringLiteral("1,1440")); // relative, a day
        // An ordinary message must have no class at all. A missing key would also convert to 0,
        // the value for flash, so its presence is checked before its value.
        EXPECT_EQ(p.contains("class"), i == 2);
        if (i == 2) {
            EXPECT_EQ(p.value("class").toInt(), 0); // flash
        }
    }
    EXPECT_EQ(Folder(QStringLiteral("Sent")), texts);
    EXPECT_TRUE(Folder(QStringLiteral("Outbox")).isEmpty());
    // ModemManager's parts and references are its own: no linked-parts log.
    EXPECT_FALSE(QFileInfo::exists(profile.Paths().LinkedLogPath()));
}

TEST_F(MmSendTest, DeliveryTicksComeFromTheSentMessagesDeliveryState) {
    StartModemManager();
    CSetting(profile.Paths()).SetIsSaveToSent(1);
    ASSERT_TRUE(Send(QStringLiteral("+6281234567890"), QStringLiteral("Did it arrive?")));
    const QStringList paths = mm->SmsPaths(modem);
    ASSERT_EQ(paths.size(), 1);
    DeliveryLog log;
    // The log is read from its file in the profile, so the send must have saved the entry and not
    // merely kept it in memory.
    ASSERT_TRUE(log.Load(profile.File(DeliveryLog::FileName()), nullptr));
    ASSERT_EQ(log.parts.size(), 1);
    // The logged reference has to be the one on ModemManager's SMS object, not a number counted by
    // the sender, or the entry would not belong to that message.
    EXPECT_EQ(log.parts.first().reference,
              mm->Sms(paths.first()).value("MessageReference").toInt());

    // A copy, so it does not depend on what the retrieval below does to the store. The same record
    // is judged twice, and only the log differs between the two results.
    const CSMS sent = *store.Records().cbegin();
    EXPECT_EQ(DeliveryState::Of(sent, log.parts).state, DeliveryState::State::Sent);
    // The network's report reaches ModemManager, which notes it on the message it sent.
    mm->SetSmsProperty(paths.first(), QStringLiteral("DeliveryState"), 0u);
    mm->SetSmsProperty(paths.first(), QStringLiteral("DischargeTimestamp"),
                       QStringLiteral("2027-01-03T14:02:09+07"));
    // Changing the properties does not touch the log by itself; the retrieval has to run before
    // the log is loaded again.
    ASSERT_TRUE(Receive()) << failure.toStdString();
    EXPECT_EQ(store.Count(), 1); // the sent message is no message of the phone's
    ASSERT_TRUE(log.Load(profile.File(DeliveryLog::FileName()), nullptr));
    EXPECT_EQ(DeliveryState::Of(sent, log.parts).state, DeliveryState::State::Delivered);
}

TEST_F(MmSendTest, ARefusedMessageIsFiledAsOnASerialLineAndTheReasonIsShown) {
    StartModemManager();
    mm->FailNext(QStringLiteral("Messaging.Create"),
                 QStringLiteral("org.freedesktop.ModemManager1.Error.Core.Unauthorized"),
                 QStringLiteral("PolicyKit authorization failed"));
    EXPECT_FALSE(Send(QStringLiteral("+6281234567890"), QStringLiteral("Not allowed")));
    // Nothing went: as if the send had not been, the compose dialog keeps the text.
    EXPECT_EQ(store.Count(), 0);
    EXPECT_EQ(failure, QStringLiteral("The SMS to +6281234567890 was not sent: ModemManager "
                                      "refused the modem Marvosa Virtual Phone (350000000000001): "
                                      "not authorised (polkit) "
                                      "(org.freedesktop.ModemManager1.Error.Core.Unauthorized: "
                                      "PolicyKit authorization failed)"));
    EXPECT_TRUE(ui.SawBox(failure, QStringLiteral("Error")));

    // Here the message is created and the sending fails. An error that ModemManager itself reports
    // is a definite answer, so nothing is filed, just as when the creation was refused.
    mm->FailNext(QStringLiteral("Sms.Send"),
                 QStringLiteral("org.freedesktop.ModemManager1.Error.MessageError.NetworkTimeout"),
                 QStringLiteral("Network timeout"));
    EXPECT_FALSE(Send(QStringLiteral("+6281234567890"), QStringLiteral("No network")));
    EXPECT_TRUE(failure.contains(QStringLiteral("ModemManager failed for the modem")));
    EXPECT_EQ(store.Count(), 0);
    // No answer at all: ModemManager may have sent it, so it waits in the Outbox.
    mm->FailNext(QStringLiteral("Sms.Send"), QStringLiteral("org.freedesktop.DBus.Error.NoReply"),
                 QStringLiteral("Did not receive a reply"));
    // An unknown outcome is a failure for the caller too. It differs from the two cases above in
    // the filing: this text alone ends up in the Outbox.
    EXPECT_FALSE(Send(QStringLiteral("+6281234567890"), QStringLiteral("Lost answer")));
    EXPECT_EQ(Folder(QStringLiteral("Outbox")), QStringList{QStringLiteral("Lost answer")});
}

TEST_F(MmSendTest, NoModemManagerMeansNothingIsSent) {
    // StartModemManager was not called, so the private bus has no such service and the send must
    // end with that reason in the failure and in the box.
    EXPECT_FALSE(Send(QStringLiteral("+6281234567890"), QStringLiteral("Hello")));
    EXPECT_TRUE(failure.startsWith(QStringLiteral("ModemManager is not running")));
    EXPECT_TRUE(ui.SawBox(failure, QStringLiteral("Error")));
}

} // namespace
