// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/NotificationActions.h"

#include "app/CMarvosa_smsDoc.h"
#include "desktop/DesktopNotifier.h"
#include "desktop/DesktopSession.h"
#include "desktop/SendOnWorker.h"
#include "desktop/WindowUserInterface.h"
#include "link/operations/SendRoutine.h"
#include "main/CMainFrame.h"
#include "main/CMarvosa_smsView.h"
#include "main/DialogFactory.h"
#include "main/RecordMirror.h"
#include "profile/ProfileContext.h"
#include "settings/CNotify.h"
#include "settings/CSetting.h"

#include <QApplication>
#include <QDateTime>

namespace {

// Carries out what the user picks in a notification of new messages: answering in the compose
// dialog, marking messages read, or sending a reply typed there. Typed replies wait in m_queue,
// and SendQueued takes them from the front, one send at a time, when the store is free. It is
// called when a reply is queued and again when an operation ends or the store is loaded, so the
// queue drains without a timer. A reply whose send fails is filed as an Outbox record stamped with
// the current time, unless the send routine has kept it already.
CSMS OutboxRecord(const CSMS& reply, const QDateTime& now) {
    CSMS r = reply;
    r.m_strDay = now.toString(QStringLiteral("dd"));
    r.m_strMonth = now.toString(QStringLiteral("MM"));
    r.m_strYear = now.toString(QStringLiteral("yy"));
    r.m_strHour = now.toString(QStringLiteral("HH"));
    r.m_strMinute = now.toString(QStringLiteral("mm"));
    r.m_strSecond = now.toString(QStringLiteral("ss"));
    r.m_strFolder = Folder::Outbox();
    r.m_bRead = 1;
    r.SetKey();
    return r;
}

} // namespace

NotificationActions::NotificationActions(DesktopSession& session, CMainFrame& frame,
                                         DialogFactory& dialogs, QObject* parent)
    : QObject(parent), m_session(session), m_frame(frame), m_dialogs(dialogs) {
    NewMessageNotice& notice = session.Notifier().Notice();
    connect(&notice, &NewMessageNotice::replyRequested, this, &NotificationActions::Reply);
    connect(&notice, &NewMessageNotice::markReadRequested, this, &NotificationActions::MarkRead);
    connect(&notice, &NewMessageNotice::inlineReplied, this, &NotificationActions::QueueReply);
    connect(&session, &DesktopSession::operationEnded, this, &NotificationActions::SendQueued);
    connect(&session, &DesktopSession::storeLoaded, this, &NotificationActions::SendQueued);
}

void NotificationActions::Reply(const ArrivedMessage& to) {
    m_frame.BringToFront();
    if (QApplication::activeModalWidget()) {
        return; // a dialog is open: it is finished first, not covered by another
    }
    DialogFactory::ComposeRequest request;
    request.mode = QStringLiteral("Reply");
    request.hasSource = true;
    // Record() builds a copy, so the request holds no pointer into the mirror while the dialog is
    // open.
    if (const MirrorRow* row = m_session.Mirror().Find(to.id)) {
        request.source = row->Record();
    } else {
        // Deleted since: the reply still goes to its sender.
        request.source.m_strFrom = to.sender;
        request.source.m_strFromNumber = to.number;
        request.source.m_strText = to.text;
        request.source.m_strFolder = Folder::Inbox();
    }
    CSetting s(m_session.Paths());
    request.quote = s.GetIsQuoteSms();
    request.showSender = s.GetIsShowSenderForwardSms();
    request.signature = !s.GetSignature().isEmpty();
    m_dialogs.Compose(m_frame.View(), request);
    // If an operation holds the store when the dialog returns, the list is not refreshed from
    // here.
    if (m_session.StoreFree()) {
        m_frame.View()->RefreshFolder();
    }
}

void NotificationActions::MarkRead(const std::vector<RecordId>& ids) {
    // Marking comes before the count below, which has to see these messages as read.
    m_session.SetRead(ids, true);
    // The last new message read: the LED stops blinking, as it does in the list.
    if (m_session.Mirror().UnreadIn(MirrorRow::Box::Inbox) == 0) {
        m_session.Notify().SetLedBlinkOnNewSms(false);
    }
}

void NotificationActions::QueueReply(const ArrivedMessage& to, const QString& text) {
    m_queue.push_back({to, text});
    SendQueued();
}

void NotificationActions::SendQueued() {
    if (m_queue.empty() || !m_session.StoreFree()) {
        return; // the running operation's end brings it back here
    }
    // Copied because pop_front() destroys the element; the copy also goes back into the queue if
    // the worker does not start.
    const Queued next = m_queue.front();
    m_queue.pop_front();
    NewMessageNotice& notice = m_session.Notifier().Notice();
    const bool locked = CSetting(m_session.Paths()).GetIsActivePass() != 0;
    // While the password setting is active, the outcome is reported with an empty name, so the
    // notification does not get the sender from here.
    const QString who = locked ? QString() : next.to.sender;
    if (next.text.trimmed().isEmpty()) {
        notice.ReportReply(false, who, tr("The reply was empty; nothing was sent."));
        // No operation was started, so none will end and call this again: go on to the next reply
        // directly. Each call has taken one entry off the queue, so the recursion ends.
        SendQueued();
        return;
    }
    CSMS reply;
    reply.m_strToNumber = next.to.number;
    reply.m_strToName = m_session.Profile().ContactNames()(reply.m_strToNumber);
    reply.m_strText = next.text;
    // The work captures the session by reference and the reply by value, so it uses neither this
    // object nor its queue while it runs on the worker.
    DesktopSession& session = m_session;
    m_frame.View()->SetBusy(true);
    // The outcome goes to a notification, not into boxes over whatever is in front.
    SendOnWorker::Reporting reporting;
    reporting.collectBoxes = true;
    const bool started = SendOnWorker::StartRoutine(
        m_session, QCoreApplication::translate("NotificationActions", "Send"), reporting, this,
        [&session, reply](SendRoutine& routine) {
            const bool ok = routine.SendSilent(reply, QStringLiteral("Reply"));
            // A count of 0 means the routine filed nothing itself. Without this test a reply it
            // had already kept would be in the Outbox twice.
            if (!ok && routine.KeptInOutbox() == 0) {
                // No dialog holds the text as after a compose send: it waits in the Outbox.
                session.Store().AddRecord(OutboxRecord(reply, session.GetClock().Now()));
            }
            return ok;
        },
        [this, who](const SendOnWorker::Outcome& outcome) {
            QStringList lines = outcome.boxes;
            if (!outcome.ok) {
                lines.append(tr("The reply waits in the Outbox."));
            }
            const QString detail = lines.join(QLatin1Char('\n'));
            m_session.Notifier().Notice().ReportReply(outcome.ok, who, detail);
        });
    if (!started) {
        m_frame.View()->SetBusy(false);
        // Back to the front, so replies go out in the order they were typed; the next ended
        // operation or store load tries again.
        m_queue.push_front(next);
    }
}
