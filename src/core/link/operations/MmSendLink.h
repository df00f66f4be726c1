// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/mm/MmSession.h"
#include "link/operations/SendRoutineLink.h"

#include <memory>

class CSMSConnection;

// Sending through a modem that ModemManager holds: Messaging.Create with the number, the
// whole text, a delivery report asked for, class 0 for a flash message and a validity of one
// day, then Sms.Send. ModemManager cuts a long text into parts itself, so the routine hands
// over the whole text as one part. The reference is the one ModemManager gives the message
// (that of its last part). Failures are shown and kept on the connection (LastFailure).
class MmSendLink : public SendRoutineLink {
public:
    explicit MmSendLink(CSMSConnection& connection);

    bool Open() override;
    Part SendPart(const CSMS& record, bool linked, int part, int reference, int parts) override;
    void Close() override;
    int LastReference() const override { return m_reference; }
    bool SplitsItself() const override { return true; }

private:
    Part Refuse(const QString& why, Part fate);

    CSMSConnection& m_connection;
    std::unique_ptr<MmSession> m_session;
    int m_reference = -1;
};
