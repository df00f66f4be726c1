// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "phone/PhoneSession.h"

#include <QTimer>

#include <functional>

// Sends the pieces of an answer that runs away (PhoneEngine::Continue), one piece each
// time the line has taken the last one and the engine's pause has passed. A reader that
// stops reading therefore stops the pump too: nothing piles up and nothing spins.
class AnswerPump {
public:
    using SendFn = std::function<void(const QByteArray&)>;
    using FlushedFn = std::function<bool()>;

    AnswerPump(PhoneSession& session, SendFn send, FlushedFn flushed);

    // The engine said there is more to come.
    void Start();
    // The line closed: the answer ends here.
    void Stop();
    // The line took everything that was queued.
    void Drained();
    bool Active() const { return m_active; }

private:
    void Next();
    void Schedule();

    PhoneSession& m_session;
    SendFn m_send;
    FlushedFn m_flushed;
    QTimer m_timer;
    bool m_active = false;
    bool m_waitingForLine = false;
};
