// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class QWidget;

// Paints widgets that change many times a second (the status line, the progress bar) at most
// once an interval: a change takes effect at once, so the widget holds its newest state, but a
// change soon after a paint holds the widget's paints back until the interval is over. The
// last change of a burst is always painted.
class PaintPacer : public QObject {
    Q_OBJECT
public:
    explicit PaintPacer(int intervalMs, QObject* parent = nullptr);

    // Runs change, which alters widget, and lets widget paint now or at the end of the interval.
    void Change(QWidget* widget, const std::function<void()>& change);

private:
    void Release();

    const int m_intervalMs;
    QTimer m_timer;
    QElapsedTimer m_sincePaint;
    QList<QPointer<QWidget>> m_held;
};
