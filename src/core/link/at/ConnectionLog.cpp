// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/at/ConnectionLog.h"

#include "app/CTextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QtEndian>

namespace {
const QString kLineEnd = QStringLiteral("\r\n");
const QString kDropped = QStringLiteral("[earlier lines of this log were dropped]");

// The logs whose failure the user has been told of.
QMutex g_toldMutex;
QSet<QString> g_told;
} // namespace

void ConnectionLog::Create(const QString& text) {
    if (CTextFile().WriteText(m_path, text, false)) {
        QMutexLocker locker(&g_toldMutex);
        g_told.remove(m_path);
        return;
    }
    {
        QMutexLocker locker(&g_toldMutex);
        if (!m_ui || g_told.contains(m_path)) {
            return;
        }
        g_told.insert(m_path);
    }
    CTextFile(m_ui).WriteText(m_path, text, false); // fails again, and says so
}

QString ConnectionLog::Cut(const QString& text) {
    if (text.size() <= kMaxTextChars) {
        return text;
    }
    return text.left(kMaxTextChars) +
           QStringLiteral(" ... (%1 more characters)").arg(text.size() - kMaxTextChars);
}

void ConnectionLog::KeepTail(qint64 adding) {
    const qint64 size = QFileInfo(m_path).size();
    if (size + adding <= kMaxFileBytes) {
        return;
    }
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    // Only the newest half is read, from an even offset (UTF-16 units).
    const qint64 keep = kMaxFileBytes / 2;
    const qint64 from = qMax<qint64>(2, (size - keep) & ~qint64(1));
    if (!file.seek(from)) {
        return;
    }
    const QByteArray bytes = file.read(size - from);
    file.close();
    QString tail(bytes.size() / 2, Qt::Uninitialized);
    const uchar* p = reinterpret_cast<const uchar*>(bytes.constData());
    for (qsizetype i = 0; i < tail.size(); ++i) {
        tail[i] = QChar(qFromLittleEndian<quint16>(p + 2 * i));
    }
    const qsizetype lineStart = tail.indexOf(kLineEnd);
    tail = lineStart < 0 ? QString() : tail.mid(lineStart);
    Create(kDropped + tail);
}

void ConnectionLog::Write(const QString& text, bool append) {
    const QString line = Cut(text);
    // A log that cannot be created is the user's to know; one that is merely missing is not.
    if (!append) {
        Create(line);
        return;
    }
    KeepTail(2 * (kLineEnd.size() + line.size()));
    if (!CTextFile().WriteText(m_path, kLineEnd + line, true)) {
        // The log of this operation was never started (or was removed): start it now.
        Create(line);
    }
}
