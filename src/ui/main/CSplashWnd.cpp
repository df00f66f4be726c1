// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/CSplashWnd.h"

#include "main/IconFactory.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

// A QPointer turns null by itself when the window is deleted, so no code here has to reset it.
QPointer<CSplashWnd> CSplashWnd::s_current;

void CSplashWnd::ShowSplashScreen(int ms, QWidget* parent) {
    if (s_current) {
        return;
    }
    s_current = new CSplashWnd(ms, parent);
    s_current->show();
}

CSplashWnd::CSplashWnd(int ms, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), m_picture(Picture()) {
    setObjectName(QStringLiteral("CSplashWnd"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The picture's size is in device pixels, the window's in logical ones: at a ratio of 2, 294 x
    // 300 becomes 147 x 150.
    setFixedSize(m_picture.size() / m_picture.devicePixelRatio());
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        move(screen->availableGeometry().center() - rect().center());
    }
    // Tying the timer to this window drops the call if the window is destroyed earlier. Delete on
    // close is deferred to the event loop, so the parent can still be reached after close().
    QTimer::singleShot(ms, this, [this] {
        close();
        if (parentWidget()) {
            parentWidget()->update();
        }
    });
}

CSplashWnd::~CSplashWnd() = default;

QPixmap CSplashWnd::Picture() {
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pix(QSize(147, 150) * dpr);
    pix.setDevicePixelRatio(dpr);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 0, 150);
    bg.setColorAt(0, QColor(0x3d, 0x8b, 0xd8));
    bg.setColorAt(1, QColor(0x1f, 0x4e, 0x8c));
    p.fillRect(QRect(0, 0, 147, 150), bg);
    IconFactory::AppIcon().paint(&p, QRect(41, 22, 64, 64));
    p.setPen(Qt::white);
    QFont f;
    f.setBold(true);
    f.setPixelSize(17);
    p.setFont(f);
    p.drawText(QRect(0, 92, 147, 24), Qt::AlignCenter, tr("Marvosa SMS"));
    f.setBold(false);
    f.setPixelSize(11);
    p.setFont(f);
    p.drawText(QRect(0, 116, 147, 18), Qt::AlignCenter, tr("SMS on the big screen"));
    return pix;
}

void CSplashWnd::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, m_picture);
}
