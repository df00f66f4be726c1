// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrivateSessionBus.h"

#include <QFile>
#include <QStandardPaths>

#include <csignal>
#include <sys/prctl.h>

namespace {
// Runs a dbus-daemon as a child process on a socket in a temporary directory and hands out named
// connections to it. Start writes this configuration with %1 replaced by the directory, launches
// the daemon and keeps the address it prints. Connect uses that address, so Start has to succeed
// first. The destructor disconnects the recorded names before it ends the daemon.
const char* const kConfig =
    R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
} // namespace

PrivateSessionBus::~PrivateSessionBus() {
    for (const QString& name : std::as_const(m_connections)) {
        QDBusConnection::disconnectFromBus(name);
    }
    // SIGTERM first, SIGKILL after three seconds. The waits let the daemon end before m_dir,
    // destroyed after m_daemon, removes its files.
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(3000)) {
            m_daemon.kill();
            m_daemon.waitForFinished(3000);
        }
    }
}

bool PrivateSessionBus::Start(QString* why) {
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty()) {
        *why = QStringLiteral("dbus-daemon is not installed");
        return false;
    }
    const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
    QFile f(config);
    // The flush is checked too, because a buffered write can report success before the data
    // reaches the disk.
    if (!m_dir.isValid() || !f.open(QIODevice::WriteOnly) ||
        f.write(QString::fromLatin1(kConfig).arg(m_dir.path()).toUtf8()) < 0 || !f.flush()) {
        *why = QStringLiteral("cannot write the bus configuration ") + config;
        return false;
    }
    f.close();
    // A test run that is killed takes its bus along.
    m_daemon.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // With --nofork the daemon stays the process that m_daemon watches and can terminate.
    m_daemon.start(daemon, {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                            QStringLiteral("--print-address")});
    QByteArray out;
    // The address may arrive in pieces, so output is gathered up to the first newline; each wait
    // has its own five seconds.
    while (!out.contains('\n')) {
        if (!m_daemon.waitForReadyRead(5000)) {
            *why = QStringLiteral("dbus-daemon gave no address: ") +
                   QString::fromLocal8Bit(m_daemon.readAllStandardError());
            return false;
        }
        out += m_daemon.readAllStandardOutput();
    }
    m_address = QString::fromLatin1(out.left(out.indexOf('\n')).trimmed());
    return true;
}

QDBusConnection PrivateSessionBus::Connect(const QString& name) {
    m_connections.append(name);
    return QDBusConnection::connectToBus(m_address, name);
}
