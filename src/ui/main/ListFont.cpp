// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/ListFont.h"

#include "settings/CSetting.h"

#include <QApplication>

QFont ListFont::FromSettings(const DataPaths& paths) {
    CSetting s(paths);
    QFont f = QApplication::font();
    const QString face = s.GetFontFace();
    // An empty face or a size of zero or less leaves that part of the application font as it is.
    if (!face.isEmpty()) {
        f.setFamily(face);
    }
    if (s.GetFontSize() > 0) {
        f.setPointSize(s.GetFontSize());
    }
    f.setStyleStrategy(s.GetIsClearType() ? QFont::PreferAntialias : QFont::NoAntialias);
    return f;
}
