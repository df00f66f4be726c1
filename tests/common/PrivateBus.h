// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtGlobal>

// A dbus-daemon of its own, made the system bus of this process (DBUS_SYSTEM_BUS_ADDRESS) for
// as long as it lives, so that tests never reach the machine's ModemManager.
class PrivateBus {
public:
    // Readiness is set on the last line only. Each early return leaves a reason in m_why and the
    // environment untouched, which is what the destructor relies on.
    PrivateBus() {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty() || !m_dir.isValid()) {
            m_why = QStringLiteral("dbus-daemon is not installed");
            return;
        }
        // The socket lies in this object's temporary folder, so several test programs can each
        // have a bus at the same time.
        m_address = QStringLiteral("unix:path=") + m_dir.filePath(QStringLiteral("bus"));
        QFile config(m_dir.filePath(QStringLiteral("bus.conf")));
        if (!config.open(QIODevice::WriteOnly)) {
            m_why = QStringLiteral("cannot write the bus configuration");
            return;
        }
        // A bus of type system refuses to let clients own names unless a policy allows it. These
        // rules open it to every user, name and message, so a test can play a service itself.
        config.write(
            QStringLiteral(
                "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                "<busconfig><type>system</type><listen>%1</listen>"
                "<auth>EXTERNAL</auth><policy context=\"default\">"
                "<allow user=\"*\"/><allow own=\"*\"/><allow send_destination=\"*\"/>"
                "<allow receive_sender=\"*\"/></policy></busconfig>\n")
                .arg(m_address)
                .toUtf8());
        config.close();
        m_daemon.setProgram(daemon);
        // Without forking, the daemon stays the direct child of m_daemon, and killing that process
        // ends the bus.
        m_daemon.setArguments({QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                               QStringLiteral("--config-file=") + config.fileName()});
        m_daemon.start();
        // The socket file is the sign that the daemon listens. It is polled 100 times at 20 ms, so
        // the wait is about 2 s at most.
        for (int i = 0; i < 100 && !QFile::exists(m_dir.filePath(QStringLiteral("bus"))); ++i) {
            QThread::msleep(20);
        }
        if (!QFile::exists(m_dir.filePath(QStringLiteral("bus")))) {
            m_why = QStringLiteral("dbus-daemon did not start: ") +
                    QString::fromLocal8Bit(m_daemon.readAllStandardError());
            return;
        }
        m_old = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
        // qgetenv gives an empty array both for an unset and for an empty variable. The flag keeps
        // them apart, so the destructor knows whether to restore or to unset.
        m_hadOld = qEnvironmentVariableIsSet("DBUS_SYSTEM_BUS_ADDRESS");
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_address.toLocal8Bit());
        m_ready = true;
    }
    ~PrivateBus() {
        if (m_ready) {
            if (m_hadOld) {
                qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_old);
            } else {
                qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
            }
        }
        m_daemon.kill();
        m_daemon.waitForFinished(2000);
    }

    bool Ready() const { return m_ready; }
    QString Why() const { return m_why; }
    QString Address() const { return m_address; }

private:
    // Declared before m_daemon and so destroyed after it: the folder with the socket outlives the
    // process object.
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QString m_why;
    QByteArray m_old;
    bool m_hadOld = false;
    bool m_ready = false;
};
