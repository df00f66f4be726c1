// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/Translations.h"
#include "UiFixture.h"
#include "compose/CDlgComposeSms.h"
#include "settings/CSettingsSheet.h"
#include "transfer/CDlgExport.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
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
    EXPECT_EQ(SettingsTabs(), (QStringList{"Settings", "Umum", "Fon", "Penjadwal", "Tema",
                                           "Kata Sandi", "Tombol"}));
    EXPECT_EQ(DialogTexts(), (QStringList{"Kirim", "Simpan ke Draf", "Ekspor", "Batal"}));
    // Qt's own buttons: Qt's file where Debian ships one, else the program's stand-ins.
    EXPECT_EQ(CancelOfQt(), "Batal");
}

// Without a translation (the C locale, or a language nobody translated) every text is the
// English source, word for word as the program has always shown it.
TEST_F(Language, CLocaleAndUntranslatedLanguagesShowTheEnglishSources) {
    Start();
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::Welsh, QLocale::UnitedKingdom)}) {
        const Translations none(locale);
        EXPECT_FALSE(none.HasProgramTexts()) << locale.name().toStdString();
        EXPECT_EQ(SettingsTabs(), (QStringList{"Settings", "General", "Font", "Scheduler", "Theme",
                                               "Password", "Button"}));
        EXPECT_EQ(DialogTexts(), (QStringList{"Send", "Save to Drafts", "Export", "Cancel"}));
        EXPECT_EQ(CancelOfQt(), "Cancel");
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
