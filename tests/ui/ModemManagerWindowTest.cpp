// SPDX-License-Identifier: GPL-3.0-or-later
// The window on an mm: device, with ModemManager 1.20 holding the virtual phone (the harness:
// a private bus, polkit and ModemManager in a private mount namespace; needs root).
#include "ModemManagerHarness.h"
#include "UiFixture.h"
#include "main/SmsListModel.h"

#include <QToolButton>

namespace {

class WindowOnModemManager : public UiTest {
protected:
    void SetUp() override {
        const QString why = ModemManagerHarness::WhyUnavailable();
        if (!why.isEmpty()) {
            GTEST_SKIP() << why.toStdString();
        }
        ASSERT_TRUE(mm.Start()) << mm.Error().toStdString();
        m_old = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", mm.BusAddress().toUtf8());
    }
    void TearDown() override {
        UiTest::TearDown();
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_old);
    }

    ModemManagerHarness mm;
    QByteArray m_old;
};

TEST_F(WindowOnModemManager, ReceiveListsThePhonesMessages) {
    Start(QStringLiteral("mm:"));
    QTest::mouseClick(Find<QToolButton>("m_bmpReceive"), Qt::LeftButton);
    ASSERT_TRUE(WaitIdle(90000));
    EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.BoxTexts().join('|').toStdString();
    QStringList texts;
    for (const CSMS& r : OnDisk()) {
        texts.append(r.m_strText);
    }
    EXPECT_EQ(texts.size(), 7) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Hi! Are we still on for lunch tomorrow at 12?")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Yes, see you at 12 in the lobby.")));
}

} // namespace
