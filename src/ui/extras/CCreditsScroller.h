// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QBasicTimer>
#include <QImage>
#include <QWidget>

// The credits, rising out of the area's bottom line and scrolling up one pixel every 60 ms;
// once the whole text has passed the top it starts again from the bottom. The text is drawn
// into a picture once; a tick only moves it.
//
// Lines are separated by "\n"; a line starting with a TAB is a heading (blue), one starting with
// CR is plain (the CR dropped), like any other line.
class CCreditsScroller : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTickMs = 60;
    static constexpr int kPictureWidth = 220;
    static constexpr int kLeft = 20;

    explicit CCreditsScroller(const QString& credits, QWidget* parent = nullptr);

    // Where the picture's top is, in the area's pixels.
    int Position() const { return m_y; }
    const QImage& Picture() const { return m_picture; }
    int Renders() const { return m_renders; }
    bool Running() const { return m_timer.isActive(); }
    // One step of the animation (the timer calls it).
    void Tick();
    QSize sizeHint() const override { return {kPictureWidth + 2 * kLeft, 240}; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void Render();

    QString m_credits;
    QImage m_picture;
    int m_y = 0;
    int m_renders = 0;
    bool m_started = false;
    QBasicTimer m_timer;
};
