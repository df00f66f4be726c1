// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestNotificationServer.h"

// Answers notification calls over D-Bus and keeps them for a test to read. Once Register has put
// the object on the bus, Notify appends to calls or, with hang set, leaves its caller waiting, and
// CloseNotification logs the id and signals the closing. Keys steps by two through actions, where
// keys and labels alternate: {"a", "A", "b", "B"} gives {"a", "b"}.
QStringList TestNotificationServer::Call::Keys() const {
    QStringList keys;
    for (int i = 0; i < actions.size(); i += 2) {
        keys.append(actions.at(i));
    }
    return keys;
}

TestNotificationServer::TestNotificationServer(QStringList capabilities, QObject* parent)
    : QObject(parent), m_capabilities(std::move(capabilities)) {}

// The object is exported before the name is claimed, so a client that sees the name can call at
// once.
bool TestNotificationServer::Register(QDBusConnection bus) {
    return bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                              QDBusConnection::ExportAllSlots |
                                  QDBusConnection::ExportAllSignals) &&
           bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
}

QStringList TestNotificationServer::GetCapabilities() {
    return m_capabilities;
}

QString TestNotificationServer::GetServerInformation(QString& vendor, QString& version,
                                                     QString& specVersion) {
    vendor = QStringLiteral("Marvosa tests");
    version = QStringLiteral("1");
    specVersion = QStringLiteral("1.2");
    return QStringLiteral("test-notification-server");
}

uint TestNotificationServer::Notify(const QString& app, uint replaces, const QString& icon,
                                    const QString& summary, const QString& body,
                                    const QStringList& actions, const QVariantMap& hints,
                                    int timeout) {
    // Comes before the recording, so a hung call is not in calls. With a delayed reply set, Qt
    // does not send the returned 0.
    if (hang) {
        setDelayedReply(true);
        return 0;
    }
    // A replacement keeps its id and uses up no number: after a first id of 1, replacing 1 gives 1
    // and the next new one is 2.
    const uint id = replaces != 0 ? replaces : m_next++;
    calls.push_back({app, replaces, icon, summary, body, actions, hints, timeout, id});
    return id;
}

void TestNotificationServer::CloseNotification(uint id) {
    closedByClient.append(id);
    Q_EMIT NotificationClosed(id, 3);
}
