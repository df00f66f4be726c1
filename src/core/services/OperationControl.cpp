// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/OperationControl.h"

void OperationControl::SetProgressSink(ProgressSink sink) {
    const std::lock_guard<std::mutex> hold(m_sinkLock);
    m_sink = std::move(sink);
}

void OperationControl::Progress(const QString& step, int done, int total) {
    ProgressSink sink;
    {
        const std::lock_guard<std::mutex> hold(m_sinkLock);
        sink = m_sink;
    }
    // Called outside the lock: a sink may well replace itself.
    if (sink) {
        sink(OperationProgress{step, done, total});
    }
}
