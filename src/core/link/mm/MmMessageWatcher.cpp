// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/mm/MmMessageWatcher.h"

#include "link/mm/MmSignalListener.h"

MmMessageWatcher::MmMessageWatcher(QObject* parent) : QObject(parent) {}

MmMessageWatcher::~MmMessageWatcher() {
    // Its thread ends first, so that no signal is being delivered while it goes.
    m_thread.quit();
    m_thread.wait();
    delete m_listener;
}

void MmMessageWatcher::Start() {
    if (m_listener) {
        return;
    }
    m_listener = new MmSignalListener();
    m_listener->moveToThread(&m_thread);
    connect(m_listener, &MmSignalListener::arrived, this, &MmMessageWatcher::arrived);
    connect(m_listener, &MmSignalListener::listening, this, &MmMessageWatcher::listening);
    m_thread.start();
    QMetaObject::invokeMethod(m_listener, &MmSignalListener::Begin, Qt::QueuedConnection);
}
