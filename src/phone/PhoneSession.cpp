// SPDX-License-Identifier: GPL-3.0-or-later
#include "phone/PhoneSession.h"

#include "phone/StateFile.h"

PhoneSession::PhoneSession(PhoneEngine engine, QString statePath, LogFn log)
    : m_engine(std::move(engine)), m_statePath(std::move(statePath)), m_log(std::move(log)) {}

EngineOutput PhoneSession::Input(const QByteArray& bytes) {
    EngineOutput out = m_engine.Feed(bytes);
    Keep(out);
    return out;
}

EngineOutput PhoneSession::Receive(const QByteArray& pdu) {
    EngineOutput out = m_engine.Receive(pdu);
    Keep(out);
    return out;
}

EngineOutput PhoneSession::Tick() {
    EngineOutput out = m_engine.Tick();
    Keep(out);
    return out;
}

void PhoneSession::Keep(const EngineOutput& out) {
    if (m_log) {
        for (const QString& d : out.diagnostics)
            m_log(d);
    }
    QString error;
    if (out.stateChanged && !m_statePath.isEmpty() &&
        !StateFile::Save(m_statePath, m_engine.State(), &error) && m_log)
        m_log(error);
}
