// SPDX-License-Identifier: GPL-3.0-or-later
#include "phone/AnswerPump.h"

AnswerPump::AnswerPump(PhoneSession& session, SendFn send, FlushedFn flushed)
    : m_session(session), m_send(std::move(send)), m_flushed(std::move(flushed)) {
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Next(); });
}

void AnswerPump::Start() {
    if (m_active)
        return;
    m_active = true;
    m_waitingForLine = !m_flushed();
    if (!m_waitingForLine)
        Schedule();
}

void AnswerPump::Stop() {
    m_active = false;
    m_waitingForLine = false;
    m_timer.stop();
}

void AnswerPump::Drained() {
    // Reports that arrive while the timer runs are ignored, so they cannot restart the delay.
    if (!m_active || !m_waitingForLine)
        return;
    m_waitingForLine = false;
    Schedule();
}

void AnswerPump::Schedule() {
    m_timer.start(m_session.Engine().ContinueDelayMs());
}

void AnswerPump::Next() {
    if (!m_active)
        return;
    const EngineOutput out = m_session.Continue();
    m_active = out.more;
    if (out.bytes.isEmpty()) {
        if (m_active)
            Schedule();
        return;
    }
    // Sending may report the line drained at once; that schedules the next piece.
    m_waitingForLine = m_active;
    m_send(out.bytes);
}
