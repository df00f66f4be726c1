// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// A session bus of the test's own (dbus-daemon with a configuration that starts no service),
// so that nothing reaches the desktop's notification server.
class PrivateSessionBus {
public:
    PrivateSessionBus() = default;
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // False with the reason when no bus could be started (dbus-daemon missing).
    bool Start(QString* why);
    // A connection of its own to the bus, closed with it.
    QDBusConnection Connect(const QString& name);

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QStringList m_connections;
};
