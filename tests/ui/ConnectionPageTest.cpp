// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiFixture.h"
#include "VirtualPhone.h"
#include "settings/CDlgConnection.h"
#include "settings/CSettingsSheet.h"
#include "settings/PortChoices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace {

using Port = PortChoices::Port;

// Checks how a stored connection is matched against the ports present now, first on PortChoices
// alone and then through the real settings sheet. The page tests open the sheet over a made-up
// port list, act on its widgets by object name, and compare the message boxes and the stored
// settings afterwards. Commands run on the session's worker, so a test clicks, waits for idle and
// only then looks at the outcome. Phones are virtual ones, answering or silent, and must outlive
// the command that talks to them.
TEST(PortChoices, StoredConnectionIsAlwaysListedAndKeepsItsName) {
    const QList<Port> ports{{"/dev/ttyUSB0", "USB Serial"}, {"/dev/rfcomm0", ""}, {"demo:", ""}};
    const struct {
        const char* stored;
        int index;
        const char* display;
        bool present;
        int count;
    } cases[] = {
        {"/dev/ttyUSB0", 0, "/dev/ttyUSB0 - USB Serial", true, 3},
        {"DEMO:", 2, "demo: - virtual phone (DEMO:)", true, 3},
        // The handheld's names map to the Linux devices and stay as they were stored.
        {"BTC1:", 1, "/dev/rfcomm0 - Bluetooth (BTC1:)", true, 3},
        // Unplugged or unbound now: listed first, marked, still the selection.
        {"/dev/ttyACM3", 0, "/dev/ttyACM3 (not present)", false, 4},
        {"BTC2:", 0, "BTC2: = /dev/rfcomm1 (not present)", false, 4},
        {"COM3:", 0, "COM3: = /dev/ttyS2 (not present)", false, 4},
        // Typed devices are never listed: shown as typed.
        {"tcp:10.0.0.5:7000", 0, "tcp:10.0.0.5:7000", false, 4},
        {"/dev/pts/7", 0, "/dev/pts/7", false, 4},
        {"/tmp/phone-tty", 0, "/tmp/phone-tty", false, 4},
    };
    // Take "DEMO:" as an example: it matches the third port despite its case, so the index is 2
    // and the count stays 3, yet the device handed back is still "DEMO:". "COM3:" matches none of
    // the ports, so it is put in front at index 0 and the count grows to 4.
    for (const auto& c : cases) {
        const PortChoices choices(ports, QLatin1String(c.stored));
        // Both checks are fatal because the index is used on the list right below.
        ASSERT_EQ(choices.Entries().size(), c.count) << c.stored;
        ASSERT_EQ(choices.StoredIndex(), c.index) << c.stored;
        const PortChoices::Entry& e = choices.Entries()[c.index];
        EXPECT_EQ(e.display, QLatin1String(c.display));
        EXPECT_EQ(e.device, QLatin1String(c.stored));
        EXPECT_EQ(e.present, c.present) << c.stored;
        // The displayed text must lead back to the exact stored spelling, or closing the page
        // untouched would rewrite the setting.
        EXPECT_EQ(choices.DeviceFor(e.display), QLatin1String(c.stored));
    }
    // Text that is no entry counts as a typed device and loses its outer blanks; the text of an
    // entry gives its device without the description.
    const PortChoices choices(ports, QStringLiteral("demo:"));
    EXPECT_EQ(choices.DeviceFor(QStringLiteral(" tcp:phone.lan:7000 ")),
              QStringLiteral("tcp:phone.lan:7000"));
    EXPECT_EQ(choices.DeviceFor(QStringLiteral("/dev/ttyUSB0 - USB Serial")),
              QStringLiteral("/dev/ttyUSB0"));
}

class ConnectionPage : public UiTest {
protected:
    // On a second call the new sheet is built before the assignment destroys the old one, so a
    // test accepts the old sheet first. The port list is captured by value because the callback
    // outlives this call.
    void OpenSheet(QList<Port> ports) {
        sheet = std::make_unique<CSettingsSheet>(Session(), SettingsEffects{}, Frame(),
                                                 [ports] { return ports; });
        sheet->show();
        QApplication::processEvents();
    }
    // Reports a missing widget by name but still returns null, since ASSERT cannot be used in a
    // method that returns a value.
    template <typename T> T* In(const QString& name) const {
        T* w = sheet->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    // Sends a real mouse click, so a button that is disabled while a command runs does not react.
    void Click(const QString& name) { QTest::mouseClick(In<QPushButton>(name), Qt::LeftButton); }
    // Starts the program, opens the sheet with this phone as its one port and picks it.
    void OpenOnPhone(const VirtualPhone& phone, const char* description) {
        Start();
        OpenSheet({{phone.Device(), description}});
        auto* port = In<QComboBox>("m_cbPort");
        // Looks the phone up by item data, as its displayed text also carries the description. An
        // absent stored port is listed too, and is the selection until this line.
        port->setCurrentIndex(port->findData(phone.Device()));
    }
    // Closes the sheet before waiting, so that a test that ended early leaves no command running
    // when the widgets and the base fixture go.
    void TearDown() override {
        if (sheet && sheet->isVisible()) {
            sheet->accept();
        }
        WaitIdle();
        sheet.reset();
        UiTest::TearDown();
    }
    std::unique_ptr<CSettingsSheet> sheet;
};

// The stored port is not among those offered, so a page that simply wrote back its first entry
// would lose it.
TEST_F(ConnectionPage, ClosingKeepsAnAbsentPortAndWritesTheOtherValues) {
    CSetting s = Settings();
    s.SetConnection(QStringLiteral("/dev/rfcomm0"));
    s.SetTimeout(QStringLiteral("12500"));
    s.SetIsHapus(0);
    s.SetIsSaveToSent(1);
    Start(QStringLiteral("demo:"));
    OpenSheet({{"/dev/ttyUSB0", "USB Serial"}, {"demo:", ""}});
    auto* port = In<QComboBox>("m_cbPort");
    EXPECT_EQ(port->currentText(), QStringLiteral("/dev/rfcomm0 (not present)"));
    auto* timeout = In<QLineEdit>("m_strTimeoutSec");
    // The setting is in milliseconds and the field in whole seconds: 12500 shows as 12, and the 5
    // typed below is stored as 5000.
    EXPECT_EQ(timeout->text(), QStringLiteral("12"));
    timeout->setText(QStringLiteral("5"));
    In<QCheckBox>("chkDeleteAfterRetrieved")->setChecked(true);
    In<QCheckBox>("chkCopyToSent")->setChecked(false);
    sheet->accept();
    EXPECT_EQ(s.GetConnection(), QStringLiteral("/dev/rfcomm0"));
    EXPECT_EQ(s.GetTimeout(), QStringLiteral("5000"));
    EXPECT_EQ(s.GetIsHapus(), 1);
    EXPECT_EQ(s.GetIsSaveToSent(), 0);
}

TEST_F(ConnectionPage, PickedOrTypedPortIsWrittenWhenTheSheetCloses) {
    Settings().SetConnection(QStringLiteral("BTC1:"));
    Start(QStringLiteral("demo:"));
    // An empty string stands for picking from the list, any other for typing. The second round
    // starts from the port that the first one stored.
    for (const char* typed : {"", "tcp:192.168.1.20:7000"}) {
        OpenSheet({{"/dev/ttyUSB0", "USB Serial"}, {"demo:", ""}});
        auto* port = In<QComboBox>("m_cbPort");
        if (*typed) {
            // Setting the edit text leaves the current index where it was. A page that read the
            // current item's data would store /dev/ttyUSB0 again here.
            port->setEditText(QLatin1String(typed));
        } else {
            port->setCurrentIndex(port->findText(QStringLiteral("/dev/ttyUSB0 - USB Serial")));
        }
        sheet->accept();
        EXPECT_EQ(Settings().GetConnection(),
                  *typed ? QLatin1String(typed) : QLatin1String("/dev/ttyUSB0"));
    }
}

// A typed device that tested fine is the stored Connection: the page opened again shows it as
// it was typed and keeps it.
TEST_F(ConnectionPage, TypedPortTestedFineIsShownAsTypedWhenThePageOpensAgain) {
    // Declared in the test body so that the phone's device stays alive over both openings of the
    // sheet.
    VirtualPhone phone;
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    Start(QStringLiteral("demo:"));
    OpenSheet({{"/dev/ttyUSB0", "USB Serial"}, {"demo:", ""}});
    In<QComboBox>("m_cbPort")->setEditText(phone.Device());
    Click("btnTestConnection");
    ASSERT_TRUE(WaitIdle());
    // Checked before the sheet is accepted, so it is the successful test that stored the device
    // and not the closing.
    ASSERT_EQ(Settings().GetConnection(), phone.Device())
        << boxes.BoxTexts().join('|').toStdString();
    sheet->accept();
    OpenSheet({{"/dev/ttyUSB0", "USB Serial"}, {"demo:", ""}});
    // The device is not in the port list, yet it gets no "(not present)" mark, like the typed
    // devices in the table above.
    EXPECT_EQ(In<QComboBox>("m_cbPort")->currentText(), phone.Device());
    sheet->accept();
    EXPECT_EQ(Settings().GetConnection(), phone.Device());
}

TEST_F(ConnectionPage, HelpShowsItsText) {
    Start(QStringLiteral("demo:"));
    OpenSheet({});
    Click("btnHelp");
    // Fatal, because the first box is read right after it.
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("Info"));
    EXPECT_TRUE(boxes.boxes[0].text.startsWith(QStringLiteral("Pastikan bahwa anda")));
}

// Test Connection, Read SMSC and Write SMSC against the virtual phone on a pty.
TEST_F(ConnectionPage, TestReadAndWriteAgainstThePhone) {
    VirtualPhone phone;
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    // Starts from a different port, so that the later check of the stored connection can pass only
    // if the test changed it.
    Settings().SetConnection(QStringLiteral("/dev/ttyUSB9"));
    OpenOnPhone(phone, "virtual phone on a pty");
    Click("btnTestConnection");
    ASSERT_TRUE(WaitIdle());
    ASSERT_TRUE(
        boxes.SawBox(QStringLiteral("connected to mobilephone, Type:Marvosa \r\nModel:VP-100"),
                     QStringLiteral("Success")))
        << boxes.BoxTexts().join("; ").toStdString();
    // Stored at once, before the sheet closes.
    EXPECT_EQ(Settings().GetConnection(), phone.Device());

    // Boxes pile up over the whole test; clearing them before each click ties the checks to that
    // one command.
    boxes.boxes.clear();
    Click("btnReadSmsc");
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(boxes.SawBox(QStringLiteral("SMSC : +6281100000"), QStringLiteral("Success")))
        << boxes.BoxTexts().join("; ").toStdString();
    EXPECT_EQ(In<QLineEdit>("m_strSMSC")->text(), QStringLiteral("+6281100000"));

    boxes.boxes.clear();
    // The dash makes the number invalid. Exactly one box means it is refused before the question
    // that a valid number brings up.
    In<QLineEdit>("m_strSMSC")->setText(QStringLiteral("08-11"));
    Click("btnWriteSmsc");
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].text,
              QStringLiteral("service centre number you've been entered is not valid"));

    boxes.boxes.clear();
    // The answer has to be queued before the click, because the question comes up while the write
    // is being handled.
    boxes.QueueAnswers({MsgAnswer::Yes});
    In<QLineEdit>("m_strSMSC")->setText(QStringLiteral("+62811"));
    Click("btnWriteSmsc");
    ASSERT_TRUE(WaitIdle());
    // At least the question and the result must have appeared; the question comes first, so it is
    // box 0.
    ASSERT_GE(boxes.boxes.size(), 2) << boxes.BoxTexts().join("; ").toStdString();
    EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("Warning"));
    EXPECT_EQ(boxes.boxes[0].buttons, MsgButtons::YesNo);
    EXPECT_TRUE(boxes.SawBox(QStringLiteral("New SMSC : 62811"), QStringLiteral("Success")));
    // Reads the number from the phone's own state, which shows that the write arrived and was not
    // merely reported.
    EXPECT_TRUE(phone.ReadState().value("smsc").toString().contains(QStringLiteral("62811")))
        << phone.ReadState().value("smsc").toString().toStdString();
}

// A phone that stops answering: the work runs on the worker, the sheet stays responsive, the
// buttons wait, and Connection stays as it was.
TEST_F(ConnectionPage, SilentPhoneKeepsTheSheetResponsive) {
    VirtualPhone phone(VirtualPhone::State({}, {}), {"--silent-after", "0"});
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    Settings().SetConnection(QStringLiteral("/dev/ttyUSB9"));
    Settings().SetTimeout(QStringLiteral("3000"));
    OpenOnPhone(phone, "silent phone");
    Click("btnTestConnection");
    // Without a busy worker the rest would prove nothing, so this is fatal. It also shows that the
    // click returned before the command was over.
    ASSERT_TRUE(Session().Worker().IsBusy());
    EXPECT_FALSE(In<QPushButton>("btnTestConnection")->isEnabled());
    // Ticks are counted only while the event loop runs. One second has room for about 20 ticks of
    // 50 ms, and asking for 5 leaves a margin for a slow machine.
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(50);
    // The sheet answers the user meanwhile: another page opens.
    sheet->Tabs()->setCurrentIndex(1);
    QApplication::processEvents();
    // Finding the check box shows that the other page was really opened while the command was
    // still waiting.
    EXPECT_NE(sheet->findChild<QCheckBox*>("chkShowSplash"), nullptr);
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 1000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_GE(ticks, 5);
    // Allows far more than the 3 s time-out, since one command may wait more than once.
    ASSERT_TRUE(WaitIdle(60000));
    EXPECT_TRUE(In<QPushButton>("btnTestConnection")->isEnabled());
    EXPECT_FALSE(boxes.boxes.isEmpty());
    for (const auto& box : boxes.boxes) {
        EXPECT_FALSE(box.text.startsWith(QStringLiteral("connected"))) << box.text.toStdString();
    }
    // A failed test must leave the stored port alone, unlike the successful one above.
    EXPECT_EQ(Settings().GetConnection(), QStringLiteral("/dev/ttyUSB9"));
}

// Closing the sheet while its test waits on a silent phone stops the test at its next wait
// instead of leaving it to run out its time-outs with nobody to tell.
TEST_F(ConnectionPage, ClosingTheSheetStopsItsCommand) {
    VirtualPhone phone(VirtualPhone::State({}, {}), {"--silent-after", "0"});
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    // The time-out is three times the 10 s allowed for becoming idle, so the test passes only if
    // closing cuts the wait short.
    Settings().SetTimeout(QStringLiteral("30000"));
    OpenOnPhone(phone, "silent phone");
    Click("btnTestConnection");
    ASSERT_TRUE(Session().Worker().IsBusy());
    sheet->reject();
    // Destroyed while the command may still be ending; whatever it reports afterwards must not
    // depend on this sheet.
    sheet.reset();
    ASSERT_TRUE(WaitIdle(10000)) << "a 30 s time-out was waited out";
    EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.BoxTexts().join('|').toStdString();
}

// A link that cannot be opened stops at its own message; no time-out message follows.
TEST_F(ConnectionPage, SmscOnAPortThatCannotOpenShowsOnlyTheLinksMessage) {
    Settings().SetConnection(profile.File(QStringLiteral("no-such-tty")));
    Start();
    OpenSheet({});
    for (const char* button : {"btnReadSmsc", "btnWriteSmsc"}) {
        boxes.boxes.clear();
        // A valid number, so that the write gets past the number check and reaches the point of
        // opening the link.
        In<QLineEdit>("m_strSMSC")->setText(QStringLiteral("+62811"));
        Click(QLatin1String(button));
        ASSERT_TRUE(WaitIdle());
        ASSERT_FALSE(boxes.boxes.isEmpty()) << button;
        for (const auto& box : boxes.boxes) {
            EXPECT_FALSE(box.text.startsWith(QStringLiteral("Timeout"))) << button;
        }
        // The box list was checked for being non-empty above, as last() needs an element. Only the
        // start of the text is compared.
        EXPECT_TRUE(boxes.boxes.last().text.startsWith(QStringLiteral("fail opening")))
            << button << ": " << boxes.BoxTexts().join("; ").toStdString();
    }
}

} // namespace
