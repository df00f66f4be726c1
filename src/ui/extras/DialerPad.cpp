// SPDX-License-Identifier: GPL-3.0-or-later
#include "extras/DialerPad.h"

#include "extras/DialerRules.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
// Without a picture the pad keeps the size the tap areas need.
const QSize kBareSize(240, 268);
} // namespace

// Paints the skin with the number over it and turns mouse and key input into signals. It neither
// changes the number nor acts on a tap: the owner reacts to tapped and keyHit and hands the new
// number back through SetNumber, which repaints.
DialerPad::DialerPad(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("dialerPad"));
    setAccessibleName(tr("Dialer keypad"));
    setFixedSize(kBareSize);
    setFocusPolicy(Qt::StrongFocus);
}

void DialerPad::SetSkin(const QImage& skin, bool whiteText) {
    m_skin = skin;
    m_whiteText = whiteText;
    // The widget takes the picture's exact size, so a mouse position is also a picture pixel and
    // needs no conversion.
    setFixedSize(m_skin.isNull() ? kBareSize : m_skin.size());
    update();
}

void DialerPad::SetNumber(const QString& number) {
    m_number = number;
    // The number is only painted, so screen readers get it from here.
    setAccessibleDescription(number);
    update();
}

QSize DialerPad::sizeHint() const {
    return m_skin.isNull() ? kBareSize : m_skin.size();
}

void DialerPad::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!m_skin.isNull())
        p.drawImage(QPoint(0, 0), m_skin);
    if (m_number.isEmpty())
        return;
    const bool large = DialerRules::UsesLargeFont(m_number.size());
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    // Size and place both follow the length: 13 characters are drawn 30 pixels high from y = 68,
    // 14 characters 15 pixels high from y = 72.
    font.setPixelSize(large ? DialerRules::kLargeFontPixels : DialerRules::kSmallFontPixels);
    p.setFont(font);
    p.setPen(m_whiteText ? Qt::white : Qt::black);
    p.drawText(DialerRules::NumberRect(m_number.size()),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_number);
}

void DialerPad::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        Q_EMIT tapped(e->position().toPoint());
    QWidget::mouseReleaseEvent(e);
}

void DialerPad::keyPressEvent(QKeyEvent* e) {
    // Keys without a meaning on the pad go to the base class, which lets them travel on to the
    // dialog.
    const DialerRules::Hit hit = DialerRules::HitForKey(*e);
    if (hit.tap == DialerRules::Tap::None) {
        QWidget::keyPressEvent(e); // Escape and the rest are the dialog's
        return;
    }
    Q_EMIT keyHit(hit);
}
