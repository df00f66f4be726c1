// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/LoginWaitFile.h"

#include "services/SecureFile.h"
#include "settings/LoginDelay.h"

#include <QDir>
#include <QFile>
#include <algorithm>

namespace {
constexpr qint64 kMaxFileBytes = 256;
constexpr int kMaxFailures = 1000000;
} // namespace

LoginWaitFile::LoginWaitFile(const DataPaths& paths)
    : m_path(QDir(paths.ConfigDir()).filePath(QStringLiteral("login-wait"))) {}

LoginWaitFile::State LoginWaitFile::Read() const {
    QFile file(m_path);
    // The size is checked before readAll, so an oversized file is turned away without being
    // loaded.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes)
        return {};
    // "failures N" and "last ISO-TIME", a line each.
    State state;
    bool counted = false;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // Without a space indexOf gives -1 and the whole line is taken. trimmed also drops a
        // carriage return.
        const QByteArray value = line.mid(line.indexOf(' ') + 1).trimmed();
        if (line.startsWith("failures ")) {
            state.failures = value.toInt(&counted);
        } else if (line.startsWith("last ")) {
            state.lastFailure =
                QDateTime::fromString(QString::fromLatin1(value), Qt::ISODateWithMs);
        }
    }
    // Both lines must have been read: a count outside 1 to 1000000, or a time that does not parse,
    // drops the whole state.
    if (!counted || state.failures <= 0 || state.failures > kMaxFailures ||
        !state.lastFailure.isValid())
        return {};
    return state;
}

bool LoginWaitFile::Write(const State& state) const {
    // UTC keeps the stored instant the same when the time zone changes between runs.
    const QByteArray text = "failures " + QByteArray::number(state.failures) + "\nlast " +
                            state.lastFailure.toUTC().toString(Qt::ISODateWithMs).toLatin1() + "\n";
    return SecureFile::WriteAtomic(m_path, text);
}

void LoginWaitFile::Clear() const {
    QFile::remove(m_path);
}

qint64 LoginWaitFile::RemainingMs(const State& state, const QDateTime& now) {
    if (state.failures <= 0)
        return 0;
    const qint64 wait = LoginDelay::WaitAfter(state.failures);
    const qint64 since = state.lastFailure.msecsTo(now);
    // After three failures the wait is 4000 ms. With the clock 10000 ms back, since is -10000 and
    // the sum 14000, which is cut to 4000.
    return std::clamp<qint64>(wait - since, 0, wait);
}
