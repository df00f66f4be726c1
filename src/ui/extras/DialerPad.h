// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "extras/DialerRules.h"

#include <QImage>
#include <QWidget>

// The dialer's face: the skin picture at its natural size with the number drawn on it. Its
// coordinates are the picture's pixels (Qt scales both the picture and the taps at a high
// device-pixel ratio), and a tap counts when the button is released. It takes the keyboard's
// focus: a key does what its button on the picture does (DialerRules::HitForKey).
class DialerPad : public QWidget {
    Q_OBJECT
public:
    explicit DialerPad(QWidget* parent = nullptr);

    // A null picture paints nothing but the number (the dialer still works).
    void SetSkin(const QImage& skin, bool whiteText);
    void SetNumber(const QString& number);
    const QImage& Skin() const { return m_skin; }
    bool WhiteText() const { return m_whiteText; }
    QSize sizeHint() const override;

Q_SIGNALS:
    void tapped(const QPoint& at);
    void keyHit(const DialerRules::Hit& hit);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QImage m_skin;
    bool m_whiteText = false;
    QString m_number;
};
