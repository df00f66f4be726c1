// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/OperationControl.h"

#include <QObject>
#include <QString>
#include <QThread>
#include <functional>
#include <memory>

class WorkerMailbox;

// Runs phone work and long store work beside the window, one operation at a time, on one
// thread. The work gets the operation's control to hand to the core (Stop cancels it at the
// next wait; its progress reaches the window); the result comes back on the interface
// thread, and is dropped when the context object is gone.
class PhoneWorker : public QObject {
    Q_OBJECT
public:
    using Work = std::function<bool(OperationControl& control)>;
    using Done = std::function<void(bool ok)>;

    explicit PhoneWorker(QObject* parent = nullptr);
    ~PhoneWorker() override;

    // Progress and the end of an operation come through mailbox, in order with the texts and
    // records the work gives there; without one each arrives as a queued call of its own.
    void PaceThrough(WorkerMailbox* mailbox) { m_mailbox = mailbox; }

    // Starts work unless another operation runs (then false and nothing starts). done runs on
    // the interface thread when it ends, as long as context lives.
    bool Start(const QString& name, Work work, QObject* context, Done done);
    bool IsBusy() const { return m_busy; }
    const QThread* WorkThread() const { return &m_thread; }
    QString CurrentName() const { return m_name; }
    // Asks the running operation to end at its next wait.
    void RequestStop();
    bool StopRequested() const;
    // Asks it to stop and keeps the interface running until it has ended.
    void StopAndWait();

Q_SIGNALS:
    void busyChanged(bool busy);
    // The running operation's progress, on the interface thread.
    void progressChanged(const QString& step, int done, int total);

private:
    // Runs call on the interface thread after what the work gave before.
    void ToWindow(std::function<void()> call);

    WorkerMailbox* m_mailbox = nullptr;
    QThread m_thread;
    QObject* m_runner = nullptr; // lives on m_thread
    std::shared_ptr<OperationControl> m_control;
    bool m_busy = false;
    QString m_name;
};
