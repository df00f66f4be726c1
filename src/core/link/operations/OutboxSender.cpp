// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/operations/OutboxSender.h"

#include "app/CMarvosa_smsDoc.h"
#include "link/operations/SendRoutine.h"
#include "services/Clock.h"
#include "services/OperationControl.h"
#include "services/UserInterface.h"

#include <QCoreApplication>

#include <vector>

// Runs through the Outbox, hands each record to the send routine and counts what was tried and
// what failed. SendOutbox works in two passes: it notes the ids first, then looks up and sends
// each record, telling the user interface and the optional control how far it is. SendAndReceive
// adds a pause and a retrieval, for which PhoneReceive builds a ready function.
OutboxSender::OutboxSender(CMarvosa_smsDoc& store, UserInterface& ui, Clock& clock,
                           SendRoutine& routine)
    : m_store(store), m_ui(ui), m_clock(clock), m_routine(routine) {}

void OutboxSender::SetControl(OperationControl* control) {
    m_control = control;
    m_routine.SetControl(control);
}

OutboxSender::Result OutboxSender::SendOutbox() {
    if (m_startHook) {
        m_startHook();
    }
    m_ui.SetWaitCursor(true);
    m_ui.SetStatus(QCoreApplication::translate("OutboxSender", "sending SMS from the Outbox"));

    // The send routine removes every record equal to the one it sent, which may be one further
    // down the list; so the Outbox is noted first and each record looked up again before use.
    std::vector<RecordId> outbox;
    for (const CSMS& stored : m_store.Records()) {
        if (stored.IsInFolder(Folder::Outbox())) {
            outbox.push_back(stored.m_nId);
        }
    }
    Result result;
    for (const RecordId id : outbox) {
        const std::optional<CSMS> record = m_store.Record(id);
        // A record can be gone or moved by the time its turn comes, and is then passed over
        // without counting as tried. With three ids noted and the second removed along with the
        // first, tried ends at 2 while the progress total stays 3.
        if (!record || !record->IsInFolder(Folder::Outbox())) {
            continue;
        }
        if (m_control && m_control->Cancelled()) {
            result.cancelled = true;
            break;
        }
        ++result.tried;
        m_ui.SetStatus(
            QCoreApplication::translate("OutboxSender", "Sending sms no:%1").arg(result.tried));
        if (m_control) {
            // Progress counts finished records, so the first one reports 0 done, hence the minus
            // one.
            m_control->Progress(
                QCoreApplication::translate("OutboxSender", "Sending sms no:%1").arg(result.tried),
                result.tried - 1, int(outbox.size()));
        }
        if (!m_routine.SendSilent(*record)) {
            ++result.failed;
        }
    }
    // Catches a cancel that came during the last record, after which the loop makes no further
    // check.
    result.cancelled = result.cancelled || (m_control && m_control->Cancelled());

    // Tested before the empty case, so a cancel ahead of the first record is not reported as an
    // empty Outbox. With 3 tried and 1 failed the text says 2 of 3 sent.
    if (result.cancelled) {
        m_ui.SetStatus(
            QCoreApplication::translate("OutboxSender",
                                        "sending SMS from the Outbox cancelled; %1 of %2 SMS sent")
                .arg(result.tried - result.failed)
                .arg(result.tried));
    } else if (result.tried == 0) {
        m_ui.SetStatus(QCoreApplication::translate("OutboxSender", "there's no SMS in outbox"));
    } else if (result.failed == 0) {
        m_ui.SetStatus(
            QCoreApplication::translate("OutboxSender", "SMS from the Outbox has been sent"));
    } else {
        m_ui.SetStatus(
            QCoreApplication::translate("OutboxSender",
                                        "%1 of %2 SMS from the Outbox could not be sent; they stay "
                                        "in the Outbox")
                .arg(result.failed)
                .arg(result.tried));
    }
    if (result.tried > 0) {
        m_ui.RefreshFolder();
    }
    m_ui.SetWaitCursor(false);
    return result;
}

bool OutboxSender::SendAndReceive(const std::function<bool()>& receive) {
    const Result sent = SendOutbox();
    if (sent.cancelled) {
        return false;
    }
    // Failed messages do not stop the retrieval, they only make the result false; a cancel skips
    // both the pause and the retrieval.
    m_clock.SleepMs(2000);
    const bool received = receive ? receive() : true;
    return sent.failed == 0 && received;
}

std::function<bool()> OutboxSender::PhoneReceive(CMarvosa_smsDoc& store, UserInterface& ui,
                                                 ConnectionFactory connect) {
    // The store and the user interface are captured by reference and must outlive the returned
    // function, while connect is copied. Each call makes a new connection, which is released when
    // the call ends.
    return [&store, &ui, connect] {
        const std::unique_ptr<CSMSConnection> link = connect();
        ui.SetWaitCursor(true);
        const bool ok = link->ReadMessages(store);
        ui.SetWaitCursor(false);
        return ok;
    };
}
