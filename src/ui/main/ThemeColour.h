// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/DataPaths.h"

#include <QColor>
#include <QPalette>
#include <optional>

// The colours of the main screen and of the windows painted like it, from one place. Where
// the theme colour paints a background, the text on it is black or white, whichever stands
// out more; under "Automatic" no colour is set and the desktop's palette holds everywhere.
// The palettes returned set only the roles they name, so that the rest follows the desktop.
namespace ThemeColour {

// bgColor, or nothing for "Automatic".
std::optional<QColor> Chosen(const DataPaths& paths);
// The theme colour, or the desktop's window colour under "Automatic".
QColor Background(const DataPaths& paths);

// The contrast ratio of two colours (1 to 21) from their relative luminance.
double ContrastRatio(const QColor& a, const QColor& b);
// Black or white, whichever contrasts more with the background.
QColor TextOn(const QColor& background);

// The main screen: its background and labels on the theme colour; tabs and buttons on a
// light face (0xEFF0F4) with dark text, or on the theme colour itself when that is dark.
QPalette ForView(const DataPaths& paths);
// A dialog painted on the theme colour, its buttons too.
QPalette ForDialog(const DataPaths& paths);
// A text box whose fixed colour is box under a theme colour (the list's 0xF8F8F8, the
// preview's white), with text that contrasts.
QPalette ForBox(const DataPaths& paths, const QColor& box);

} // namespace ThemeColour
