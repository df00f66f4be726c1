// SPDX-License-Identifier: GPL-3.0-or-later
#include "phone/TcpTransport.h"

#include <QHostAddress>

// Serves one client at a time: socket input goes to the session, and its answers leave through a
// PacedWriter that is created anew for each client. Longer answers are continued by m_pump, which
// is told to go on once both writer and socket are empty. The pump is built before any writer
// exists, so its send callback has to test m_writer.
TcpTransport::TcpTransport(PhoneSession& session, int bytesPerSecond)
    : m_session(session), m_bytesPerSecond(bytesPerSecond), m_pump(
                                                                session,
                                                                [this](const QByteArray& b) {
                                                                    if (m_writer)
                                                                        m_writer->Send(b);
                                                                },
                                                                [this] { return Flushed(); }) {
    QObject::connect(&m_server, &QTcpServer::newConnection, [this] { Accept(); });
}

// The pump stops first because its callback uses the writer. abort() may emit disconnected at once
// and run Drop(), which does not touch the writer.
TcpTransport::~TcpTransport() {
    m_pump.Stop();
    m_writer.reset();
    if (m_client)
        m_client->abort();
}

bool TcpTransport::Listen(quint16 port, QString* error) {
    if (!m_server.listen(QHostAddress::LocalHost, port)) {
        *error = QStringLiteral("cannot listen on 127.0.0.1:%1: %2")
                     .arg(port)
                     .arg(m_server.errorString());
        return false;
    }
    return true;
}

// The port is read from the server, so after listening on port 0 this names the one the system
// picked.
QString TcpTransport::Device() const {
    return QStringLiteral("tcp:127.0.0.1:%1").arg(m_server.serverPort());
}

void TcpTransport::Accept() {
    // One newConnection signal can stand for several waiting sockets. Those that find a client
    // already connected are aborted.
    while (QTcpSocket* s = m_server.nextPendingConnection()) {
        if (m_client) {
            s->abort();
            s->deleteLater();
            continue;
        }
        m_client = s;
        m_session.NewConnection();
        // Cleared so that a hang-up meant for the previous client does not end this one.
        m_hangUpWhenDrained = false;
        m_writer = std::make_unique<PacedWriter>(
            m_bytesPerSecond,
            [this](const char* d, qint64 n) { return m_client ? m_client->write(d, n) : -1; },
            [this] {
                // A pending hang-up waits for this point, when the writer has passed on the last
                // bytes of the answer.
                if (m_hangUpWhenDrained)
                    Drop();
                else if (Flushed())
                    m_pump.Drained();
            },
            [this] { Drop(); });
        QObject::connect(s, &QTcpSocket::readyRead, s, [this] { Input(); });
        // The socket buffers without bound: a runaway answer waits until it is written.
        QObject::connect(s, &QTcpSocket::bytesWritten, s, [this] {
            if (Flushed())
                m_pump.Drained();
        });
        // Deleting a socket that is still closing would throw away its last bytes.
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        QObject::connect(s, &QTcpSocket::disconnected, s, [this, s] {
            // Drop() forgets a socket while it may still be closing, so its late signal must not
            // drop a newer client.
            if (m_client == s)
                Drop();
        });
    }
}

void TcpTransport::Input() {
    if (!m_client)
        return;
    const EngineOutput out = m_session.Input(m_client->readAll());
    // Set before Send(), so a drain reported during that call already sees the hang-up.
    m_hangUpWhenDrained = out.hangUp;
    m_writer->Send(out.bytes);
    if (out.more)
        m_pump.Start();
    // With nothing left to write there may be no drain to wait for. If the client was already
    // dropped, Drop() returns early.
    if (out.hangUp && m_writer->Empty())
        Drop();
}

// Discarded without a client, and during a hang-up, where new bytes would follow the final answer.
void TcpTransport::Unsolicited(const QByteArray& bytes) {
    if (m_client && m_writer && !m_hangUpWhenDrained && !bytes.isEmpty())
        m_writer->Send(bytes);
}

// m_client is cleared before disconnecting, so a disconnected signal emitted on the spot does not
// come back in here. disconnectFromHost() still sends what the socket has buffered.
void TcpTransport::Drop() {
    m_pump.Stop();
    QTcpSocket* s = m_client;
    m_client = nullptr;
    if (!s)
        return;
    s->disconnectFromHost();
    // A socket that is already unconnected emits no further signal to trigger its deletion, so it
    // is scheduled here.
    if (s->state() == QAbstractSocket::UnconnectedState)
        s->deleteLater();
}

// Bytes can wait in the paced writer or in the socket's own buffer, and both must be empty.
// Without a client there is nothing to wait for, so the answer is true.
bool TcpTransport::Flushed() const {
    return !m_client || !m_writer || (m_writer->Empty() && m_client->bytesToWrite() == 0);
}
