// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/operations/PartsIndex.h"
#include "link/operations/RetrievalStorage.h"

#include <QHash>
#include <QMap>
#include <QVector>

class CMarvosa_smsDoc;

// Files what one retrieval read into the store: joins the parts of linked messages, with the
// parts stored by earlier retrievals too (through the parts index), and adds what the store
// lacks. Tells for each message read whether the store holds it afterwards, so that only
// those may leave the phone.
//
// It files in two steps, with the index written between them: the store file must never hold
// a part the index file does not know, or the next retrieval would join that part into a
// record of its own beside the one that holds it.
//
// A received part (SMS-DELIVER with a concatenation header) belongs to a group of the index
// when it has the group's sender, reference and total; it is one of the group's parts when its
// sequence and time stamp are too (stored before: nothing new), else it joins a group that
// lacks its sequence and whose parts are at most 7 days from it, else it starts a group. A
// group's record holds the parts' texts in sequence order, whatever order they came in, and
// the fields of its last part; the store's record of a group is the linked record of its
// sender and reference whose time is one of its parts' times.
class RetrievalFiling {
public:
    struct Result {
        int added = 0;      // records added to the store (a joined record anew counts once)
        int unreadable = 0; // messages that could not be decoded
        QVector<bool> held; // per message read: the store holds it now
    };

    RetrievalFiling(CMarvosa_smsDoc& store, PartsIndex& parts);

    // Adds the messages that need no index and places the linked parts in the index (in
    // memory); the linked parts are not held yet.
    Result File(const QVector<ListedMessage>& read);
    // Once the index that File changed is written: files the linked parts it placed.
    void FileLinked(Result& result);

    // Parts of this kind are kept in the index; other linked records are joined among
    // themselves within one retrieval only (a stored SMS-SUBMIT has no time stamp of its own).
    static bool IsIndexed(const ListedMessage& message);
    // The time stamp of a record, YYMMDDhhmmss.
    static QString Stamp(const CSMS& record);

private:
    void FindRecords();
    int PlaceInGroup(const ListedMessage& message);
    CSMS JoinedRecord(int group, const CSMS& base) const;
    void FileGroup(int group, const CSMS& base, Result& result);

    CMarvosa_smsDoc& m_store;
    PartsIndex& m_parts;
    QVector<RecordId> m_records; // per group: its record in the store, 0 when none yet
    QMap<int, CSMS> m_touched;   // group -> the last part read into it (the base of its record)
    QVector<int> m_linked;       // the messages of File that FileLinked files
};
