// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ConnectionFactory.h"

#include <QStringList>

class CMarvosa_smsDoc;
class CNotify;
class OperationControl;

// The retrieval run when the program is started with the command line "WakeUp": ten seconds
// of "preparing connection" for the phone to come within reach, then one "Receive".
class WakeUpRetrieval {
public:
    // The whole command line (the arguments, without the program's name) is "WakeUp" in any
    // case.
    static bool IsWakeUpCommandLine(const QStringList& arguments);

    WakeUpRetrieval(const DataPaths& paths, UserInterface& ui, Clock& clock);

    // The connection of the retrieval (the profile's receive set-up). Unset: a plain link on
    // the Connection setting.
    void SetConnectionFactory(ConnectionFactory connect) { m_connect = std::move(connect); }
    // The display; may be null.
    void SetNotify(CNotify* notify) { m_notify = notify; }
    // Cancel and progress: the steps tell it ("preparing connection", n of 10), a cancel ends
    // the wait within a wait slice of the port, and the retrieval's link gets it. May be null.
    void SetControl(OperationControl* control) { m_control = control; }

    // Shows the ten progress steps, then retrieves into store. newCount as ReadMessages.
    // Cancelled during the steps: "Cancelled" on the status line, nothing retrieved, 0.
    bool Run(CMarvosa_smsDoc& store, int* newCount = nullptr);

private:
    // One second of a step, in slices so that a cancel is seen soon; false when cancelled.
    bool WaitStep();

    DataPaths m_paths;
    UserInterface& m_ui;
    Clock& m_clock;
    ConnectionFactory m_connect;
    CNotify* m_notify = nullptr;
    OperationControl* m_control = nullptr;
};
