// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ConnectionFactory.h"

#include <QString>
#include <functional>

class CMarvosa_smsDoc;
class Clock;
class OperationControl;
class SendRoutine;
class UserInterface;

// Sends every message of the Outbox through the send routine, which moves each one to Sent (or
// removes it); and "Send + Receive", the Outbox followed by one retrieval.
class OutboxSender {
public:
    struct Result {
        int tried = 0;
        int failed = 0;
        bool cancelled = false; // stopped before the Outbox was done
    };

    OutboxSender(CMarvosa_smsDoc& store, UserInterface& ui, Clock& clock, SendRoutine& routine);

    // Cancel and progress: each record is a step (done of total records); a cancel is seen
    // before the next record, and by the send routine before its next part.
    void SetControl(OperationControl* control);

    // Played before the run starts (the receive sound, as the phone is about to be used).
    void SetStartHook(std::function<void()> hook) { m_startHook = std::move(hook); }

    Result SendOutbox();
    // The Outbox, a pause of two seconds for the phone, then receive(). True when every Outbox
    // message went and the retrieval succeeded.
    bool SendAndReceive(const std::function<bool()>& receive);

    // "Receive" on a link of its own, as the main view runs it: the wait cursor around one
    // ReadMessages into store over a connection from connect (the profile's receive set-up).
    static std::function<bool()> PhoneReceive(CMarvosa_smsDoc& store, UserInterface& ui,
                                              ConnectionFactory connect);

private:
    CMarvosa_smsDoc& m_store;
    UserInterface& m_ui;
    Clock& m_clock;
    SendRoutine& m_routine;
    std::function<void()> m_startHook;
    OperationControl* m_control = nullptr;
};
