/*
 * Turns the stored background setting into a QColor, taking the application palette's window
 * colour when the setting holds the automatic marker.
 */
#include "main/ThemeColour.h"

#include "settings/CSetting.h"

#include <QApplication>
#include <QPalette>

namespace {
constexpr int kAutomatic = int(0xFF000000);
} // namespace

QColor ThemeColour::Background(const DataPaths& paths) {
    const int ref = CSetting(paths).GetBgColor();
    if (ref == kAutomatic) {
        return QApplication::palette().window().color();
    }
    // A colour reference is 0x00BBGGRR.
    return QColor(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF);
}
