/*
 * Draws small icons in code and joins several sizes of each into one QIcon, so that Qt can pick
 * the pixmap nearest to the size it needs. Themed hands its drawn badges to Qt as the fallback for
 * a theme lookup, while AppIcon uses its own drawing without asking the theme. Nothing is kept
 * between calls, and since QPixmap is used, a QGuiApplication must exist first.
 */
#include "main/IconFactory.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace IconFactory {

namespace {

// All measures scale with size: at 16 the margin is 0.96 and a single character gets a 9 pixel
// font (16 * 0.58, cut to an integer), while a longer glyph gets 6 so that it fits the width.
QPixmap Badge(int size, const QString& glyph, const QColor& colour) {
    QPixmap pix(size, size);
    // A new QPixmap has undefined contents, so the corners outside the rounded square must be
    // cleared first.
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal m = size * 0.06;
    QRectF r(m, m, size - 2 * m, size - 2 * m);
    p.setPen(QPen(colour.darker(140), size / 16.0));
    p.setBrush(colour);
    p.drawRoundedRect(r, size * 0.22, size * 0.22);
    QFont f;
    f.setBold(true);
    f.setPixelSize(glyph.size() > 1 ? size * 0.42 : size * 0.58);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, glyph);
    return pix;
}

} // namespace

QIcon Themed(const QString& name, const QString& glyph, const QColor& colour) {
    QIcon own;
    for (int size : {16, 24, 32, 48}) {
        own.addPixmap(Badge(size, glyph, colour));
    }
    // The badges are drawn on each call, even when the theme has the icon and they go unused.
    return QIcon::fromTheme(name, own);
}

QIcon AppIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128}) {
        QPixmap pix(size, size);
        pix.fill(Qt::transparent);
        QPainter p(&pix);
        p.setRenderHint(QPainter::Antialiasing);
        // The body is 0.72 of the size high and centred: at 64, h is 46.08 and top is 8.96.
        const qreal w = size, h = size * 0.72, top = (size - h) / 2;
        QRectF body(size * 0.04, top, w * 0.92, h);
        p.setPen(QPen(QColor(0x1f, 0x4e, 0x8c), size / 20.0));
        p.setBrush(QColor(0x3d, 0x8b, 0xd8));
        p.drawRoundedRect(body, size * 0.08, size * 0.08);
        QPainterPath flap;
        flap.moveTo(body.topLeft());
        flap.lineTo(body.center().x(), body.top() + h * 0.55);
        flap.lineTo(body.topRight());
        // Without this the body's blue brush would also fill the flap, since drawPath fills open
        // paths too.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, size / 14.0));
        p.drawPath(flap);
        icon.addPixmap(pix);
    }
    return icon;
}

} // namespace IconFactory
