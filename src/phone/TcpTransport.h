// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "phone/AnswerPump.h"
#include "phone/PacedWriter.h"
#include "phone/PhoneSession.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

// The phone behind a serial-over-TCP bridge on 127.0.0.1: one client at a time (a
// second is turned away, as the line is busy); a hang-up drops the client only.
class TcpTransport {
public:
    TcpTransport(PhoneSession& session, int bytesPerSecond);
    ~TcpTransport();

    // Port 0 takes a free port.
    bool Listen(quint16 port, QString* error);
    QString Device() const;
    // What the phone says unasked (a new message's +CMTI); lost when no client is there.
    void Unsolicited(const QByteArray& bytes);

private:
    void Accept();
    void Input();
    void Drop();
    bool Flushed() const;

    PhoneSession& m_session;
    int m_bytesPerSecond;
    QTcpServer m_server;
    QPointer<QTcpSocket> m_client;
    std::unique_ptr<PacedWriter> m_writer;
    bool m_hangUpWhenDrained = false;
    AnswerPump m_pump;
};
