// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "phone/AnswerPump.h"
#include "phone/FdLine.h"
#include "phone/PhoneSession.h"

#include <QElapsedTimer>
#include <QString>
#include <QTimer>

#include <memory>

// The phone on a pseudo-terminal. The slave side is what a program opens as its serial
// port; a symlink at a chosen path points to it. The phone keeps the slave open itself,
// so a program may close and reopen the port as often as it likes; a hang-up closes the
// whole terminal and puts a fresh one behind the same symlink.
class PtyTransport {
public:
    PtyTransport(PhoneSession& session, int bytesPerSecond);
    ~PtyTransport();
    PtyTransport(const PtyTransport&) = delete;
    PtyTransport& operator=(const PtyTransport&) = delete;

    // linkPath may be empty: the device is then the slave's own name.
    bool Open(const QString& linkPath, QString* error);
    QString Device() const { return m_link.isEmpty() ? m_slavePath : m_link; }
    // What the phone says unasked (a new message's +CMTI).
    void Unsolicited(const QByteArray& bytes);

private:
    bool CreateTerminal(QString* error);
    bool PointLink(QString* error);
    void CloseTerminal();
    void Input(const QByteArray& bytes);
    void HangUpWhenRead();
    void Reopen();

    PhoneSession& m_session;
    int m_bytesPerSecond;
    QString m_link;
    QString m_slavePath;
    int m_slaveFd = -1;
    std::unique_ptr<FdLine> m_line;
    AnswerPump m_pump;
    QTimer m_hangUpTimer;
    QElapsedTimer m_hangUpClock;
};
