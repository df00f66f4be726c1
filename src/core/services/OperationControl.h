// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <atomic>
#include <functional>
#include <mutex>

// How far a long operation has come: the step it is at, and done of total where the total is
// known (total -1: not known; done counts what was finished of the step).
struct OperationProgress {
    QString step;
    int done = 0;
    int total = -1;
};

// The hand a front end keeps on one operation that runs on a worker thread: Cancel() from any
// thread asks it to stop, and the progress sink hears every step. The phone link checks
// Cancelled() at every wait slice and ends its wait as a link failure ("cancelled"), so that
// the operation unwinds through the paths that already keep unsaved messages on the phone.
//
// The sink is called on the thread that runs the operation; a GUI forwards it to the
// interface thread itself (a queued call), since the operation must not wait for the window.
class OperationControl {
public:
    using ProgressSink = std::function<void(const OperationProgress&)>;

    OperationControl() = default;
    explicit OperationControl(ProgressSink sink) : m_sink(std::move(sink)) {}
    OperationControl(const OperationControl&) = delete;
    OperationControl& operator=(const OperationControl&) = delete;

    // Safe from any thread; a cancelled control stays cancelled.
    void Cancel() { m_cancelled.store(true, std::memory_order_relaxed); }
    bool Cancelled() const { return m_cancelled.load(std::memory_order_relaxed); }

    void SetProgressSink(ProgressSink sink);
    // Tells the sink, when there is one.
    void Progress(const QString& step, int done = 0, int total = -1);

private:
    std::atomic<bool> m_cancelled{false};
    std::mutex m_sinkLock;
    ProgressSink m_sink;
};
