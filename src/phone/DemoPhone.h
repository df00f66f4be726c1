// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "phone/FaultPlan.h"

#include <QString>

#include <memory>

class QThread;
class QObject;
class DemoPhoneWorker;

// The virtual phone inside the program, for the "demo:" device. It runs on a thread of
// its own; every Connect() gives a new line to it (one end of a socketpair) that the
// caller reads and writes like a serial port and closes when done. A new connection
// replaces the previous one, as a second cable would. Writes to the returned descriptor
// should use send(..., MSG_NOSIGNAL): the phone closes its end on a hang-up.
class DemoPhone {
public:
    ~DemoPhone();
    DemoPhone(const DemoPhone&) = delete;
    DemoPhone& operator=(const DemoPhone&) = delete;

    // Starts a phone on the state file, writing the demo state first when the file is
    // missing. Null with a reason when the file cannot be read or written.
    static std::shared_ptr<DemoPhone> Start(const QString& statePath, QString* error,
                                            FaultPlan faults = FaultPlan());

    // The one phone of this process for a state file, started on first use.
    static std::shared_ptr<DemoPhone> Shared(const QString& statePath, QString* error);

    // A non-blocking descriptor connected to the phone (the caller owns it), or -1 with a
    // reason.
    int Connect(QString* error);

    QString StatePath() const { return m_statePath; }

private:
    DemoPhone() = default;

    QString m_statePath;
    QThread* m_thread = nullptr;
    QObject* m_context = nullptr;
    std::unique_ptr<DemoPhoneWorker> m_worker;
};
