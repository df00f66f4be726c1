// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/SingleInstance.h"

#include "link/operations/WakeUpRetrieval.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

namespace {
// Passes a later start's command line to the program already running, over a local socket. The
// caller tries HandOver() first and calls Listen() only when that returns false, since Listen()
// may remove the socket path. A message is WAKEUP, ACTIVATE or TEXT followed by the text; it
// carries no length, so the sender's disconnect marks its end. OnConnection() gathers the bytes
// and turns them into one of the three signals.
constexpr int kConnectMs = 1000;
constexpr int kMaxMessage = 64 * 1024;
} // namespace

SingleInstance::SingleInstance(const QString& socketPath, QObject* parent)
    : QObject(parent), m_path(socketPath) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::HandOver(const QStringList& arguments) {
    QLocalSocket socket;
    socket.connectToServer(m_path);
    if (!socket.waitForConnected(kConnectMs)) {
        return false;
    }
    QByteArray message;
    // Tested first, as a wake-up command line would otherwise go out as text.
    if (WakeUpRetrieval::IsWakeUpCommandLine(arguments)) {
        message = "WAKEUP";
    } else if (!arguments.isEmpty()) {
        // The arguments "a" and "b c" become "TEXT a b c", so the borders between them are not
        // kept. The limit applies to the UTF-8 bytes after the prefix.
        message = "TEXT " + arguments.join(QLatin1Char(' ')).toUtf8().left(kMaxMessage);
    } else {
        message = "ACTIVATE";
    }
    socket.write(message);
    socket.waitForBytesWritten(kConnectMs);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::Listen() {
    m_server = new QLocalServer(this);
    // Has to be set before listen(), which creates the socket with these permissions.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_path)) {
        // A socket left by a program that crashed: nobody answered HandOver, so take it.
        QLocalServer::removeServer(m_path);
        if (!m_server->listen(m_path)) {
            return false;
        }
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::OnConnection);
    return true;
}

void SingleInstance::OnConnection() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // deleteLater waits for the event loop, so handle, connected to the same signal below, can
        // still read the socket.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Shared because each connection below holds its own copy of handle, and both must add to
        // the same bytes.
        auto buffer = std::make_shared<QByteArray>();
        auto handle = [this, socket, buffer] {
            // The 8 spare bytes leave room for the prefix: the longest text gives 65536 + 5 =
            // 65541 bytes, within the 65544 taken here.
            buffer->append(socket->readAll().left(kMaxMessage + 8));
            if (socket->state() == QLocalSocket::ConnectedState && buffer->size() <= kMaxMessage) {
                return; // more may come
            }
            const QByteArray message = *buffer;
            // Emptied so that the call on disconnect does not repeat a message already handled; an
            // empty buffer matches none of the words.
            buffer->clear();
            if (message == "WAKEUP") {
                Q_EMIT wakeUpRequested();
            } else if (message.startsWith("TEXT ")) {
                Q_EMIT textHanded(QString::fromUtf8(message.mid(5)));
            } else if (message == "ACTIVATE") {
                Q_EMIT activateRequested();
            }
        };
        connect(socket, &QLocalSocket::readyRead, this, handle);
        connect(socket, &QLocalSocket::disconnected, this, handle);
    }
}
