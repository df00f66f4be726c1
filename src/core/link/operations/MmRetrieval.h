// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/at/CSMSConnection.h"
#include "link/operations/RetrievalStorage.h"

#include <QString>
#include <QStringList>
#include <QVector>

class CMarvosa_smsDoc;
class MmSession;
struct MmSms;

// "Receive" from a modem that ModemManager holds ("mm:"): Messaging.List, each SMS object
// mapped to a record (MapMmSms) and filed by the serial retrieval's rules (RetrievalFiling:
// what the store holds is not stored again), the store saved, then with isHapus the messages
// the store holds deleted through Messaging.Delete. ModemManager joins linked parts itself; a
// message it still receives is left alone. Status reports, and the delivery states of
// messages sent through it, go to the delivery log.
class MmRetrieval {
public:
    explicit MmRetrieval(CSMSConnection& link);

    void SetNameLookup(NameLookup lookup) { m_lookup = std::move(lookup); }
    void SetNotices(CSMSConnection::Notices notices) { m_notices = std::move(notices); }

    // As Retrieval::Run: newCount receives the number of new messages (also when it fails).
    bool Run(CMarvosa_smsDoc& store, int* newCount = nullptr);
    QString Failure() const { return m_failure; }

private:
    bool ReadAll(MmSession& session);
    void NoteDelivery(const QVector<MmSms>& sent);
    void DeleteSaved(MmSession& session, const QVector<bool>& held);
    void Fail(const QString& why);

    CSMSConnection& m_link;
    NameLookup m_lookup = NoLookup;
    CSMSConnection::Notices m_notices;
    QVector<ListedMessage> m_read; // index: the SMS object's path
    QString m_failure;
};
