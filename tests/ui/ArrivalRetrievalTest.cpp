// SPDX-License-Identifier: GPL-3.0-or-later
// With an mm: device the window stores what ModemManager announces, without a retrieval asked
// for: a fake ModemManager on a private bus announces the messages.
#include "main/ArrivalRetrieval.h"
#include "FakeModemManager.h"
#include "PrivateBus.h"
#include "UiFixture.h"
#include "main/SmsListModel.h"

namespace {

// Plays ModemManager on a private bus and checks which windows react to a message announced there.
// The fixture puts a modem described by Modem() on the fake, and each test starts the window on a
// device, waits until its ArrivalRetrieval listens, then announces a message made by Received().
// On "mm:" the message must reach the store file; on another device nothing may start and the fake
// must see no call.
QVariantMap Modem() {
    return {{QStringLiteral("Manufacturer"), QStringLiteral("Marvosa")},
            {QStringLiteral("Model"), QStringLiteral("Virtual Phone")},
            {QStringLiteral("EquipmentIdentifier"), QStringLiteral("350000000000001")},
            {QStringLiteral("PrimaryPort"), QStringLiteral("ttyS0")},
            {QStringLiteral("Ports"), QStringList{QStringLiteral("ttyS0")}},
            {QStringLiteral("State"), 8},
            {QStringLiteral("UnlockRequired"), 1u}};
}

QVariantMap Received(const QString& text, uint state = 3) {
    return {{QStringLiteral("PduType"), 1u},
            {QStringLiteral("State"), state},
            {QStringLiteral("Number"), QStringLiteral("+6281234567890")},
            {QStringLiteral("Text"), text},
            {QStringLiteral("Timestamp"), QStringLiteral("2027-01-03T10:00:00+07")},
            {QStringLiteral("Storage"), 2u},
            {QStringLiteral("SMSC"), QStringLiteral("+6281100000")},
            {QStringLiteral("Class"), -1},
            {QStringLiteral("DeliveryState"), 0x100u}};
}

class Arrivals : public UiTest {
protected:
    void SetUp() override {
        // Without a usable bus the test is skipped, not failed, and the fake is never created.
        if (!bus.Ready()) {
            GTEST_SKIP() << bus.Why().toStdString();
        }
        mm = std::make_unique<FakeModemManager>(bus.Address());
        ASSERT_TRUE(mm->Ready());
        modem = mm->AddModem(Modem());
    }
    // Read back from the file on disk, not from the window, so a text shows up here only after a
    // save.
    QStringList InboxTexts() const {
        QStringList texts;
        for (const CSMS& r : OnDisk()) {
            texts.append(r.m_strText);
        }
        return texts;
    }

    // Declared before the fake so that it is destroyed after it: the fake still has its bus while
    // it goes away.
    PrivateBus bus;
    std::unique_ptr<FakeModemManager> mm;
    QString modem;
};

TEST_F(Arrivals, AMessageModemManagerAnnouncesIsStoredWithoutAskingForIt) {
    Start(QStringLiteral("mm:"));
    auto* arrivals = View()->findChild<ArrivalRetrieval*>();
    ASSERT_NE(arrivals, nullptr);
    // A D-Bus signal is not kept for late subscribers, so announcing before this would lose the
    // message.
    QTRY_VERIFY_WITH_TIMEOUT(arrivals->Listening(), 10000);

    mm->Announce(modem, Received(QStringLiteral("Arrived just now")));
    QTRY_COMPARE_WITH_TIMEOUT(InboxTexts(), QStringList{QStringLiteral("Arrived just now")}, 10000);
    EXPECT_EQ(arrivals->Started(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(View()->Model()->rowCount(), 1, 5000);

    // Announced while a retrieval runs: stored once that one has ended.
    const QString partial = mm->Announce(modem, Received(QStringLiteral("Long one"), 2));
    // The whole text is in place before the state changes and is signalled, so a retrieval set off
    // by the signal cannot find the partial text under the new state.
    mm->SetSmsProperty(partial, QStringLiteral("Text"), QStringLiteral("Long one, whole"));
    mm->SetSmsProperty(partial, QStringLiteral("State"), 3u);
    mm->EmitStateChanged(partial, 3u);
    QTRY_VERIFY_WITH_TIMEOUT(InboxTexts().contains(QStringLiteral("Long one, whole")), 10000);
    // Idle first, then count: a retrieval still running could add a second copy after the check.
    EXPECT_TRUE(WaitIdle());
    EXPECT_EQ(OnDisk().size(), 2u);
}

TEST_F(Arrivals, ASerialDeviceIgnoresModemManagersMessages) {
    Start(QStringLiteral("demo:"));
    auto* arrivals = View()->findChild<ArrivalRetrieval*>();
    ASSERT_NE(arrivals, nullptr);
    // It listens on this device too, so the silence checked below comes from a choice and not from
    // a missed signal.
    QTRY_VERIFY_WITH_TIMEOUT(arrivals->Listening(), 10000);
    mm->Announce(modem, Received(QStringLiteral("Not for this window")));
    // Nothing is expected to happen, so there is no condition to wait for, only a fixed time in
    // which a wrong retrieval would show.
    QTest::qWait(300);
    EXPECT_EQ(arrivals->Started(), 0);
    EXPECT_TRUE(mm->Calls().isEmpty());
}

} // namespace
