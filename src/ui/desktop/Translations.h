// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>

// The window's language: Qt's own texts (its standard buttons, the edit menus) and the
// program's, for one locale, installed on the application while this object lives. Only the
// desktop program makes one; the command line stays English.
class Translations {
public:
    explicit Translations(const QLocale& locale = QLocale::system());
    ~Translations();
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

    // Whether the program's own translation for the locale was found.
    bool HasProgramTexts() const { return m_programLoaded; }
    // Whether Qt's translation (qtbase_LANG.qm) for the locale was found.
    bool HasQtTexts() const { return m_qtLoaded; }

    // Where Qt's translations are installed (Debian: qt6-translations-l10n).
    static QString QtFolder();
    // Where the program's compiled translations are (inside the program).
    static QString ProgramFolder();

private:
    QTranslator m_program;
    QTranslator m_qt;
    bool m_programLoaded = false;
    bool m_qtLoaded = false;
};
