// SPDX-License-Identifier: GPL-3.0-or-later
#include "contacts/CAlphabetBar.h"

#include "contacts/ContactPickerRules.h"

#include <QMouseEvent>
#include <QPainter>

// Draws a strip of nine letter cells and turns a mouse release into a letter. Painting and hit
// testing both ask ContactPickerRules::LetterZone, so the cell drawn is the cell that answers at
// any width.
CAlphabetBar::CAlphabetBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("m_wndAlphabet"));
    setAccessibleName(tr("Letter bar"));
    setToolTip(tr("Tap a group again for its next letter"));
    setMinimumHeight(22);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize CAlphabetBar::sizeHint() const {
    return {360, 24};
}

void CAlphabetBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().button());
    p.setPen(palette().buttonText().color());
    int left = 0;
    for (int z = 0; z < 9; ++z) {
        int right = left;
        // The zone's right edge is found pixel by pixel, and the next cell starts there, so no gap
        // is left.
        while (right < width() && ContactPickerRules::LetterZone(right, width()) == z) {
            ++right;
        }
        QString text;
        for (int t = 0; t < 3; ++t) {
            text += ContactPickerRules::LetterOf(z, t);
        }
        const QRect cell(left, 0, right - left, height());
        p.drawText(cell, Qt::AlignCenter, text);
        if (z > 0) {
            p.drawLine(left, 3, left, height() - 4);
        }
        left = right;
    }
}

void CAlphabetBar::mouseReleaseEvent(QMouseEvent* event) {
    const int zone = ContactPickerRules::LetterZone(int(event->position().x()), width());
    // A negative zone must not reach m_taps as an index.
    if (zone < 0) {
        return;
    }
    // The count is read before it moves on: taps on one zone use 0, 1, 2, then 0 again.
    m_current = ContactPickerRules::LetterOf(zone, m_taps[size_t(zone)]);
    m_taps[size_t(zone)] = (m_taps[size_t(zone)] + 1) % 3;
    Q_EMIT letterChosen(m_current);
}
