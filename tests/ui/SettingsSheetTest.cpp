// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiFixture.h"
#include "desktop/DesktopNotifier.h"
#include "main/CommandIds.h"
#include "settings/CColourPicker.h"
#include "settings/CDlgButtonMapper.h"
#include "settings/CDlgSound.h"
#include "settings/CSettingsSheet.h"
#include "settings/SkinList.h"
#include "transfer/CDlgExport.h"
#include "transfer/CDlgImport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

namespace {

// Drives the settings sheet with clicks, keys and direct widget calls, and checks which settings
// are written at once, which wait until the sheet closes, and what the change sets off. Open wires
// effects that only add a word to a log, so a test can compare their order. OpenWith takes other
// effects, and the tests that look at the main view pass the real ones from EffectsOn. Settings a
// test needs beforehand are set before Start, and Start comes before the sheet is opened.
class SettingsSheet : public UiTest {
protected:
    void Open() {
        SettingsEffects e;
        e.applyBackground = [this] { effects << QStringLiteral("background"); };
        e.applyFont = [this] { effects << QStringLiteral("font"); };
        e.armScheduler = [this] { effects << QStringLiteral("scheduler"); };
        e.setPreviewLimit = [this](int n) { effects << QStringLiteral("limit %1").arg(n); };
        e.redrawList = [this] { effects << QStringLiteral("redraw"); };
        e.grabButtons = [this] { effects << QStringLiteral("buttons"); };
        OpenWith(e);
    }
    void OpenWith(const SettingsEffects& e) {
        // The port source returns an empty list, so the test does not depend on the ports of the
        // machine.
        sheet = std::make_unique<CSettingsSheet>(Session(), e, Frame(),
                                                 [] { return QList<PortChoices::Port>(); });
        sheet->show();
        QApplication::processEvents();
    }
    // Selects a tab by its title and lets pending events run, so that the page is laid out before
    // a test clicks on it. An unknown title is recorded as a failure, but the test goes on with
    // the page that was already showing.
    void ShowPage(const QString& title) {
        QTabWidget* tabs = sheet->Tabs();
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i) == title) {
                tabs->setCurrentIndex(i);
                QApplication::processEvents();
                return;
            }
        }
        ADD_FAILURE() << "no page " << title.toStdString();
    }
    // Searches the whole sheet by type and object name, whatever page is showing. ASSERT_NE cannot
    // be used here, since it returns without a value; a missing widget is recorded as a failure
    // and null is returned.
    template <typename T> T* In(const QString& name) const {
        T* w = sheet->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    // Clicks a check box on its box (the middle of a wide check box is not on it).
    void Tick(const QString& name) {
        QCheckBox* check = In<QCheckBox>(name);
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
    }
    void TearDown() override {
        // The sheet goes first, so that it does not outlive the session and frame it was built on.
        sheet.reset();
        UiTest::TearDown();
    }
    std::unique_ptr<CSettingsSheet> sheet;
    QStringList effects;
};

TEST_F(SettingsSheet, SevenPagesInOrderAndTheCommandOpensIt) {
    Start();
    Open();
    QStringList titles;
    for (int i = 0; i < sheet->Tabs()->count(); ++i) {
        titles << sheet->Tabs()->tabText(i);
    }
    EXPECT_EQ(titles, (QStringList{"Settings", "General", "Font", "Scheduler", "Theme", "Password",
                                   "Button"}));
    // These commands go to the fixture's dialogs, which count the requests; the sheet opened above
    // plays no part in them.
    Frame()->RunCommand(CommandId::Settings);
    Frame()->RunCommand(CommandId::Sounds);
    EXPECT_EQ(dialogs.settingsShown, 1);
    EXPECT_EQ(dialogs.soundsShown, 1);
}

// Only the first page is shown before Escape, so the other pages have nothing to apply: the colour
// set beforehand stays and no effect runs.
TEST_F(SettingsSheet, ClosedAtOnceAppliesOnlyTheConnectionPage) {
    Settings().SetBgColor(0x123456);
    Settings().SetIsScheduled(0);
    Start();
    Open();
    QTest::keyClick(sheet.get(), Qt::Key_Escape);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_TRUE(effects.isEmpty()) << effects.join(", ").toStdString();
    EXPECT_EQ(Settings().GetBgColor(), 0x123456);
    EXPECT_EQ(Settings().GetTimeout(), QStringLiteral("10000"));
}

TEST_F(SettingsSheet, OpenedPagesApplyInTheirOwnOrderWhenItCloses) {
    Start();
    Open();
    // The visiting order differs from both the tab order and the expected effects. "background"
    // comes first although the Theme tab stands behind Font and Scheduler, so the order follows
    // neither tabs nor visits.
    for (const char* page : {"Button", "General", "Password", "Scheduler", "Font", "Theme"}) {
        ShowPage(QLatin1String(page));
    }
    EXPECT_TRUE(effects.isEmpty());
    QTest::mouseClick(In<QPushButton>("btnClose"), Qt::LeftButton);
    EXPECT_EQ(effects, (QStringList{"background", "font", "scheduler", "buttons", "redraw"}));
}

TEST_F(SettingsSheet, GeneralChecksAndPreviewLengthAreWrittenAtOnce) {
    Start();
    Open();
    ShowPage(QStringLiteral("General"));
    Tick("chkShowSplash");
    EXPECT_EQ(Settings().GetIsShowSplash(), 1);
    Tick("chkLedOnNewSms");
    EXPECT_EQ(Settings().GetIsLedOnNewSms(), 1);
    Tick("chkGetSmsWhenActive");
    EXPECT_EQ(Settings().GetIsGetSmsWhenActive(), 1);
    // Tick toggles, so the checks below hold only if the limit starts switched on.
    ASSERT_EQ(Settings().GetIsLimitPreviewSms(), 1);
    Tick("chkLimitPreviewSms");
    EXPECT_EQ(Settings().GetIsLimitPreviewSms(), 0);
    // Switching the limit off passes -1 as the length, meaning no limit.
    EXPECT_EQ(effects, QStringList{"limit -1"});
    Tick("chkLimitPreviewSms");
    auto* limit = In<QLineEdit>("edtNumLimitPreviewSms");
    limit->selectAll();
    // Typing 25 passes through 2, so only the last effect is compared.
    QTest::keyClicks(limit, QStringLiteral("25"));
    EXPECT_EQ(Settings().GetNumLimitPreviewSms(), 25);
    EXPECT_EQ(effects.last(), QStringLiteral("limit 25"));
    QTest::keyClicks(limit, QStringLiteral("x")); // not a number: refused by the edit
    EXPECT_EQ(limit->text(), QStringLiteral("25"));
}

TEST_F(SettingsSheet, FontNotInstalledStaysAsTypedAndOtherSizesAreKept) {
    Settings().SetFontFace(QStringLiteral("No Such Face 1234"));
    Settings().SetFontSize(12);
    Start();
    Open();
    ShowPage(QStringLiteral("Font"));
    auto* face = In<QComboBox>("cbFontFace");
    EXPECT_EQ(face->currentText(), QStringLiteral("No Such Face 1234"));
    // Index -1 means that no entry is selected, as 12 is not offered. Closing the sheet must then
    // leave the stored 12 alone and not write a size taken from the empty selection.
    EXPECT_EQ(In<QComboBox>("cbFontSize")->currentIndex(), -1);
    Tick("chkClearType");
    // The strategy is a set of flags, so the one of interest is masked out before comparing. The
    // preview changes while the sheet is still open.
    EXPECT_EQ(In<QLabel>("lblPreview")->font().styleStrategy() & QFont::PreferAntialias,
              QFont::PreferAntialias);
    sheet->accept();
    EXPECT_EQ(Settings().GetFontFace(), QStringLiteral("No Such Face 1234"));
    EXPECT_EQ(Settings().GetFontSize(), 12);
    EXPECT_EQ(Settings().GetIsClearType(), 1);
    EXPECT_EQ(effects, QStringList{"font"});
}

TEST_F(SettingsSheet, FontChosenReachesTheListThroughTheView) {
    Start();
    OpenWith(CSettingsSheet::EffectsOn(*View()));
    ShowPage(QStringLiteral("Font"));
    auto* face = In<QComboBox>("cbFontFace");
    ASSERT_GT(face->count(), 0) << "no font families on this machine";
    const QString family = face->itemText(face->count() - 1);
    face->setCurrentIndex(face->count() - 1);
    auto* size = In<QComboBox>("cbFontSize");
    size->setCurrentIndex(size->findText(QStringLiteral("10")));
    // Setting the index from code does not emit activated, which Qt keeps for choices made by the
    // user, so the test emits it.
    Q_EMIT size->activated(size->currentIndex());
    sheet->accept();
    EXPECT_EQ(Settings().GetFontFace(), family);
    EXPECT_EQ(Settings().GetFontSize(), 10);
    EXPECT_EQ(List()->font().family(), family);
    EXPECT_EQ(List()->font().pointSize(), 10);
}

TEST_F(SettingsSheet, SchedulerIsWrittenWhenItClosesAndArmsTheTimer) {
    Start();
    OpenWith(CSettingsSheet::EffectsOn(*View()));
    ShowPage(QStringLiteral("Scheduler"));
    auto* hours = In<QSpinBox>("spinSchedulerHour");
    auto* minutes = In<QSpinBox>("spinSchedulerMinute");
    EXPECT_FALSE(hours->isEnabled());
    EXPECT_EQ(hours->maximum(), 99);
    EXPECT_FALSE(In<QWidget>("grpDaily")->isVisible());
    Tick("chkRetrievePeriodically");
    EXPECT_TRUE(hours->isEnabled());
    hours->setValue(1);
    minutes->setValue(30);
    EXPECT_EQ(Settings().GetIsScheduled(), 0); // nothing before the sheet closes
    EXPECT_FALSE(View()->SchedulerTimer().isActive());
    sheet->accept();
    EXPECT_EQ(Settings().GetIsScheduled(), 1);
    EXPECT_EQ(Settings().GetSchedulerHour(), 1);
    EXPECT_EQ(Settings().GetSchedulerMinute(), 30);
    ASSERT_TRUE(View()->SchedulerTimer().isActive());
    // 1 hour 30 minutes is 90 minutes of 60000 ms each, an interval of 5400000 ms.
    EXPECT_EQ(View()->SchedulerTimer().interval(), 90 * 60000);
}

TEST_F(SettingsSheet, ThemeColourAutomaticAndCancel) {
    Settings().SetBgColor(0x00FFF3BD);
    Start();
    OpenWith(CSettingsSheet::EffectsOn(*View()));
    ShowPage(QStringLiteral("Theme"));
    auto* picker = In<CColourPicker>("btnColor");
    EXPECT_EQ(picker->Colour(), 0x00FFF3BD);
    QTest::mouseClick(picker, Qt::LeftButton);
    ASSERT_NE(picker->Popup(), nullptr);
    // The cells are named from cell0, so the last of the 40 is cell39.
    EXPECT_EQ(picker->Popup()->findChildren<QToolButton*>().size(), 40);
    EXPECT_EQ(picker->Popup()->findChild<QToolButton*>("cell39")->toolTip(),
              QStringLiteral("White"));
    QTest::mouseClick(picker->Popup()->findChild<QPushButton*>("btnCancelColour"), Qt::LeftButton);
    // Cancel closes the popup and leaves the picker's colour as it was; the next click opens a
    // popup again.
    EXPECT_EQ(picker->Popup(), nullptr);
    EXPECT_EQ(picker->Colour(), 0x00FFF3BD);
    QTest::mouseClick(picker, Qt::LeftButton);
    QTest::mouseClick(picker->Popup()->findChild<QToolButton*>("cell8"), Qt::LeftButton);
    EXPECT_EQ(picker->Colour(), 0x8E8EFF);
    sheet->accept();
    EXPECT_EQ(Settings().GetBgColor(), 0x8E8EFF);
    // Red in the low byte.
    EXPECT_EQ(View()->palette().color(QPalette::Window), QColor(0xFF, 0x8E, 0x8E));

    OpenWith(CSettingsSheet::EffectsOn(*View()));
    ShowPage(QStringLiteral("Theme"));
    // Assigning the new sheet in OpenWith destroyed the first one and its picker, so the pointer
    // has to be looked up again.
    picker = In<CColourPicker>("btnColor");
    QTest::mouseClick(picker, Qt::LeftButton);
    QTest::mouseClick(picker->Popup()->findChild<QPushButton*>("btnAutomatic"), Qt::LeftButton);
    sheet->accept();
    // Automatic is stored as a value beyond the 24 bits of a colour, so it cannot be mistaken for
    // a chosen one. As an int it is -16777216, hence the cast. The view then takes the
    // application's own window colour.
    EXPECT_EQ(Settings().GetBgColor(), int(0xFF000000));
    EXPECT_EQ(View()->palette().color(QPalette::Window),
              QApplication::palette().color(QPalette::Window));
}

TEST_F(SettingsSheet, SkinsFromTheDataFolderFirstAndTheChoiceIsWrittenAtOnce) {
    QDir(profile.Dir()).mkpath(QStringLiteral("skins"));
    for (const char* name : {"skins/chess-w.gif", "skins/ocean.gif", "skins/notes.txt"}) {
        ASSERT_TRUE(profile.Write(QLatin1String(name), "GIF89a"));
    }
    QTemporaryDir share;
    QDir(share.path()).mkpath(QStringLiteral("skins"));
    // These files stay empty and zebra is still listed below, so a skin is found by its file name
    // and not by its content.
    for (const char* name : {"/skins/Ocean.gif", "/skins/zebra.gif"}) {
        QFile f(share.path() + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The folder given first wins: "Ocean" from the second is dropped as a duplicate of "ocean",
    // whatever the case. notes.txt is left out because it is no .gif.
    EXPECT_EQ(SkinList::Names({profile.File(QStringLiteral("skins")), share.path() + "/skins"}),
              (QStringList{"chess-w", "ocean", "zebra"}));
    // The match is by exact case, so "B" at 1 is passed over for "b" at 2. A name that is not
    // found gives the first entry, 0, and an empty list gives -1.
    EXPECT_EQ(SkinList::IndexOf({"a", "B", "b"}, QStringLiteral("b")), 2);
    EXPECT_EQ(SkinList::IndexOf({"a", "c"}, QStringLiteral("b")), 0);
    EXPECT_EQ(SkinList::IndexOf({}, QStringLiteral("b")), -1);

    Start();
    Open();
    ShowPage(QStringLiteral("Theme"));
    auto* skins = In<QListWidget>("lstSkins");
    // Only a minimum is checked, because skins from folders other than the profile's may follow
    // these two.
    ASSERT_GE(skins->count(), 2);
    EXPECT_EQ(skins->item(0)->text(), QStringLiteral("chess-w"));
    EXPECT_EQ(skins->item(1)->text(), QStringLiteral("ocean"));
    EXPECT_EQ(skins->currentItem()->text(), QStringLiteral("chess-w"));
    skins->setCurrentRow(1);
    EXPECT_EQ(Settings().GetDialerSkin(), QStringLiteral("ocean"));
}

TEST_F(SettingsSheet, ButtonPageWritesEachMappingAtOnce) {
    Settings().SetButton2(8);
    Start();
    Open();
    ShowPage(QStringLiteral("Button"));
    auto* lines = In<QListWidget>("lstButtons");
    auto* function = In<QComboBox>("cbFunction");
    ASSERT_EQ(lines->count(), 4);
    // Rows count from 0 and buttons from 1, so row 1 is Button 2, whose stored function 8 is shown
    // as Switch Folder.
    EXPECT_EQ(lines->item(1)->text(), QStringLiteral("Button 2 : -Switch Folder-"));
    EXPECT_EQ(lines->item(2)->text(), QStringLiteral("Button 3 : -None-"));
    EXPECT_EQ(function->count(), 12);
    lines->setCurrentRow(1);
    EXPECT_EQ(function->currentText(), QStringLiteral("Switch Folder"));
    lines->setCurrentRow(2);
    function->setCurrentIndex(9);
    Q_EMIT function->activated(9);
    EXPECT_EQ(lines->item(2)->text(), QStringLiteral("Button 3 : -Quick Reply-"));
    // The index in the function box is the number stored: entry 9, Quick Reply, is written as 9
    // while the sheet is still open.
    EXPECT_EQ(Settings().GetButton3(), 9);
    Tick("chkActivateMapping");
    EXPECT_EQ(Settings().GetIsAktifButMapper(), 1);
    // Turns the text of a line back into its function number: the name between the dashes, Sync
    // Send+Receive, gives 3, and a line without that form gives -1.
    EXPECT_EQ(CDlgButtonMapper::FunctionOfLine(QStringLiteral("no dash here")), -1);
    EXPECT_EQ(CDlgButtonMapper::FunctionOfLine(QStringLiteral("Button 1 : -Sync Send+Receive-")),
              3);
}

// The font chosen on the Font page reaches the main screen's labels and the windows that follow
// it; the Connection box takes it for its caption only.
TEST_F(SettingsSheet, TheListFontReachesTheWindowsThatFollowIt) {
    Settings().SetFontSize(13);
    Start();
    for (const char* name : {"m_lblNew", "m_cbDisplaySms", "m_btnViewLog", "m_lblTulisanLog"}) {
        QWidget* w = View()->findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(w, nullptr) << name;
        EXPECT_EQ(w->font().pointSize(), 13) << name;
    }
    Open();
    ShowPage(QStringLiteral("General"));
    EXPECT_EQ(In<QCheckBox>("chkShowSplash")->font().pointSize(), 13);
    ShowPage(QStringLiteral("Settings"));
    EXPECT_EQ(In<QComboBox>("m_cbPort")->parentWidget()->font().pointSize(), 13);
    // A Qt child widget inherits its parent's font unless it has one of its own. The box carries
    // size 13 for its caption, so these two checks show that the controls inside it keep a font of
    // their own.
    EXPECT_NE(In<QComboBox>("m_cbPort")->font().pointSize(), 13);
    EXPECT_NE(In<QPushButton>("btnReadSmsc")->font().pointSize(), 13);

    CDlgExport exporter(Session(), Frame());
    CDlgImport importer(Session(), Frame());
    CDlgSound sound(profile.Paths(), Session().Notifier(), Frame());
    // The dialogs are built but never shown, so the font has to be in place after construction.
    // The first button found stands for the rest of each dialog.
    for (QDialog* d : std::initializer_list<QDialog*>{&exporter, &importer, &sound}) {
        const QList<QPushButton*> buttons = d->findChildren<QPushButton*>();
        ASSERT_FALSE(buttons.isEmpty()) << d->objectName().toStdString();
        EXPECT_EQ(buttons.first()->font().pointSize(), 13) << d->objectName().toStdString();
    }
}

} // namespace
