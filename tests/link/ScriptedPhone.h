// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PtyPair.h"

#include <QByteArray>
#include <atomic>
#include <functional>
#include <poll.h>
#include <thread>

// A phone that answers from a script, for replies the virtual phone is not made to give (a
// storage answer without its OK, a listing that stops part-way). Runs on its own thread on
// the master side of a pseudo-terminal; answer() gets each command without its CR.
class ScriptedPhone {
public:
    using Answer = std::function<QByteArray(const QByteArray& command)>;

    explicit ScriptedPhone(Answer answer) : m_answer(std::move(answer)) {
        m_thread = std::thread([this] { Run(); });
    }
    ~ScriptedPhone() {
        m_stop = true;
        m_thread.join();
    }
    QString Device() const { return m_pty.SlavePath(); }

private:
    void Run() {
        QByteArray line;
        while (!m_stop) {
            const QByteArray bytes = m_pty.Received(50);
            for (const char c : bytes) {
                if (c != '\r') {
                    line.append(c);
                    continue;
                }
                m_pty.Send(m_answer(line));
                line.clear();
            }
        }
    }

    PtyPair m_pty;
    Answer m_answer;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
