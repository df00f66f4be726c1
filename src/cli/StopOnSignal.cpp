// SPDX-License-Identifier: GPL-3.0-or-later
#include "StopOnSignal.h"

#include "services/OperationControl.h"

#include <atomic>

namespace {

// Cancels the running operation on SIGINT or SIGTERM through a global pointer, because a handler
// is passed only the signal's number; it has room for one StopOnSignal at a time.
std::atomic<OperationControl*> g_running{nullptr};

extern "C" void CancelRunning(int) {
    if (OperationControl* control = g_running.load()) {
        control->Cancel();
    }
}

} // namespace

StopOnSignal::StopOnSignal(OperationControl& control) {
    // Set before the handlers go in, so an early signal finds it.
    g_running.store(&control);
    struct sigaction action {};
    action.sa_handler = CancelRunning;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &m_int);
    sigaction(SIGTERM, &action, &m_term);
}

StopOnSignal::~StopOnSignal() {
    sigaction(SIGINT, &m_int, nullptr);
    sigaction(SIGTERM, &m_term, nullptr);
    g_running.store(nullptr);
}
