// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "phone/PhoneEngine.h"

#include <QString>

#include <functional>

// The engine with its state file: input goes to the engine, changes go to the file at
// once (so a test or a crash never loses a sent message), refusals go to the log.
class PhoneSession {
public:
    using LogFn = std::function<void(const QString&)>;

    PhoneSession(PhoneEngine engine, QString statePath, LogFn log = LogFn());

    EngineOutput Input(const QByteArray& bytes);
    // A message from the network (PhoneEngine::Receive), and the phone's clock tick.
    EngineOutput Receive(const QByteArray& pdu);
    EngineOutput Tick();
    EngineOutput Continue() { return m_engine.Continue(); }
    void NewConnection() { m_engine.ResetLine(); }
    const PhoneEngine& Engine() const { return m_engine; }

private:
    // Logs the refusals and writes the state file when it changed.
    void Keep(const EngineOutput& out);

    PhoneEngine m_engine;
    QString m_statePath;
    LogFn m_log;
};
