// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <csignal>

class OperationControl;

// While it lives, Ctrl-C (or a TERM from a service manager or cron's timeout) asks the running
// phone operation to stop at its next wait, so that it files and saves what it has done; a
// second one ends the program at once.
class StopOnSignal {
public:
    explicit StopOnSignal(OperationControl& control);
    ~StopOnSignal();
    StopOnSignal(const StopOnSignal&) = delete;
    StopOnSignal& operator=(const StopOnSignal&) = delete;

private:
    struct sigaction m_int {};
    struct sigaction m_term {};
};
