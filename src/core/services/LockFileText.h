// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// What a lock file says about its holder: "pid\napp\nhost\nstart\n", where start is when that
// process began (clock ticks since boot, from /proc), so that a pid used again by an unrelated
// process is not taken for the holder.
namespace LockFileText {

// The text this process writes into a lock file it holds.
QByteArray Own(const QString& appName);

// The holder's pid, 0 when the text names none (empty, junk, out of range).
qint64 NamedPid(const QByteArray& content);

// "mrsms-cli (process 123)", "another program" when the text names no one.
QString DescribeHolder(const QByteArray& content);

// Whether the process the text names may still hold the lock: it runs on this machine and
// started when the text says, or it runs on another machine (which cannot be asked). False
// when the text names no process.
bool NamesLiveHolder(const QByteArray& content);

} // namespace LockFileText
