// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/at/CIrdaPort.h"
#include "link/at/CSMSConnection.h"

#include <QString>
#include <memory>

class CSMS;
class OperationControl;

// What the send routine needs from the phone for one run: open the link, send one part to one
// recipient, close it. PhoneSendLink is the phone's; tests put a recorder here.
class SendRoutineLink {
public:
    // What became of one part. Unanswered: the PDU was written but no result came, so the
    // phone may have sent it.
    enum class Part { Accepted, Refused, Unanswered };

    virtual ~SendRoutineLink() = default;
    // Opens the port and shows the link's own message when that fails.
    virtual bool Open() = 0;
    // One part to record.m_strToNumber; linked, part, reference, parts are 0 for a single SMS.
    // Shows its own message on failure and may leave the port closed.
    virtual Part SendPart(const CSMS& record, bool linked, int part, int reference, int parts) = 0;
    virtual void Close() = 0;
    // The reference the phone gave the last part it accepted; -1 when it named none.
    virtual int LastReference() const { return -1; }
    // Cancel of the running operation, for the link's waits; null: none.
    virtual void SetControl(OperationControl* control) { (void)control; }
    // The link cuts a long text into parts itself (ModemManager): it is given the whole text
    // as one part, and no linked-parts log is kept.
    virtual bool SplitsItself() const { return false; }
};

// The phone link for one send run (or one Outbox run): a CSMSConnection and its port, or for
// an "mm:" device the modem through ModemManager (MmSendLink).
class PhoneSendLink : public SendRoutineLink {
public:
    // device: used instead of the Connection setting when not empty.
    PhoneSendLink(const DataPaths& paths, UserInterface& ui, Clock& clock,
                  const QString& device = QString());

    bool Open() override;
    Part SendPart(const CSMS& record, bool linked, int part, int reference, int parts) override;
    void Close() override;
    int LastReference() const override;
    void SetControl(OperationControl* control) override;
    bool SplitsItself() const override { return m_modemManager != nullptr; }

    CSMSConnection& Connection() { return m_connection; }
    const CSMSConnection& Connection() const { return m_connection; }
    CIrdaPort& Port() { return m_port; }

private:
    CSMSConnection m_connection;
    CIrdaPort m_port;
    std::unique_ptr<SendRoutineLink> m_modemManager;
};
