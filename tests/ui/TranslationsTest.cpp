// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/Translations.h"
#include "UiFixture.h"
#include "compose/CDlgComposeSms.h"
#include "settings/CSettingsSheet.h"
#include "transfer/CDlgExport.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

const QLocale kIndonesian(QLocale::Indonesian, QLocale::Indonesia);

QString QtFile(const QString& language) {
    return Translations::QtFolder() + QStringLiteral("/qtbase_%1.qm").arg(language);
}

QString CancelOfQt() {
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    return box.button(QDialogButtonBox::Cancel)->text();
}

class Language : public UiTest {
protected:
    // The menu bar's menus, the folder tabs, two commands and the list's column titles.
    QStringList MainWindowTexts() const {
        QStringList texts;
        for (QAction* menu : Frame()->menuBar()->actions())
            texts << menu->text();
        for (const char* tab : {"m_chkInbox", "m_chkOutbox", "m_chkSent", "m_chkDrafts"})
            texts << Find<QToolButton>(QString::fromLatin1(tab))->text();
        texts << Find<QAction>(QStringLiteral("actReceive"))->text()
              << Find<QAction>(QStringLiteral("actReceive"))->toolTip();
        for (int column = 0; column < List()->model()->columnCount(); ++column)
            texts << List()->model()->headerData(column, Qt::Horizontal).toString();
        return texts;
    }
    QStringList SettingsTabs() {
        CSettingsSheet sheet(Session(), SettingsEffects(), Frame(),
                             [] { return QList<PortChoices::Port>(); });
        QStringList titles;
        for (int i = 0; i < sheet.Tabs()->count(); ++i)
            titles << sheet.Tabs()->tabText(i);
        return titles;
    }
    // The texts a user reads first in the compose and export dialogs.
    QStringList DialogTexts() {
        CDlgComposeSms compose(Session(), QStringLiteral("New"), nullptr, false, false, false,
                               Frame());
        CDlgExport exporter(Session(), Frame());
        return {compose.findChild<QToolButton*>(QStringLiteral("m_btnSend"))->text(),
                compose.findChild<QToolButton*>(QStringLiteral("m_btnDrafts"))->toolTip(),
                exporter.windowTitle(),
                exporter.findChild<QPushButton*>(QStringLiteral("btnCancel"))->text()};
    }
};

TEST_F(Language, IndonesianDialogsTabsAndQtButtons) {
    Start();
    const Translations indonesian(kIndonesian);
    ASSERT_TRUE(indonesian.HasProgramTexts());
    EXPECT_EQ(SettingsTabs(), (QStringList{"Pengaturan", "Umum", "Fon", "Penjadwal", "Tema",
                                           "Kata Sandi", "Tombol"}));
    EXPECT_EQ(DialogTexts(), (QStringList{"Kirim", "Simpan ke Draf", "Ekspor", "Batal"}));
    // Qt's own buttons: Qt's file where Debian ships one, else the program's stand-ins.
    EXPECT_EQ(CancelOfQt(), "Batal");
}

// The folder tabs show Indonesian names, yet each still opens its own folder, whose name is the
// store's and is never translated.
TEST_F(Language, IndonesianMainWindowMenusTabsAndColumns) {
    SeedStore({UiSms(Folder::Inbox(), "Ann", "masuk", "21", "10", 1),
               UiSms(Folder::Sent(), "", "terkirim", "21", "10", 1)});
    const Translations indonesian(kIndonesian);
    Start();
    EXPECT_EQ(
        MainWindowTexts(),
        (QStringList{"&Berkas", "&Pesan", "&Sinkronisasi", "&Alat", "Kotak Masuk", "Kotak Keluar",
                     "Terkirim", "Draf", "Terima", "Terima (F5)", "Tgl", "Jam", "Dari", "Pesan"}));
    QTest::mouseClick(Find<QToolButton>(QStringLiteral("m_chkSent")), Qt::LeftButton);
    EXPECT_EQ(View()->CurrentFolder(), Folder::Sent());
    ASSERT_EQ(View()->Model()->rowCount(), 1);
    EXPECT_EQ(Text(0), "terkirim");
    EXPECT_EQ(MainWindowTexts().mid(10), (QStringList{"Tgl", "Jam", "Kepada", "Pesan"}));
}

// Without a translation (the C locale, or a language nobody translated) every text is the
// English source, word for word as the program has always shown it.
TEST_F(Language, CLocaleAndUntranslatedLanguagesShowTheEnglishSources) {
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::Welsh, QLocale::UnitedKingdom)}) {
        const Translations none(locale);
        EXPECT_FALSE(none.HasProgramTexts()) << locale.name().toStdString();
        Start();
        EXPECT_EQ(MainWindowTexts(), (QStringList{"&File", "&Message", "&Sync", "&Tools", "Inbox",
                                                  "Outbox", "Sent", "Drafts", "Receive",
                                                  "Receive (F5)", "Dt", "Hr", "From", "Message"}));
        EXPECT_EQ(SettingsTabs(), (QStringList{"Settings", "General", "Font", "Scheduler", "Theme",
                                               "Password", "Button"}));
        EXPECT_EQ(DialogTexts(), (QStringList{"Send", "Save to Drafts", "Export", "Cancel"}));
        EXPECT_EQ(CancelOfQt(), "Cancel");
        TearDown();
    }
}

// Qt's own translation is taken from where Qt keeps it, for the language of the desktop.
TEST_F(Language, QtsOwnTranslationIsLoadedWhereInstalled) {
    if (!QFileInfo::exists(QtFile(QStringLiteral("de"))))
        GTEST_SKIP() << QtFile(QStringLiteral("de")).toStdString()
                     << " is missing (Debian: qt6-translations-l10n)";
    const Translations german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_TRUE(german.HasQtTexts());
    EXPECT_FALSE(german.HasProgramTexts());
    EXPECT_EQ(CancelOfQt(), "Abbrechen");
}

TEST_F(Language, QtsIndonesianFileIsUsedWhenInstalled) {
    if (!QFileInfo::exists(QtFile(QStringLiteral("id"))))
        GTEST_SKIP() << QtFile(QStringLiteral("id")).toStdString()
                     << " is missing: this Qt ships no Indonesian; the program's stand-ins serve";
    const Translations indonesian(kIndonesian);
    EXPECT_TRUE(indonesian.HasQtTexts());
    EXPECT_FALSE(CancelOfQt().isEmpty());
    EXPECT_NE(CancelOfQt(), "Cancel");
}

} // namespace
