// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

// The splash: a frameless window showing one picture for a while. At most one at a time.
class CSplashWnd : public QWidget {
    Q_OBJECT
public:
    // Shows the splash for ms over parent; does nothing while one is up.
    static void ShowSplashScreen(int ms, QWidget* parent);
    static CSplashWnd* Current() { return s_current; }
    ~CSplashWnd() override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    CSplashWnd(int ms, QWidget* parent);
    static QPixmap Picture();

    QPixmap m_picture;
    static QPointer<CSplashWnd> s_current;
};
