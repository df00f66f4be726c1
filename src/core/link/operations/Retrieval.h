// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/at/CSMSConnection.h"
#include "link/operations/RetrievalStorage.h"

#include <QString>
#include <QStringList>
#include <QVector>

class CIrdaPort;
class CMarvosa_smsDoc;

// The "Receive" operation over one CSMSConnection: lists the phone memory and the SIM, decodes
// and joins the parts, adds what the store lacks and saves it, then (with isHapus) deletes from
// the phone what is safe in the store file. A PDU that cannot be decoded stays on the phone.
//
// It fails (Run gives false, Failure() says why) when the link fails, when no storage could be
// selected, when a listing did not end with its OK, when a message could not be decoded, when
// the store could not be saved, or when a delete was refused. What was read is stored all the same;
// nothing unsaved is deleted, and after a lost or silent line nothing is deleted at all.
//
// It reports its steps (listed of announced, deletes done of all) and ends at its next wait once
// cancelled, through the OperationControl of the connection (CSMSConnection::SetControl): a
// cancel is a link failure ("cancelled") like a line that went away.
class Retrieval {
public:
    explicit Retrieval(CSMSConnection& link);

    void SetNameLookup(NameLookup lookup) { m_lookup = std::move(lookup); }
    void SetNotices(CSMSConnection::Notices notices) { m_notices = std::move(notices); }

    // newCount, when given, receives the number of new messages (also when it fails).
    bool Run(CMarvosa_smsDoc& store, int* newCount = nullptr);

    // Why the last Run failed: the device and why it could not be opened, the line lost, the
    // storage that could not be read and how; empty after a success.
    QString Failure() const { return m_failure; }
    qint64 BytesReceived() const { return m_bytesIn; }
    qint64 BytesSent() const { return m_bytesOut; }

    // The names the log and the status line give the two memories.
    static QString MemoryName(const QString& memory);

private:
    // Through the link's OperationControl, when it has one.
    void Progress(const QString& step, int done = 0, int total = -1);
    bool Cancelled() const;
    bool Connect(CIrdaPort& port);
    // Both memories, the phone memory first; false when the retrieval has failed.
    void ListAll(RetrievalStorage& storages);
    void NoteStorageFailure(const QString& memory, const RetrievalStorage::Result& result);
    // Files the decoded records (RetrievalFiling), the linked parts only once the parts index
    // is written; marks what may be deleted.
    int StoreNew(CMarvosa_smsDoc& store);
    // Notes the status reports read on the parts they report on, in the delivery log.
    void NoteReports();
    void DeleteSafe(CIrdaPort& port, RetrievalStorage& storages);
    // Names the messages that could not be decoded (they stay on the phone); empty when none.
    QString Unreadable() const;
    void Finish(int added);
    void Fail(const QString& why, const QString& box);

    CSMSConnection& m_link;
    NameLookup m_lookup = NoLookup;
    CSMSConnection::Notices m_notices;
    QVector<ListedMessage> m_read;
    QVector<bool> m_safe;      // per m_read entry: held by the store, may leave the phone
    bool m_lineTrusted = true; // false after a time-out or a lost line: no deletes then
    bool m_deleting = false;
    QString m_failure;
    QString m_box;
    QStringList m_notDeleted;
    qint64 m_bytesIn = 0;
    qint64 m_bytesOut = 0;
};
