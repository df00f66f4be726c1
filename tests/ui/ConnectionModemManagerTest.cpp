// SPDX-License-Identifier: GPL-3.0-or-later
// The connection page beside ModemManager: its modems are listed with the serial ports, and a
// serial port that ModemManager holds says so and offers the modem's mm: entry. ModemManager
// is a fake one on a private bus.
#include "FakeModemManager.h"
#include "PrivateBus.h"
#include "UiFixture.h"
#include "settings/CDlgConnection.h"
#include "settings/CSettingsSheet.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

// Drives the settings sheet's connection page against two fake modems and checks the port list,
// the note about a held port and the connection string that gets stored. SetUp puts the modems on
// the private bus before the program starts, and OpenSheet then builds the sheet over three fixed
// ports and keeps pointers into it. The modem entries reach the page only after the sheet is
// shown, so both tests wait for them before they compare labels. This label joins manufacturer,
// model and IMEI as Modem() supplies them.
const QString kLabel = QStringLiteral("ModemManager: Marvosa Virtual Phone (350000000000001)");

// The list must not be empty, because its first port also becomes PrimaryPort. State 8 is what the
// second test reads back as "State:registered". QVariant keeps int and unsigned apart, so the u on
// UnlockRequired sets the type the value carries.
QVariantMap Modem(const QString& imei, const QStringList& ports) {
    return {{QStringLiteral("Manufacturer"), QStringLiteral("Marvosa")},
            {QStringLiteral("Model"), QStringLiteral("Virtual Phone")},
            {QStringLiteral("Revision"), QStringLiteral("1.0")},
            {QStringLiteral("EquipmentIdentifier"), imei},
            {QStringLiteral("PrimaryPort"), ports.first()},
            {QStringLiteral("Ports"), ports},
            {QStringLiteral("State"), 8},
            {QStringLiteral("UnlockRequired"), 1u}};
}

class ConnectionWithModemManager : public UiTest {
protected:
    void SetUp() override {
        // A skip here bypasses the test body but still runs TearDown, which is why TearDown must
        // cope with a sheet that was never made.
        if (!bus.Ready()) {
            GTEST_SKIP() << bus.Why().toStdString();
        }
        mm = std::make_unique<FakeModemManager>(bus.Address());
        ASSERT_TRUE(mm->Ready());
        mm->AddModem(Modem(QStringLiteral("350000000000001"), {QStringLiteral("ttyS0")}));
        // A data stick without messaging is no device for this program.
        mm->AddModem(Modem(QStringLiteral("861234000000001"),
                           {QStringLiteral("cdc-wdm0"), QStringLiteral("ttyUSB1")}),
                     false);
    }
    // The order matters: the sheet is closed first, work it started gets time to end, and only
    // then are the sheet and the base fixture taken down.
    void TearDown() override {
        if (sheet && sheet->isVisible()) {
            sheet->accept();
        }
        WaitIdle();
        sheet.reset();
        UiTest::TearDown();
    }
    // A failed ASSERT leaves only this method, so callers wrap it in ASSERT_NO_FATAL_FAILURE;
    // without that they would go on to use a null page or port.
    void OpenSheet() {
        const QList<PortChoices::Port> ports{
            {"/dev/ttyS0", ""}, {"/dev/ttyUSB1", "Stick"}, {"demo:", ""}};
        sheet = std::make_unique<CSettingsSheet>(Session(), SettingsEffects{}, Frame(),
                                                 [ports] { return ports; });
        sheet->show();
        QApplication::processEvents();
        page = sheet->findChild<CDlgConnection*>();
        ASSERT_NE(page, nullptr);
        port = sheet->findChild<QComboBox*>(QStringLiteral("m_cbPort"));
        ASSERT_NE(port, nullptr);
    }
    QStringList Entries() const {
        QStringList texts;
        for (int i = 0; i < port->count(); ++i) {
            texts.append(port->itemText(i));
        }
        return texts;
    }
    // The method returns a value, so it cannot use ASSERT. A missing child is reported by name and
    // still returned as null.
    template <typename T> T* In(const QString& name) const {
        T* w = sheet->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }

    // Members are destroyed in reverse order, so the bus outlives the fake service, and both
    // outlive the sheet.
    PrivateBus bus;
    std::unique_ptr<FakeModemManager> mm;
    std::unique_ptr<CSettingsSheet> sheet;
    // The sheet owns both widgets; these pointers dangle once it is reset.
    CDlgConnection* page = nullptr;
    QComboBox* port = nullptr;
};

TEST_F(ConnectionWithModemManager, ListsItsModemsAndOffersOneForThePortItHolds) {
    Settings().SetConnection(QStringLiteral("demo:"));
    Start(QStringLiteral("demo:"));
    ASSERT_NO_FATAL_FAILURE(OpenSheet());
    QTRY_VERIFY_WITH_TIMEOUT(!page->Modems().isEmpty(), 10000);
    // The three ports keep the order given in OpenSheet and the one usable modem follows them. The
    // data stick adds no entry.
    EXPECT_EQ(Entries(),
              (QStringList{"/dev/ttyS0", "/dev/ttyUSB1 - Stick", "demo: - virtual phone", kLabel}));
    auto* note = In<QLabel>("lblHeldByModemManager");
    auto* use = In<QPushButton>("btnUseModemManager");
    EXPECT_FALSE(note->isVisible());

    port->setCurrentIndex(port->findText(QStringLiteral("/dev/ttyUSB1 - Stick")));
    EXPECT_FALSE(note->isVisible()); // held, but by a modem that cannot do messaging

    port->setCurrentIndex(port->findText(QStringLiteral("/dev/ttyS0")));
    ASSERT_TRUE(note->isVisible());
    EXPECT_TRUE(use->isVisible());
    EXPECT_EQ(note->text(),
              QStringLiteral("ModemManager holds /dev/ttyS0 as a port of the modem Marvosa "
                             "Virtual Phone (350000000000001): the program and ModemManager "
                             "would fight over it. Use the modem through ModemManager "
                             "(mm:350000000000001), or stop ModemManager to use the port."));
    QTest::mouseClick(use, Qt::LeftButton);
    EXPECT_EQ(port->currentText(), kLabel);
    EXPECT_FALSE(note->isVisible());
    // Accepting stores the device behind the label, not the label text itself.
    sheet->accept();
    EXPECT_EQ(Settings().GetConnection(), QStringLiteral("mm:350000000000001"));
}

TEST_F(ConnectionWithModemManager, AStoredModemShowsItsNameAndTestsThroughModemManager) {
    Settings().SetConnection(QStringLiteral("mm:350000000000001"));
    Start();
    ASSERT_NO_FATAL_FAILURE(OpenSheet());
    EXPECT_EQ(port->currentText(), QStringLiteral("mm:350000000000001")); // before the listing
    QTRY_COMPARE_WITH_TIMEOUT(port->currentText(), kLabel, 10000);
    // The named entry takes the place of the bare stored one; a count of 2 would mean that both
    // were listed.
    EXPECT_EQ(Entries().count(kLabel), 1);

    QTest::mouseClick(In<QPushButton>("btnTestConnection"), Qt::LeftButton);
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(boxes.SawBox(QStringLiteral("connected to mobilephone through ModemManager, "
                                            "Type:Marvosa \r\nModel:Virtual Phone \r\nRevision:1.0 "
                                            "\r\nIMEI:350000000000001 \r\nState:registered"),
                             QStringLiteral("Success")))
        << boxes.BoxTexts().join('|').toStdString();
    sheet->accept();
    EXPECT_EQ(Settings().GetConnection(), QStringLiteral("mm:350000000000001"));
}

} // namespace
