// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiFixture.h"
#include "link/at/CSMSConnection.h"
#include "main/NoPhoneHint.h"

#include <QFileInfo>
#include <QLabel>
#include <QToolButton>

namespace {

class MissingPhone : public UiTest {
protected:
    void SetUp() override {
        if (QFileInfo::exists(QStringLiteral("/dev/rfcomm0"))) {
            GTEST_SKIP() << "this machine has /dev/rfcomm0: the first start finds a port";
        }
    }
    // Until the operation and whatever follows its end (the offer, a retry) have run.
    void Settle() {
        for (int i = 0; i < 4; ++i) {
            WaitIdle();
            QApplication::processEvents();
        }
        ASSERT_FALSE(Session().Worker().IsBusy());
    }
    void Receive() {
        QTest::mouseClick(Find<QToolButton>("m_bmpReceive"), Qt::LeftButton);
        Settle();
    }
    QString Status() const { return View()->StatusLine()->text(); }
    int Offers() const {
        return int(std::count_if(boxes.boxes.begin(), boxes.boxes.end(), [](const auto& b) {
            return b.text == NoPhoneHint::OfferText(QStringLiteral("/dev/rfcomm0"));
        }));
    }
    const QString kHint =
        QStringLiteral("No phone at /dev/rfcomm0: choose one in Tools > Settings");
};

// The first start's Bluetooth port is not there: after the failure box the status line says
// where to choose one, and the offer comes once per profile.
TEST_F(MissingPhone, FirstReceiveOnAnAbsentPortPointsToTheSettingsOnce) {
    Start();
    ASSERT_EQ(Settings().GetConnection(), QStringLiteral("BTC1:"));
    boxes.QueueAnswers({MsgAnswer::Yes});
    Receive();
    ASSERT_EQ(boxes.boxes.size(), 2) << boxes.BoxTexts().join(" / ").toStdString();
    EXPECT_EQ(boxes.boxes[0].text, CSMSConnection::OpenFailedText());
    EXPECT_EQ(boxes.boxes[1].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(Offers(), 1);
    EXPECT_EQ(dialogs.settingsShown, 1);
    EXPECT_EQ(Status(), kHint);

    Receive();
    EXPECT_EQ(boxes.boxes.size(), 3);
    EXPECT_EQ(Offers(), 1);
    EXPECT_EQ(Status(), kHint);

    // Once per profile, not per run.
    Frame()->close();
    app.reset();
    Start();
    Receive();
    EXPECT_EQ(Offers(), 1);
    EXPECT_EQ(Status(), kHint);
}

TEST_F(MissingPhone, TheVirtualPhoneOfTheOfferBringsItsMessages) {
    Start();
    boxes.QueueAnswers({MsgAnswer::No});
    Receive();
    ASSERT_EQ(Offers(), 1) << boxes.BoxTexts().join(" / ").toStdString();
    EXPECT_EQ(Settings().GetConnection(), QStringLiteral("demo:"));
    EXPECT_GT(Session().Store().Count(), 0) << Status().toStdString();
    EXPECT_EQ(dialogs.settingsShown, 0);
}

// A port that is there but silent, a network port, or a device given for this run: the
// failure says what it is, and nothing points to a missing device.
TEST_F(MissingPhone, NoHintWhereThePortIsNotAMissingDevice) {
    const struct {
        const char* connection;
        const char* runDevice;
    } cases[] = {
        {"tcp:127.0.0.1:1", ""},
        {"BTC1:", "/dev/rfcomm0"},
    };
    for (const auto& c : cases) {
        Settings().SetConnection(QLatin1String(c.connection));
        Start(QLatin1String(c.runDevice));
        Receive();
        EXPECT_EQ(Offers(), 0) << c.connection;
        EXPECT_NE(Status(), kHint) << c.connection;
        EXPECT_TRUE(boxes.SawBox(CSMSConnection::OpenFailedText())) << c.connection;
        Frame()->close();
        app.reset();
        boxes.boxes.clear();
    }
}

} // namespace
