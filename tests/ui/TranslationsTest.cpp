// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/Translations.h"
#include "UiFixture.h"
#include "app/StoreMenuCommands.h"
#include "compose/CDlgComposeSms.h"
#include "settings/CSettingsSheet.h"
#include "transfer/CDlgExport.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QXmlStreamReader>

namespace {

// Checks which language the program's texts and Qt's own buttons appear in, and that the shipped
// translation still matches the sources. A test holds a Translations object for one locale while
// it builds windows and dialogs, and compares their texts with literal lists. The main window is
// built by Start, so its test creates the object first; dialogs are built on demand and can come
// after Start. The last test needs no window: it reads the translation file into entries and lets
// lupdate compare a copy with the sources.
const QLocale kIndonesian(QLocale::Indonesian, QLocale::Indonesia);

// For "de" this is qtbase_de.qm in Qt's translation folder. Tests use it to skip, rather than
// fail, on a machine where that language is not installed.
QString QtFile(const QString& language) {
    return Translations::QtFolder() + QStringLiteral("/qtbase_%1.qm").arg(language);
}

// Builds a new button box on each call, because a standard button gets its text when it is
// created. A box kept from before a translation was loaded would not show that translation.
QString CancelOfQt() {
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    return box.button(QDialogButtonBox::Cancel)->text();
}

// Collects texts from the main window, the settings sheet and two dialogs in a fixed order, so
// that a test can compare a whole surface with one list. All of it goes through the running
// program, so Start must come first.
class Language : public UiTest {
protected:
    // The menu bar's menus, the folder tabs, two commands and the list's column titles.
    QStringList MainWindowTexts() const {
        // Four menus, four tabs and the text and tooltip of one command make ten entries, so the
        // column titles start at index 10. A test relies on that with mid(10); adding a text
        // before the columns moves it.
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
        // The port lister returns an empty list, so the sheet does not depend on the ports of the
        // machine running the test.
        CSettingsSheet sheet(Session(), SettingsEffects(), Frame(),
                             [] { return QList<PortChoices::Port>(); });
        QStringList titles;
        for (int i = 0; i < sheet.Tabs()->count(); ++i)
            titles << sheet.Tabs()->tabText(i);
        return titles;
    }
    // The texts a user reads first in the compose and export dialogs.
    QStringList DialogTexts() {
        // Neither dialog is shown; the texts are in place once the constructors have run. The null
        // pointer stands where a reply would pass its source message.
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
    // Stops here if the Indonesian texts did not load, because each comparison below would then
    // fail for that one reason.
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
    // The inbox message is marked read and the sent one is not, which is why the expected tabs are
    // "Kotak Masuk" without a number and "Terkirim (1)" with one.
    SeedStore({UiSms(Folder::Inbox(), "Ann", "masuk", "21", "10", 1),
               UiSms(Folder::Sent(), "", "terkirim", "21", "10", 0)});
    const Translations indonesian(kIndonesian);
    Start();
    EXPECT_EQ(MainWindowTexts(),
              (QStringList{"&Berkas", "&Pesan", "&Sinkronisasi", "&Alat", "Kotak Masuk",
                           "Kotak Keluar", "Terkirim (1)", "Draf", "Terima", "Terima (F5)", "Tgl",
                           "Jam", "Dari", "Pesan"}));
    QTest::mouseClick(Find<QToolButton>(QStringLiteral("m_chkSent")), Qt::LeftButton);
    EXPECT_EQ(View()->CurrentFolder(), Folder::Sent());
    ASSERT_EQ(View()->Model()->rowCount(), 1);
    EXPECT_EQ(Text(0), "terkirim");
    // Only the third title differs from the inbox list: "Dari" (from) becomes "Kepada" (to) in the
    // sent folder.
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
        // Ends this pass's program before the next Start makes another, and while its Translations
        // object still exists. The framework calls TearDown once more after the test, which does
        // nothing because app is already null.
        TearDown();
    }
}

// Qt's own translation is taken from where Qt keeps it, for the language of the desktop.
TEST_F(Language, QtsOwnTranslationIsLoadedWhereInstalled) {
    if (!QFileInfo::exists(QtFile(QStringLiteral("de"))))
        GTEST_SKIP() << QtFile(QStringLiteral("de")).toStdString()
                     << " is missing (Debian: qt6-translations-l10n)";
    // Qt has German texts and the program has none, so the two flags must differ: each catalogue
    // loads independently of the other.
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
    // Compares against the English word rather than a fixed Indonesian one, leaving the wording to
    // Qt's file.
    EXPECT_NE(CancelOfQt(), "Cancel");
}

// The core's questions reach the window translated, while the command line, which loads no
// translation, prints them in English even in an Indonesian session: scripts read it.
TEST_F(Language, CoreQuestionsAreTranslatedInTheWindowButTheCommandLineStaysEnglish) {
    const QString english = "All SMS in Inbox folder will be erased, do you want to continue ?";
    {
        const Translations indonesian(kIndonesian);
        // Two recorders keep the sources apart: window receives the menu command's question, quiet
        // whatever the document itself would show. Answering No means nothing is erased.
        RecordingUserInterface window;
        window.defaultAnswer = MsgAnswer::No;
        RecordingUserInterface quiet;
        CMarvosa_smsDoc doc(profile.Paths(), quiet);
        StoreMenuCommands(doc, window).DeleteFolder(Folder::Inbox());
        EXPECT_EQ(window.BoxTexts(),
                  QStringList{"Semua SMS di folder Kotak Masuk akan dihapus, lanjutkan ?"});
    }
    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LC_ALL overrides both LC_MESSAGES and LANG. If it were inherited, say as C, the command line
    // would run in an English session and its English output would prove nothing.
    env.remove(QStringLiteral("LC_ALL"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("id_ID.UTF-8"));
    env.insert(QStringLiteral("LC_MESSAGES"), QStringLiteral("id_ID.UTF-8"));
    env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("id"));
    cli.setProcessEnvironment(env);
    // The --no option answers the question, so the process does not wait for input. The question
    // is then looked for on standard error.
    cli.start(QStringLiteral(MRSMS_CLI_BIN),
              {QStringLiteral("--data-dir"), profile.Dir(), QStringLiteral("--no"),
               QStringLiteral("delete-folder"), QStringLiteral("Inbox")});
    ASSERT_TRUE(cli.waitForFinished(30000));
    const QString err = QString::fromUtf8(cli.readAllStandardError());
    EXPECT_TRUE(err.contains("Confirmation: " + english)) << err.toStdString();
    EXPECT_FALSE(err.contains("Semua")) << err.toStdString();
}

// One message element of a Qt .ts file. An empty state means a finished entry, since the type
// attribute is then absent.
struct Entry {
    QString context;
    QString source;
    QString state; // "", "unfinished", "vanished" or "obsolete"
    bool translated = false;
};

// Reads the file in one forward pass. A context's name comes before its messages, so it is
// remembered and copied into each; source and translation then fill in the newest entry. A message
// with source "Sent" and translation "Terkirim" ends as an entry with an empty state and
// translated set.
std::vector<Entry> ReadTs(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader xml(&file);
    std::vector<Entry> entries;
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            entries.push_back({context, {}, {}, false});
        } else if (xml.name() == QLatin1String("source") && !entries.empty()) {
            // A carriage return is a <byte> element inside the text.
            entries.back().source = xml.readElementText(QXmlStreamReader::SkipChildElements);
        } else if (xml.name() == QLatin1String("translation") && !entries.empty()) {
            // The attribute is read before the text, because readElementText moves the reader on
            // to the end tag, where the attributes are gone. Child elements are included since
            // plural forms are nested inside the translation.
            entries.back().state = xml.attributes().value(QLatin1String("type")).toString();
            entries.back().translated =
                !xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed().isEmpty();
        }
    }
    // atEnd() is also true after a parse error, so without this check a damaged file would pass as
    // a shorter list.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return entries;
}

// Every translated text of the shipped translation is still a text of the sources: an English
// text changed without `cmake --build build --target update_translations` would silently show
// English to an Indonesian user again. lupdate, run on a copy, marks such entries vanished.
TEST(TranslationFile, EveryTranslatedTextIsStillInTheSources) {
    const QString shipped = QStringLiteral(MRSMS_SOURCE_DIR "/translations/mrsms_id.ts");
    for (const Entry& e : ReadTs(shipped))
        EXPECT_TRUE(e.state.isEmpty() || e.state == QLatin1String("unfinished"))
            << "entry left " << e.state.toStdString() << ": " << e.source.toStdString();
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("mrsms_id.ts"));
    ASSERT_TRUE(QFile::copy(shipped, copy));
    QProcess lupdate;
    // lupdate rewrites the file it is given, which is why it works on the copy. The false result
    // of waitForFinished covers both a timeout and a program that could not be started.
    lupdate.start(QStringLiteral(MRSMS_LUPDATE_BIN),
                  {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                   QStringLiteral(MRSMS_SOURCE_DIR "/src/ui"),
                   QStringLiteral(MRSMS_SOURCE_DIR "/src/core"), QStringLiteral("-ts"), copy});
    ASSERT_TRUE(lupdate.waitForFinished(120000));
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();
    QStringList lost;
    for (const Entry& e : ReadTs(copy)) {
        // An entry that is gone from the sources but had no translation loses nothing for the
        // user, so it is not reported.
        if (e.translated &&
            (e.state == QLatin1String("vanished") || e.state == QLatin1String("obsolete")))
            lost << e.context + QStringLiteral(": ") + e.source;
    }
    EXPECT_TRUE(lost.isEmpty()) << "translated texts no longer in the sources (run the "
                                   "update_translations target and translate them anew):\n"
                                << lost.join(QLatin1Char('\n')).toStdString();
}

} // namespace
