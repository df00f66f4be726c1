// SPDX-License-Identifier: GPL-3.0-or-later
#include "LockFileText.h"

#include <QFile>
#include <QList>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

QByteArray Line(const QByteArray& content, int index) {
    return content.split('\n').value(index).trimmed();
}

// The text comes from whoever wrote the file: keep it short and printable.
QString Printable(const QByteArray& line) {
    QString text = QString::fromUtf8(line.left(64));
    for (QChar& c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char('?');
    }
    return text;
}

// Field 22 of /proc/PID/stat; empty when the process is not there. The name in field 2 may
// hold spaces and parentheses, so the fields are counted from its last ')'.
QByteArray StartTicks(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray text = stat.read(4096);
    const int close = text.lastIndexOf(')');
    if (close < 0)
        return QByteArray();
    // After the name: field 3 (state) is the first, so start time (22) is the 20th.
    const QList<QByteArray> fields = text.mid(close + 1).simplified().split(' ');
    return fields.value(19);
}

} // namespace

namespace LockFileText {

QByteArray Own(const QString& appName) {
    const qint64 pid = ::getpid();
    return QByteArray::number(pid) + '\n' + appName.toUtf8() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n' + StartTicks(pid) + '\n';
}

qint64 NamedPid(const QByteArray& content) {
    bool ok = false;
    const qint64 pid = Line(content, 0).toLongLong(&ok);
    return ok && pid > 0 && pid <= 0x7FFFFFFF ? pid : 0;
}

QString DescribeHolder(const QByteArray& content) {
    const qint64 pid = NamedPid(content);
    if (pid == 0)
        return QStringLiteral("another program");
    const QString app = Printable(Line(content, 1));
    const QString process = QStringLiteral("process %1").arg(pid);
    return app.isEmpty() ? process : QStringLiteral("%1 (%2)").arg(app, process);
}

bool NamesLiveHolder(const QByteArray& content) {
    const qint64 pid = NamedPid(content);
    if (pid == 0)
        return false;
    const QByteArray host = Line(content, 2);
    if (!host.isEmpty() && host != QSysInfo::machineHostName().toUtf8())
        return true;
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return false;
    const QByteArray start = Line(content, 3);
    const QByteArray now = StartTicks(pid);
    return start.isEmpty() || now.isEmpty() || start == now;
}

} // namespace LockFileText
