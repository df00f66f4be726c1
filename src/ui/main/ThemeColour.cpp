// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/ThemeColour.h"

#include "settings/CSetting.h"

#include <QApplication>
#include <cmath>

namespace {

constexpr int kAutomatic = int(0xFF000000);
const QColor kButtonFace(0xF4, 0xF0, 0xEF);

double Channel(int value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& c) {
    return 0.2126 * Channel(c.red()) + 0.7152 * Channel(c.green()) + 0.0722 * Channel(c.blue());
}

QColor Between(const QColor& a, const QColor& b) {
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

// A background role and the text role drawn on it; greyed text sits half way between.
void SetPair(QPalette& p, QPalette::ColorRole back, QPalette::ColorRole text, const QColor& c) {
    const QColor on = ThemeColour::TextOn(c);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, back, c);
        p.setColor(g, text, g == QPalette::Disabled ? Between(on, c) : on);
    }
}

// A palette that sets nothing yet: whatever is not set follows the desktop's.
QPalette Unset() {
    QPalette p = QApplication::palette();
    p.setResolveMask(0);
    return p;
}

} // namespace

namespace ThemeColour {

std::optional<QColor> Chosen(const DataPaths& paths) {
    const int ref = CSetting(paths).GetBgColor();
    if (ref == kAutomatic) {
        return std::nullopt;
    }
    // A colour reference is 0x00BBGGRR.
    return QColor(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF);
}

QColor Background(const DataPaths& paths) {
    return Chosen(paths).value_or(QApplication::palette().window().color());
}

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor TextOn(const QColor& background) {
    return ContrastRatio(background, Qt::black) >= ContrastRatio(background, Qt::white)
               ? QColor(Qt::black)
               : QColor(Qt::white);
}

QPalette ForView(const DataPaths& paths) {
    QPalette p = Unset();
    const std::optional<QColor> theme = Chosen(paths);
    if (!theme) {
        return p;
    }
    SetPair(p, QPalette::Window, QPalette::WindowText, *theme);
    // An unchecked tab shows the view's colour behind its text: the face and the text must
    // both suit the same text colour.
    const bool light = TextOn(*theme) == QColor(Qt::black);
    SetPair(p, QPalette::Button, QPalette::ButtonText, light ? kButtonFace : *theme);
    return p;
}

QPalette ForDialog(const DataPaths& paths) {
    QPalette p = Unset();
    if (const std::optional<QColor> theme = Chosen(paths)) {
        SetPair(p, QPalette::Window, QPalette::WindowText, *theme);
        SetPair(p, QPalette::Button, QPalette::ButtonText, *theme);
    }
    return p;
}

QPalette ForBox(const DataPaths& paths, const QColor& box) {
    QPalette p = Unset();
    if (Chosen(paths)) {
        SetPair(p, QPalette::Base, QPalette::Text, box);
        SetPair(p, QPalette::AlternateBase, QPalette::Text, box);
    }
    return p;
}

} // namespace ThemeColour
