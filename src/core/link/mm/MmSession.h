// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/mm/MmClient.h"
#include "link/mm/MmModem.h"

#include <QString>

class UserInterface;

// The modem an "mm:" device names, made ready for one operation: found among ModemManager's
// modems, its SIM unlocked, enabled when it was disabled (said on the status line). Blocking:
// on the worker only.
class MmSession {
public:
    enum class Need { Messaging, Anything };

    explicit MmSession(UserInterface& ui);

    // device: "mm:" or "mm:ID". False with Failure() saying why.
    bool Open(const QString& device, Need need = Need::Messaging);

    const MmModem& Modem() const { return m_modem; }
    MmClient& Client() { return m_client; }
    QString Failure() const { return m_failure; }
    // "the modem Nokia 6310i (350000000000001)": how failures name it.
    QString What() const;
    // Says why a call failed, naming the modem; kept as Failure().
    QString Fail(const MmError& error);
    // Only finds the modem (Open without unlocking or enabling it).
    bool Find(const QString& device, Need need);

private:
    bool Prepare();

    UserInterface& m_ui;
    MmClient m_client;
    MmModem m_modem;
    QString m_failure;
};
