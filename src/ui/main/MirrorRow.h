// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CSMS.h"

#include <QString>
#include <memory>

// One record as the window lists, sorts and searches it: every stored field by value, the time
// packed into one number when its six fields are two decimal digits each (as a stored record's
// are) and the folder as a code. The texts share their characters with the store's record;
// nothing points into the store.
class MirrorRow {
public:
    enum class Box : quint8 { Inbox, Outbox, Sent, Drafts, Other };

    static MirrorRow Of(RecordId id, const CSMS& record);
    // The record as a value, with its id (commands and dialogs work on these).
    CSMS Record() const;

    bool IsInFolder(const QString& folder) const;
    QString FolderName() const;
    bool HasPlainTime() const;
    // YYMMDDhhmmss as a decimal number; only with HasPlainTime().
    quint64 Stamp() const { return m_stamp; }
    // 0 year, 1 month, 2 day, 3 hour, 4 minute, 5 second: the stored text.
    QString TimeField(int field) const;

    RecordId id = 0;
    qint32 linkRef = 0;
    qint32 linkSeq = 0;
    quint8 read = 0;
    quint8 linked = 0;
    quint8 flash = 0;
    Box box = Box::Other;
    bool gone = false; // removed; the slot waits to be reused
    QString from;
    QString fromNumber;
    QString toNumber;
    QString toName;
    QString text;

private:
    // The rare parts: a folder that is none of the four, time fields that are not two digits.
    struct Odd {
        QString folder;
        QString time[6];
        bool oddTime = false;
    };
    quint64 m_stamp = 0;
    std::unique_ptr<Odd> m_odd;
};
