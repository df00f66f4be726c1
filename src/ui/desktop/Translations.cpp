// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace {
// Qt's standard buttons and edit menus, for languages whose Qt translation Debian does not
// ship (Indonesian among them): our own file carries them, Qt's file wins where it exists.
[[maybe_unused]] const char* const kQtTexts[][2] = {
    QT_TRANSLATE_NOOP3("QPlatformTheme", "OK", ""),
    QT_TRANSLATE_NOOP3("QPlatformTheme", "Save", ""),
    QT_TRANSLATE_NOOP3("QPlatformTheme", "Save All", ""),
    QT_TRANSLATE_NOOP3("QPlatformTheme", "Open", ""),
    QT_TRANSLATE_NOOP3("QPlatformTheme", "&Yes", ""),
    QT_TRANSLATE_NOOP3("QPlatformTheme", "Yes to &All", ""),
    QT_TRANSLATE_NOOP3("QPlatformTheme", "&No", ""),
    QT_TRANSLATE_NOOP3("QPlatformTheme", "N&o to All", ""),
    QT_TRANSLATE_NOOP3("QPlatformTheme", "Abort", ""),
    QT_TRANSLATE_NOOP3("QPlatformTheme", "Retry", ""),
    QT_TRANSLATE_NOOP3("QPlatformTheme", "Ignore", ""),
    QT_TRANSLATE_NOOP3("QPlatformTheme", "Close", ""),
    QT_TRANSLATE_NOOP3("QPlatformTheme", "Cancel", ""),
    QT_TRANSLATE_NOOP3("QPlatformTheme", "Discard", ""),
    QT_TRANSLATE_NOOP3("QPlatformTheme", "Help", ""),
    QT_TRANSLATE_NOOP3("QPlatformTheme", "Apply", ""),
    QT_TRANSLATE_NOOP3("QPlatformTheme", "Reset", ""),
    QT_TRANSLATE_NOOP3("QPlatformTheme", "Restore Defaults", ""),
    QT_TRANSLATE_NOOP3("QGnomeTheme", "&OK", ""),
    QT_TRANSLATE_NOOP3("QGnomeTheme", "&Save", ""),
    QT_TRANSLATE_NOOP3("QGnomeTheme", "&Cancel", ""),
    QT_TRANSLATE_NOOP3("QGnomeTheme", "&Close", ""),
    QT_TRANSLATE_NOOP3("QGnomeTheme", "Close without Saving", ""),
    QT_TRANSLATE_NOOP3("QLineEdit", "&Undo", ""),
    QT_TRANSLATE_NOOP3("QLineEdit", "&Redo", ""),
    QT_TRANSLATE_NOOP3("QLineEdit", "Cu&t", ""),
    QT_TRANSLATE_NOOP3("QLineEdit", "&Copy", ""),
    QT_TRANSLATE_NOOP3("QLineEdit", "&Paste", ""),
    QT_TRANSLATE_NOOP3("QLineEdit", "Delete", ""),
    QT_TRANSLATE_NOOP3("QLineEdit", "Select All", ""),
    QT_TRANSLATE_NOOP3("QWidgetTextControl", "&Undo", ""),
    QT_TRANSLATE_NOOP3("QWidgetTextControl", "&Redo", ""),
    QT_TRANSLATE_NOOP3("QWidgetTextControl", "Cu&t", ""),
    QT_TRANSLATE_NOOP3("QWidgetTextControl", "&Copy", ""),
    QT_TRANSLATE_NOOP3("QWidgetTextControl", "&Paste", ""),
    QT_TRANSLATE_NOOP3("QWidgetTextControl", "Delete", ""),
    QT_TRANSLATE_NOOP3("QWidgetTextControl", "Select All", ""),
};
} // namespace

// Loads the program's catalogue and then Qt's for one locale, each with its own flag, so either
// can be found without the other. With this form of load Qt tries names from the more to the less
// specific, for example mrsms_de_DE.qm before mrsms_de.qm. The order of the two blocks decides who
// answers first and must stay as it is.
Translations::Translations(const QLocale& locale) {
    // The translator installed last is asked first: Qt's own file before our stand-ins.
    m_programLoaded =
        m_program.load(locale, QStringLiteral("mrsms"), QStringLiteral("_"), ProgramFolder());
    // A catalogue that was not found is not installed. Lookups then go on to the other translator,
    // and to the source text when neither knows it.
    if (m_programLoaded)
        QCoreApplication::installTranslator(&m_program);
    // Tried whatever became of the program's own file, so a locale may get translated buttons
    // while the program's texts stay in English.
    m_qtLoaded = m_qt.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), QtFolder());
    if (m_qtLoaded)
        QCoreApplication::installTranslator(&m_qt);
}

// Takes both translators off the application while they still exist, since the members are
// destroyed only after this body. No flag is checked: removeTranslator merely returns false for a
// translator that was not installed.
Translations::~Translations() {
    QCoreApplication::removeTranslator(&m_qt);
    QCoreApplication::removeTranslator(&m_program);
}

// Asks the Qt library in use at run time, so the folder follows the installation instead of being
// fixed in the program.
QString Translations::QtFolder() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

// The leading colon names Qt's resource system: load reads the catalogue from the program itself
// and needs no folder on disk.
QString Translations::ProgramFolder() {
    return QStringLiteral(":/i18n");
}
