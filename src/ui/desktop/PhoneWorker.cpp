// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/PhoneWorker.h"

#include "desktop/WorkerMailbox.h"

#include <QEventLoop>
#include <QPointer>

// Runs one operation at a time on a thread of its own and brings its progress and result back to
// the interface thread. Start() sends the work to m_runner, which lives on m_thread, and both
// progress and result return through the mailbox when one is set, else as queued calls. m_busy and
// m_name change only on the interface thread, so they need no lock; the OperationControl is what
// both threads share. m_runner has no parent because Qt cannot move an object that has one, so the
// thread's finished signal deletes it.
PhoneWorker::PhoneWorker(QObject* parent) : QObject(parent) {
    m_thread.setObjectName(QStringLiteral("phone worker"));
    m_runner = new QObject;
    m_runner->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_runner, &QObject::deleteLater);
    m_thread.start();
}

PhoneWorker::~PhoneWorker() {
    // The running work posts its result to this object, so it must end before the thread is told
    // to quit.
    StopAndWait();
    m_thread.quit();
    m_thread.wait();
}

bool PhoneWorker::Start(const QString& name, Work work, QObject* context, Done done) {
    if (m_busy) {
        return false;
    }
    m_busy = true;
    m_name = name;
    // The callback copies the progress, since the queued call runs after the callback has
    // returned.
    m_control = std::make_shared<OperationControl>([this](const OperationProgress& p) {
        auto show = [this, p] { Q_EMIT progressChanged(p.step, p.done, p.total); };
        if (m_mailbox) {
            m_mailbox->PostLatest(WorkerMailbox::ProgressSlot, this, std::move(show));
        } else {
            QMetaObject::invokeMethod(this, std::move(show), Qt::QueuedConnection);
        }
    });
    Q_EMIT busyChanged(true);
    QPointer<QObject> guard(context);
    // The work holds its own reference to the control, so its lifetime does not hang on m_control.
    std::shared_ptr<OperationControl> control = m_control;
    QMetaObject::invokeMethod(
        m_runner,
        [this, control, work = std::move(work), guard, done = std::move(done)] {
            const bool ok = work(*control);
            ToWindow([this, ok, guard, done] {
                // The state is cleared before busyChanged and done run, so either may start the
                // next operation.
                m_busy = false;
                m_name.clear();
                Q_EMIT busyChanged(false);
                if (guard && done) {
                    done(ok);
                }
            });
        },
        Qt::QueuedConnection);
    return true;
}

void PhoneWorker::ToWindow(std::function<void()> call) {
    if (m_mailbox) {
        m_mailbox->Post(this, std::move(call));
    } else {
        QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
    }
}

// m_control outlives its operation: until the next Start() replaces it, StopRequested() still
// answers for the last one, so done can tell a stop from a failure.
void PhoneWorker::RequestStop() {
    if (m_control) {
        m_control->Cancel();
    }
}

bool PhoneWorker::StopRequested() const {
    return m_control && m_control->Cancelled();
}

void PhoneWorker::StopAndWait() {
    if (!m_busy) {
        return;
    }
    RequestStop();
    // The operation may still ask a question or post a box: keep events flowing until it ends.
    QEventLoop loop;
    connect(this, &PhoneWorker::busyChanged, &loop, [&loop](bool busy) {
        if (!busy) {
            loop.quit();
        }
    });
    // Checked again because a quit() that comes before exec() has no effect, and the loop would
    // then wait for a signal already sent.
    if (m_busy) {
        loop.exec();
    }
}
