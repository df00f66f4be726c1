#pragma once

#include "services/DataPaths.h"

#include <QColor>

// The background colour chosen on the Theme page, for the main screen and the windows that
// are painted on it.
namespace ThemeColour {
// "Automatic" gives the desktop's own window colour.
QColor Background(const DataPaths& paths);
} // namespace ThemeColour
