// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

// The store's name for one of its records, kept for the run (never saved); 0 for none.
using RecordId = quint32;

// One short message: received, written, queued or sent. Date and time are six two-digit texts;
// several destinations are joined with ";".
class CSMS {
public:
    QString m_strMinute;
    QString m_strKey; // identity key, memory only: date, time and the first 20 text characters
    QString m_strHour;
    QString m_strSecond;
    QString m_strDay;
    QString m_strMonth;
    QString m_strYear;
    QString m_strFrom;
    QString m_strText;
    QString m_strFolder;
    QString m_strFromNumber;
    QString m_strToNumber;
    QString m_strToName;
    const CSMS* m_pOriginal = nullptr; // working copies only: the stored record they stand for
    qint32 m_nLinkRef = 0;
    qint32 m_bLinked = 0;
    qint32 m_bFlash = 0;
    qint32 m_nLinkSeq = 0;
    qint32 m_bRead = 0;
    RecordId m_nId = 0; // memory only: set by the store for the records it holds

    // day + month + year + hour + minute + second + the first 20 characters of the text
    QString MakeKey() const;
    void SetKey() { m_strKey = MakeKey(); }

    // The other party of a message: the sender of an Inbox record, the recipients otherwise.
    void SetParty(const QString& number, const QString& name);

    bool IsInFolder(const QString& folder) const {
        return m_strFolder.compare(folder, Qt::CaseInsensitive) == 0;
    }
};

namespace Folder {
// Folder names compare without regard to case.
inline bool Same(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
inline QString Inbox() {
    return QStringLiteral("Inbox");
}
inline QString Outbox() {
    return QStringLiteral("Outbox");
}
inline QString Sent() {
    return QStringLiteral("Sent");
}
inline QString Drafts() {
    return QStringLiteral("Drafts");
}
} // namespace Folder
