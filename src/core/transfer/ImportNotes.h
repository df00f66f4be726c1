// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CSMS.h"

#include <QString>
#include <QStringList>
#include <vector>

// What an import kept as the file gave it although the window cannot show it as the user
// expects: records in none of the four folders (listed in no folder) and records whose date or
// time cannot be. Each kind is named in the import's summary. Pure: no file, no store.
class ImportNotes {
public:
    // Looks at a record that was added, read from line number line of the file.
    void Note(const CSMS& record, qint64 line);
    // One sentence per folder outside the four, then one for impossible dates; empty when all
    // was ordinary.
    QStringList Texts() const;

    // Inbox, Outbox, Sent or Drafts in any case (the window lists such a record there).
    static bool IsKnownFolder(const QString& folder);
    // Every part of the date and time is a number of one or two digits within its range, and
    // the day is one of its month (the two-digit year taken as 20yy).
    static bool IsPossibleDate(const CSMS& record);

private:
    struct OddFolder {
        QString name;
        int lines = 0;
    };
    std::vector<OddFolder> m_folders; // first seen first
    int m_badDates = 0;
    qint64 m_firstBadDateLine = 0;
    QString m_firstBadDate;
};
