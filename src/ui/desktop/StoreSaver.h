// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QThread>
#include <condition_variable>
#include <functional>
#include <mutex>

// Writes the store beside the window: one job at a time (a save, or taking in another
// program's changes) on a thread of its own, in the order they were started. While a job
// runs it alone touches the store; whoever needs the store meanwhile waits for it to end.
// A job asks nothing (a question would wait for an interface thread that waits for it).
class StoreSaver : public QObject {
    Q_OBJECT
public:
    using Job = std::function<bool()>;
    using Done = std::function<void(bool ok)>;

    explicit StoreSaver(QObject* parent = nullptr);
    // Waits for the job under way.
    ~StoreSaver() override;

    // Starts job unless one runs (then false and nothing starts). done runs on the interface
    // thread after it, as long as context lives.
    bool Start(Job job, QObject* context, Done done);
    // A job is under way (one that has returned counts no more, even before its done ran).
    bool IsBusy() const;
    // Returns once no job is under way; at once on the saver's own thread.
    void Wait();
    bool OnSaverThread() const { return QThread::currentThread() == &m_thread; }

private:
    QThread m_thread;
    QObject* m_runner = nullptr; // lives on m_thread
    mutable std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_busy = false;
};
