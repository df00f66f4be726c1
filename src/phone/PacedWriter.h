// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "phone/LineThrottle.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>

// Queues what the phone sends and hands it to the line as fast as the line (and the slow
// line fault) allows.
class PacedWriter {
public:
    // write returns the bytes it took, 0 when the line would block (call Pump() again
    // once it is writable), -1 when the line is gone.
    using WriteFn = std::function<qint64(const char*, qint64)>;

    PacedWriter(int bytesPerSecond, WriteFn write, std::function<void()> onDrained,
                std::function<void()> onError);

    void Send(const QByteArray& bytes);
    void Pump();
    bool Empty() const { return m_queue.isEmpty(); }
    void Clear() { m_queue.clear(); }

private:
    LineThrottle m_throttle;
    WriteFn m_write;
    std::function<void()> m_onDrained;
    std::function<void()> m_onError;
    QByteArray m_queue;
    QElapsedTimer m_clock;
    QTimer m_timer;
};
