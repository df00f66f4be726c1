// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clock.h"

#include <QElapsedTimer>
#include <QThread>

QDateTime SystemClock::Now() const {
    return QDateTime::currentDateTime();
}

qint64 SystemClock::MonotonicMs() const {
    // Counts from the first call and is shared by all SystemClock objects.
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

void SystemClock::SleepMs(int ms) {
    // A negative value cast to unsigned long would become an enormous wait.
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}
