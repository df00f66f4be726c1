// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/StoreSaver.h"

#include <QPointer>

// Runs one job at a time on its own thread and reports the result to the thread this object lives
// in. m_busy, guarded by m_mutex, is cleared on the saver thread as soon as the job returns, so
// Wait() can block the interface thread without needing its events. done follows as a queued call
// and may run after Wait() has returned or IsBusy() has turned false.
StoreSaver::StoreSaver(QObject* parent) : QObject(parent) {
    m_thread.setObjectName(QStringLiteral("store saver"));
    m_runner = new QObject;
    m_runner->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_runner, &QObject::deleteLater);
    m_thread.start();
}

StoreSaver::~StoreSaver() {
    Wait();
    m_thread.quit();
    // Needed even after Wait(): once m_busy is false, the saver thread still notifies m_ended and
    // posts to this object.
    m_thread.wait();
}

bool StoreSaver::Start(Job job, QObject* context, Done done) {
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        if (m_busy) {
            return false;
        }
        m_busy = true;
    }
    QPointer<QObject> guard(context);
    QMetaObject::invokeMethod(
        m_runner,
        [this, job = std::move(job), guard, done = std::move(done)] {
            const bool ok = job();
            {
                std::lock_guard<std::mutex> hold(m_mutex);
                m_busy = false;
            }
            m_ended.notify_all();
            QMetaObject::invokeMethod(
                this,
                [ok, guard, done] {
                    // Tested when the call arrives, so a context destroyed meanwhile drops the
                    // result.
                    if (guard && done) {
                        done(ok);
                    }
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    return true;
}

bool StoreSaver::IsBusy() const {
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_busy;
}

void StoreSaver::Wait() {
    // A job that waited here would wait for itself, as m_busy falls only after it returns.
    if (OnSaverThread()) {
        return;
    }
    std::unique_lock<std::mutex> hold(m_mutex);
    m_ended.wait(hold, [this] { return !m_busy; });
}
