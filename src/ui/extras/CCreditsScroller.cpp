// SPDX-License-Identifier: GPL-3.0-or-later
#include "extras/CCreditsScroller.h"

#include <QPainter>
#include <QShowEvent>
#include <QStringList>
#include <QTimerEvent>

namespace {
// Draws the credits once into a picture and then moves that picture up over a white area, one
// pixel a tick. m_y, the picture's top, is the only state of the animation: the timer lowers it
// and painting reads it. The timer runs only while the widget is shown.
const QColor kHeading(0x10, 0x8c, 0xe7); // stored as 0xE78C10: blue, green, red
// A short text still gets a picture this high: 10 lines of 16 pixels need 160 but get 340, so
// white follows the text before it starts again.
const int kMinPictureHeight = 340;
} // namespace

CCreditsScroller::CCreditsScroller(const QString& credits, QWidget* parent)
    : QWidget(parent), m_credits(credits) {
    setObjectName(QStringLiteral("m_scroller"));
    setAccessibleName(tr("Credits"));
    setAccessibleDescription(QString(credits).remove(QLatin1Char('\t')).remove(QLatin1Char('\r')));
    setMinimumSize(sizeHint());
    // Qt no longer clears the background, so paintEvent must fill the whole area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    Render();
}

// Uses the font as it is at construction; a later change of font does not redraw the picture. Text
// wider than kPictureWidth is cut off.
void CCreditsScroller::Render() {
    const QStringList lines = m_credits.split(QLatin1Char('\n'));
    const QFontMetrics metrics(font());
    const int lineHeight = metrics.height();
    m_picture = QImage(kPictureWidth, qMax(kMinPictureHeight, lineHeight * int(lines.size())),
                       QImage::Format_RGB32);
    m_picture.fill(Qt::white);
    QPainter p(&m_picture);
    p.setFont(font());
    int top = 0;
    for (QString line : lines) {
        QColor colour = Qt::black;
        if (line.startsWith(QLatin1Char('\t'))) {
            colour = kHeading;
            line.remove(0, 1);
        } else if (line.startsWith(QLatin1Char('\r'))) {
            line.remove(0, 1);
        }
        p.setPen(colour);
        p.drawText(QRect(0, top, kPictureWidth, lineHeight), Qt::AlignLeft | Qt::TextSingleLine,
                   line);
        top += lineHeight;
    }
    ++m_renders;
}

void CCreditsScroller::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Only the first showing puts the picture below the area; after being hidden it goes on from
    // where it stopped.
    if (!m_started) {
        m_started = true;
        m_y = height();
    }
    m_timer.start(kTickMs, this);
}

void CCreditsScroller::hideEvent(QHideEvent* e) {
    m_timer.stop();
    QWidget::hideEvent(e);
}

void CCreditsScroller::timerEvent(QTimerEvent* e) {
    if (e->timerId() == m_timer.timerId())
        Tick();
    else
        QWidget::timerEvent(e);
}

void CCreditsScroller::Tick() {
    --m_y;
    // At minus the picture's height the last row has just left the top; the next tick starts again
    // at the bottom edge. A picture of 340 restarts when m_y reaches -341.
    if (m_y < -m_picture.height())
        m_y = height();
    update();
}

void CCreditsScroller::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // The text rises out of the bottom line: nothing of it shows below.
    const int visible = height() - m_y;
    // In an area 240 high with m_y at 200, the picture's top 40 rows show; with m_y at 240 there
    // is nothing to draw yet.
    if (visible <= 0)
        return;
    p.drawImage(QPoint(kLeft, m_y), m_picture, QRect(0, 0, m_picture.width(), visible));
}
