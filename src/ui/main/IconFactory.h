#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

// Icons from the desktop's theme, with small drawn ones of our own where the theme has none
// (the offscreen platform, bare window managers).
namespace IconFactory {
// name: an icon-theme name; glyph: one or two characters drawn on a round badge of colour.
QIcon Themed(const QString& name, const QString& glyph, const QColor& colour);
// The program's own icon (an envelope), used for the window and the tray.
QIcon AppIcon();
} // namespace IconFactory
