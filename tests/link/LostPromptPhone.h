// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PtyPair.h"

#include <QByteArray>
#include <QByteArrayList>
#include <atomic>
#include <mutex>
#include <thread>

// A handset whose first send prompt is lost on the line: it goes into text entry for AT+CMGS
// all the same, and takes everything that follows (commands too) as the PDU until Ctrl-Z, or
// until ESC ends the entry with OK. Later prompts arrive as CR LF "> ". Answers AT and
// AT+CMGF with OK; a Ctrl-Z answers +CMGS: n and OK and keeps what was entered.
class LostPromptPhone {
public:
    LostPromptPhone() {
        m_thread = std::thread([this] { Run(); });
    }
    ~LostPromptPhone() {
        m_stop = true;
        m_thread.join();
    }
    QString Device() const { return m_pty.SlavePath(); }
    QByteArrayList Entered() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_entered;
    }

private:
    void Run() {
        QByteArray line;
        QByteArray text;
        bool entering = false;
        int prompts = 0;
        while (!m_stop) {
            for (const char c : m_pty.Received(50)) {
                if (entering) {
                    if (c == 0x1B) {
                        entering = false;
                        m_pty.Send("\r\nOK\r\n");
                    } else if (c == 0x1A) {
                        entering = false;
                        std::lock_guard<std::mutex> lock(m_lock);
                        m_entered.append(text);
                        m_pty.Send("\r\n+CMGS: " + QByteArray::number(m_entered.size()) +
                                   "\r\n\r\nOK\r\n");
                    } else {
                        text.append(c);
                    }
                    continue;
                }
                if (c != '\r') {
                    line.append(c);
                    continue;
                }
                if (line.startsWith("AT+CMGS=")) {
                    entering = true;
                    text.clear();
                    if (prompts++ > 0) {
                        m_pty.Send("\r\n> ");
                    }
                } else if (line == "AT" || line.startsWith("AT+CMGF")) {
                    m_pty.Send("\r\nOK\r\n");
                } else {
                    m_pty.Send("\r\nERROR\r\n");
                }
                line.clear();
            }
        }
    }

    PtyPair m_pty;
    std::atomic<bool> m_stop{false};
    std::mutex m_lock;
    QByteArrayList m_entered;
    std::thread m_thread;
};
