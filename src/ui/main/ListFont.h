// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/DataPaths.h"

#include <QFont>

// The font the user chose on the Font page: the SMS list's, and that of the main screen's
// labels and of the settings, sound and transfer windows, which follow it.
namespace ListFont {
QFont FromSettings(const DataPaths& paths);
} // namespace ListFont
