// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QPalette>
#include <QStyle>

// The desktop palettes the windows are tried under: the style's own light one, and a dark one
// as dark desktop themes set it (light text on dark windows, boxes and buttons).
namespace DesktopPalettes {

inline QPalette Light() {
    return QApplication::style()->standardPalette();
}

inline QPalette Dark() {
    QPalette p(QColor(0x35, 0x35, 0x35)); // the shades of a dark button face
    const QColor text(0xEE, 0xEE, 0xEE);
    const QColor greyed(0x80, 0x80, 0x80);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool off = g == QPalette::Disabled;
        p.setColor(g, QPalette::Window, QColor(0x35, 0x35, 0x35));
        p.setColor(g, QPalette::WindowText, off ? greyed : text);
        p.setColor(g, QPalette::Base, QColor(0x24, 0x24, 0x24));
        p.setColor(g, QPalette::AlternateBase, QColor(0x2D, 0x2D, 0x2D));
        p.setColor(g, QPalette::Text, off ? greyed : text);
        p.setColor(g, QPalette::PlaceholderText, greyed);
        p.setColor(g, QPalette::Button, QColor(0x3C, 0x3C, 0x3C));
        p.setColor(g, QPalette::ButtonText, off ? greyed : text);
        p.setColor(g, QPalette::ToolTipBase, QColor(0x24, 0x24, 0x24));
        p.setColor(g, QPalette::ToolTipText, text);
        p.setColor(g, QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
        p.setColor(g, QPalette::HighlightedText, Qt::white);
        p.setColor(g, QPalette::Link, QColor(0x6A, 0xB0, 0xF0));
        p.setColor(g, QPalette::BrightText, Qt::red);
    }
    return p;
}

} // namespace DesktopPalettes
