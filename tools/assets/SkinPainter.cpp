// SPDX-License-Identifier: GPL-3.0-or-later
#include "SkinPainter.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const QSize kSize(240, 268);
const int kColumns[] = {4, 60, 116};
const int kRows[] = {109, 145, 183, 220};
const char* const kKeys[4][3] = {
    {"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}, {"*", "0", "#"}};

QFont Font(int pixels, bool bold = true) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

void Button(QPainter& p, const QRect& r, const QColor& fill, const QColor& edge) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, fill.lighter(125));
    g.setColorAt(1, fill.darker(115));
    p.setPen(QPen(edge, 1.5));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(r).adjusted(0.75, 0.75, -0.75, -0.75), 6, 6);
}

// The five small buttons of the top row and the backspace, each inside its tap area.
void Icons(QPainter& p, const SkinLook& look) {
    p.setPen(QPen(look.icon, 1.6));
    p.setBrush(Qt::NoBrush);
    // copy: two sheets (x 15-33, y 10-30)
    p.drawRect(QRectF(16, 12, 10, 13));
    p.drawRect(QRectF(21, 16, 10, 13));
    // paste: a clipboard (x 42-61)
    p.drawRect(QRectF(44, 13, 15, 16));
    p.drawRect(QRectF(48, 10.5, 7, 4));
    // edit: a pencil (x 69-88)
    QPainterPath pencil;
    pencil.moveTo(71, 28);
    pencil.lineTo(73, 22);
    pencil.lineTo(84, 11);
    pencil.lineTo(87, 14);
    pencil.lineTo(76, 25);
    pencil.closeSubpath();
    p.drawPath(pencil);
    // contacts: a person (x 102-121)
    p.drawEllipse(QRectF(107.5, 11, 8, 8));
    p.drawArc(QRectF(103, 20, 17, 14), 0, 180 * 16);
    // outgoing: an arrow up and right (x 196-215, y 6-26)
    p.drawLine(QPointF(199, 24), QPointF(212, 10));
    p.drawLine(QPointF(204, 9), QPointF(212, 9));
    p.drawLine(QPointF(213, 9), QPointF(213, 17));
    // backspace (x 199-239, y 36-63)
    QPainterPath back;
    back.moveTo(202, 49.5);
    back.lineTo(211, 40);
    back.lineTo(235, 40);
    back.lineTo(235, 59);
    back.lineTo(211, 59);
    back.closeSubpath();
    p.drawPath(back);
    p.drawLine(QPointF(217, 44), QPointF(228, 55));
    p.drawLine(QPointF(228, 44), QPointF(217, 55));
}

} // namespace

QImage PaintSkin(const SkinLook& look) {
    QImage image(kSize, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A checked background, 20-pixel squares.
    for (int y = 0; y < kSize.height(); y += 20) {
        for (int x = 0; x < kSize.width(); x += 20) {
            p.fillRect(QRect(x, y, 20, 20),
                       ((x + y) / 20) % 2 ? look.backgroundAlt : look.background);
        }
    }
    // The number's window, holding the backspace at its right.
    p.setPen(QPen(look.displayEdge, 2));
    p.setBrush(look.display);
    p.drawRoundedRect(QRectF(3, 34, 234, 72), 8, 8);
    Icons(p, look);

    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            const QRect cell(kColumns[c], kRows[r], 51, 30);
            Button(p, cell, look.key, look.keyEdge);
            p.setPen(look.keyText);
            p.setFont(Font(18));
            p.drawText(cell, Qt::AlignCenter, QString::fromLatin1(kKeys[r][c]));
        }
    }
    const QRect dial(171, 108, 66, 31), clear(171, 145, 66, 31);
    Button(p, dial, look.dial, look.keyEdge);
    Button(p, clear, look.clear, look.keyEdge);
    p.setPen(look.actionText);
    p.setFont(Font(15));
    p.drawText(dial, Qt::AlignCenter, QStringLiteral("Dial"));
    p.drawText(clear, Qt::AlignCenter, QStringLiteral("Clear"));
    // The name of the program under the keys on the right.
    p.setPen(look.icon);
    p.setFont(Font(11, false));
    p.drawText(QRect(170, 190, 70, 60), Qt::AlignCenter | Qt::TextWordWrap,
               QStringLiteral("Marvosa\nSMS"));
    return image;
}
