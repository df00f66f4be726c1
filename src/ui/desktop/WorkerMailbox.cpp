// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/WorkerMailbox.h"

#include <algorithm>

WorkerMailbox::WorkerMailbox(int intervalMs, QObject* parent) : QObject(parent) {
    m_hold.setSingleShot(true);
    m_hold.setInterval(intervalMs);
    connect(&m_hold, &QTimer::timeout, this, &WorkerMailbox::HoldOver);
}

// Its own queued call keeps its place among the other calls the thread queues (a label's text,
// a sound), before and after it.
void WorkerMailbox::Post(QObject* context, std::function<void()> call) {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_given += 1;
    const quint64 order = ++m_lastOrder;
    Item item;
    item.order = order;
    item.context = context;
    item.call = std::move(call);
    m_items.push_back(std::move(item));
    QMetaObject::invokeMethod(
        this,
        [this, order] {
            ++m_wakeUps;
            Deliver(order);
        },
        Qt::QueuedConnection);
}

void WorkerMailbox::PostLatest(int slot, QObject* context, std::function<void()> call) {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_given += 1;
    if (Item* item = Pending(slot)) {
        item->context = context;
        item->call = std::move(call);
        return;
    }
    Item item;
    item.slot = slot;
    item.context = context;
    item.call = std::move(call);
    m_items.push_back(std::move(item));
    WakeLocked();
}

bool WorkerMailbox::Serves() const {
    return m_served && QThread::currentThread() == m_served;
}

int WorkerMailbox::Given() const {
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_given;
}

WorkerMailbox::Item* WorkerMailbox::Pending(int slot) {
    for (auto it = m_items.rbegin(); it != m_items.rend() && it->slot >= 0; ++it) {
        if (it->slot == slot) {
            return &*it;
        }
    }
    return nullptr;
}

void WorkerMailbox::WakeLocked() {
    if (m_wakeComing) {
        return;
    }
    m_wakeComing = true;
    QMetaObject::invokeMethod(this, &WorkerMailbox::Woken, Qt::QueuedConnection);
}

// One item at a time: a call may open a modal box, whose event loop delivers what follows.
void WorkerMailbox::Deliver(quint64 last) {
    for (;;) {
        Item item;
        {
            const std::lock_guard<std::mutex> hold(m_lock);
            // What follows the call numbered last waits: a call queued after it may come first.
            if (m_items.empty() || m_items.front().order > last ||
                (last != 0 && m_delivered >= last)) {
                return;
            }
            item = std::move(m_items.front());
            m_items.pop_front();
            m_delivered = std::max(m_delivered, item.order);
        }
        if (item.context) {
            item.call();
        }
    }
}

void WorkerMailbox::Woken() {
    ++m_wakeUps;
    // What comes during the interval waits for its end.
    m_hold.start();
    Deliver(0);
}

void WorkerMailbox::HoldOver() {
    ++m_wakeUps;
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        if (m_items.empty()) {
            m_wakeComing = false;
            return;
        }
    }
    m_hold.start();
    Deliver(0);
}
