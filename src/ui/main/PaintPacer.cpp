// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/PaintPacer.h"

#include <QWidget>

PaintPacer::PaintPacer(int intervalMs, QObject* parent)
    : QObject(parent), m_intervalMs(intervalMs) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &PaintPacer::Release);
}

void PaintPacer::Change(QWidget* widget, const std::function<void()>& change) {
    // Held already, hidden, or held by someone else: nothing to pace.
    if (m_held.contains(widget) || !widget->isVisible() || !widget->updatesEnabled()) {
        change();
        return;
    }
    const qint64 since = m_sincePaint.isValid() ? m_sincePaint.elapsed() : m_intervalMs;
    if (since >= m_intervalMs && !m_timer.isActive()) {
        m_sincePaint.restart();
        change(); // painted as usual
        return;
    }
    // Also drops the repaints a progress bar makes of itself at every step, and the updates a
    // selectable label's text asks for a turn later.
    widget->setUpdatesEnabled(false);
    m_held.append(widget);
    change();
    if (!m_timer.isActive()) {
        m_timer.start(int(qBound<qint64>(0, m_intervalMs - since, qint64(m_intervalMs))));
    }
}

void PaintPacer::Release() {
    m_sincePaint.restart();
    const QList<QPointer<QWidget>> held = std::move(m_held);
    m_held.clear();
    for (const QPointer<QWidget>& widget : held) {
        if (widget) {
            widget->setUpdatesEnabled(true); // and paints it
        }
    }
}
