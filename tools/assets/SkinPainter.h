// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>

// Draws a dialer skin with its keys where the dialer's tap areas are.
struct SkinLook {
    QColor background, backgroundAlt; // the two colours of the checked background
    QColor display, displayEdge;      // the number's window
    QColor key, keyEdge, keyText;
    QColor dial, clear, actionText;
    QColor icon; // the small buttons of the top row
};

QImage PaintSkin(const SkinLook& look);
