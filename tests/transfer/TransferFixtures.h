// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CSMS.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// Small helpers shared by the export and import tests.
namespace TransferFixtures {

// Builds paths, file bytes and message records for the transfer tests. Input files are found under
// the test data directory set at build time, Utf16File and WriteBytes make new ones, and ReadBytes
// fetches a result for comparison.
inline QString DataFile(const char* name) {
    return QStringLiteral(MRSMS_TEST_DATA "/transfer/") + QString::fromLatin1(name);
}

// Little-endian with its byte order mark in front: "A" (U+0041) becomes FF FE 41 00.
inline QByteArray Utf16File(const QString& text) {
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

inline QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty, just like an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A record as the store holds it; "when" is "dd/mm/yy hh:mm:ss".
inline CSMS Record(const QString& folder, const QString& when, const QString& number,
                   const QString& name, const QString& text) {
    CSMS r;
    r.m_strFolder = folder;
    // Fixed columns, unchecked: "05/01/27 10:20:30" gives day "05", month "01", year "27".
    r.m_strDay = when.mid(0, 2);
    r.m_strMonth = when.mid(3, 2);
    r.m_strYear = when.mid(6, 2);
    r.m_strHour = when.mid(9, 2);
    r.m_strMinute = when.mid(12, 2);
    r.m_strSecond = when.mid(15, 2);
    r.SetParty(number, name);
    r.m_strText = text;
    return r;
}

} // namespace TransferFixtures
