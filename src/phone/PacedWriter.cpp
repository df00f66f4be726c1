// SPDX-License-Identifier: GPL-3.0-or-later
#include "phone/PacedWriter.h"

#include <algorithm>

PacedWriter::PacedWriter(int bytesPerSecond, WriteFn write, std::function<void()> onDrained,
                         std::function<void()> onError)
    : m_throttle(bytesPerSecond), m_write(std::move(write)), m_onDrained(std::move(onDrained)),
      m_onError(std::move(onError)) {
    m_clock.start();
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Pump(); });
}

void PacedWriter::Send(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return;
    m_queue += bytes;
    // A running timer means the throttle is waiting, and the new bytes go out in order when it
    // fires.
    if (!m_timer.isActive())
        Pump();
}

void PacedWriter::Pump() {
    while (!m_queue.isEmpty()) {
        const int allowed = m_throttle.Allowance(m_clock.elapsed());
        if (allowed <= 0) {
            m_timer.start(m_throttle.WaitMs());
            return;
        }
        const qint64 n = std::min<qint64>(allowed, m_queue.size());
        const qint64 written = m_write(m_queue.constData(), n);
        if (written < 0) {
            m_queue.clear();
            m_onError();
            return;
        }
        if (written == 0)
            return;
        // Only bytes the line really took are charged and removed, so a partial write goes on from
        // the right place.
        m_throttle.Spent(static_cast<int>(written));
        m_queue.remove(0, static_cast<int>(written));
    }
    m_onDrained();
}
