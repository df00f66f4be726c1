// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// Brings what work beside the window tells it to the interface thread, waking that thread at
// most once an interval for values that may wait: a retrieval tells hundreds of status texts,
// progress steps and stored records a second, and each wake-up costs the window more than
// showing the value. A slot keeps only its newest value (a status text, a progress step) or
// gathers them (records added); the newest always arrives. Calls in order (a message box, the
// end of an operation, a removal) are never merged or dropped: each arrives in its place among
// the thread's queued calls, after every value given before it. Values given between two calls
// in order may arrive together, in any order among themselves.
class WorkerMailbox : public QObject {
    Q_OBJECT
public:
    // The slots of the window's values.
    enum Slot : int { StatusSlot, ProgressSlot, RecordsAddedSlot };

    explicit WorkerMailbox(int intervalMs, QObject* parent = nullptr);

    // The thread whose calls come through here (the phone worker's); others post their own.
    void Serve(const QThread* thread) { m_served = thread; }
    bool Serves() const;

    // Any thread. call runs on the interface thread after everything given before, unless
    // context is gone by then.
    void Post(QObject* context, std::function<void()> call);
    // Any thread. Replaces the slot's value not yet delivered since the last call in order.
    void PostLatest(int slot, QObject* context, std::function<void()> call);
    // Any thread. Adds values to the slot's gathered ones; deliver gets them all at once.
    template <typename T>
    void PostGathered(int slot, QObject* context, std::vector<T> values,
                      std::function<void(const std::vector<T>&)> deliver);

    // Wake-ups of the interface thread so far, and values given (a test's and benchmark's seam).
    int WakeUps() const { return m_wakeUps; }
    int Given() const;
    int IntervalMs() const { return m_hold.interval(); }

private:
    struct Item {
        int slot = -1;     // -1: a call in order
        quint64 order = 0; // of a call in order
        QPointer<QObject> context;
        std::function<void()> call;
        std::shared_ptr<void> gathered;
    };
    // With the lock held: the slot's item since the last call in order, or null.
    Item* Pending(int slot);
    // With the lock held: asks for a wake-up unless one is coming.
    void WakeLocked();
    // Runs the items before the first call in order, or up to and with the call numbered last.
    void Deliver(quint64 last);
    void Woken();
    void HoldOver();

    const QThread* m_served = nullptr;
    mutable std::mutex m_lock;
    std::deque<Item> m_items;
    bool m_wakeComing = false; // a wake-up is posted or the interval after one runs
    quint64 m_lastOrder = 0;
    quint64 m_delivered = 0; // the last call in order delivered
    int m_given = 0;
    int m_wakeUps = 0;
    QTimer m_hold;
};

template <typename T>
void WorkerMailbox::PostGathered(int slot, QObject* context, std::vector<T> values,
                                 std::function<void(const std::vector<T>&)> deliver) {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_given += 1;
    if (Item* item = Pending(slot)) {
        auto& all = *std::static_pointer_cast<std::vector<T>>(item->gathered);
        all.insert(all.end(), std::make_move_iterator(values.begin()),
                   std::make_move_iterator(values.end()));
        return;
    }
    auto all = std::make_shared<std::vector<T>>(std::move(values));
    Item item;
    item.slot = slot;
    item.context = context;
    item.gathered = all;
    item.call = [all, deliver = std::move(deliver)] { deliver(*all); };
    m_items.push_back(std::move(item));
    WakeLocked();
}
