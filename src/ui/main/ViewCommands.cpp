// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/ViewCommands.h"

#include "main/SmsListRules.h"

#include "app/CMarvosa_smsDoc.h"
#include "contacts/CContactTable.h"
#include "desktop/DesktopSession.h"
#include "desktop/PhoneWorker.h"
#include "desktop/WindowUserInterface.h"
#include "link/at/CSMSConnection.h"
#include "link/operations/OutboxSender.h"
#include "link/operations/SendRoutine.h"
#include "link/operations/SendRoutineLink.h"
#include "main/CMarvosa_smsView.h"
#include "main/CommandIds.h"
#include "main/DialogFactory.h"
#include "main/MappedFunctions.h"
#include "profile/ProfileContext.h"
#include "settings/CNotify.h"
#include "settings/CSetting.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>

namespace {

// The send routine over the profile's device, with the sent sound: made on the worker for one
// operation.
struct Sending {
    // The members are initialised in the order they are declared, and routine is built from link,
    // so link must stay declared before it.
    explicit Sending(DesktopSession& s)
        : notify(s.Notify()), link(s.Paths(), s.Ui(), s.GetClock(), s.Profile().DeviceOverride()),
          routine(s.Store(), s.Ui(), s.GetClock(), link) {
        // The hook keeps the address of this object, so a Sending has to stay where it was built
        // for as long as its routine can run. The commands below hold it as a local of the work.
        routine.SetSentHook([this] { notify.PlaySentSound(); });
    }
    CNotify& notify;
    PhoneSendLink link;
    SendRoutine routine;
};

} // namespace

ViewCommands::ViewCommands(DesktopSession& session, CMarvosa_smsView& view, DialogFactory& dialogs,
                           QObject* parent)
    : QObject(parent), m_session(session), m_view(view), m_dialogs(dialogs),
      m_operation(session, view) {
    // With the view as context object, Qt runs the slot in the view's thread, whichever thread
    // emits the signal.
    connect(&session.Worker(), &PhoneWorker::progressChanged, &view,
            [this](const QString& step, int done, int total) {
                m_view.SetProgress(step, done, total);
            });
    // Whoever ran it (a command here, the compose dialog's Send), its progress goes with it.
    connect(&session.Worker(), &PhoneWorker::busyChanged, &view, [this](bool busy) {
        // Only the end of an operation is handled here; a change to busy does nothing in this
        // slot.
        if (!busy) {
            m_view.SetBusy(false);
        }
    });
    // Stopping is a request: the handler returns at once and the operation ends later, which is
    // why the status speaks of the next wait.
    connect(&view, &CMarvosa_smsView::stopRequested, this, [this] {
        m_session.Worker().RequestStop();
        m_view.SetStatus(tr("stopping at the next wait ..."));
    });
}

bool ViewCommands::StartOperation(const QString& name, Operation work) {
    return m_operation.Start(name, std::move(work));
}

// True means that the id is known, not that something was done: a command that finds no selection
// returns quietly and still counts as handled. Only an unknown id gives false.
bool ViewCommands::Run(int id) {
    using namespace CommandId;
    switch (id) {
    case NewMessage:
        Compose(QStringLiteral("Baru"), false, false, false, false, true);
        break;
    case CommandId::MarkRead:
    case CommandId::MarkUnread:
        m_view.MarkSelected(id == CommandId::MarkRead);
        break;
    case DeleteItem:
        m_view.DeleteSelected();
        break;
    // Forward and Reply take quoting and the sender line from the settings. ReplyWithQuote and
    // ForwardWithSender use the same modes but fix both flags, whatever the settings say.
    case Forward: {
        CSetting s(m_session.Paths());
        Compose(QStringLiteral("Forward"), true, false, s.GetIsQuoteSms(),
                s.GetIsShowSenderForwardSms(), true);
        break;
    }
    case Reply: {
        CSetting s(m_session.Paths());
        Compose(QStringLiteral("Reply"), true, true, s.GetIsQuoteSms(),
                s.GetIsShowSenderForwardSms(), true);
        break;
    }
    case ReplyWithQuote:
        Compose(QStringLiteral("Reply"), true, true, true, false, true);
        break;
    case ForwardWithSender:
        Compose(QStringLiteral("Forward"), true, false, false, true, true);
        break;
    case ReCompose:
        Compose(QStringLiteral("ReCompose"), true, false, false, false, true);
        break;
    // The only mode here that passes false for the signature, so editing a draft does not ask for
    // one.
    case Modify:
        Compose(QStringLiteral("RubahDraft"), true, false, false, false, false);
        break;
    case Dialer:
        m_dialogs.Dialer(&m_view, QString(), false);
        break;
    // The qualified name is needed: inside a member function the plain name Receive finds the
    // method before the command id. The same holds for the other ids that share a method's name.
    case CommandId::Receive:
    case ScheduledReceive: // a tick while an operation runs was refused before it came here
        Receive();
        break;
    case CommandId::SendOutbox:
        this->SendOutbox();
        break;
    case SendReceive:
        SendAndReceive();
        break;
    case ShowInbox:
        m_view.OpenFolderTab(Folder::Inbox());
        break;
    case ShowOutbox:
        m_view.OpenFolderTab(Folder::Outbox());
        break;
    case ShowSent:
        m_view.OpenFolderTab(Folder::Sent());
        break;
    case ShowDrafts:
        m_view.OpenFolderTab(Folder::Drafts());
        break;
    case CommandId::NextFolder:
        m_view.OpenFolderTab(MappedFunctions::NextFolder(m_view.CurrentFolder()));
        break;
    case CommandId::PreviousFolder:
        m_view.OpenFolderTab(MappedFunctions::PreviousFolder(m_view.CurrentFolder()));
        break;
    // Both ids take the same path: the selected record is sent again as it stands, whichever
    // folder is shown.
    case CommandId::SendSelected:
    case Resend:
        this->SendSelected();
        break;
    case CopySenderNumber:
        CopyNumber(true);
        break;
    case CopyDestNumber:
        CopyNumber(false);
        break;
    case CommandId::Call:
        this->Call();
        break;
    case CommandId::AddToContact:
        this->AddToContact();
        break;
    case CommandId::QuickReply:
        this->QuickReply();
        break;
    default:
        return false;
    }
    return true;
}

// Fills a request for the compose dialog and opens it. With needsSelection set, a missing
// selection ends the command without a message, and so does a folder other than the Inbox when
// inboxOnly is set. Without needsSelection, inboxOnly is not looked at.
void ViewCommands::Compose(const QString& mode, bool needsSelection, bool inboxOnly, bool quote,
                           bool showSender, bool signature) {
    DialogFactory::ComposeRequest request;
    request.mode = mode;
    if (needsSelection) {
        if (inboxOnly && !Folder::Same(m_view.CurrentFolder(), Folder::Inbox())) {
            return;
        }
        if (!m_view.SelectedItem(request.source)) {
            return;
        }
        // Set only after SelectedItem has filled source, so a request that claims a source has
        // one.
        request.hasSource = true;
    }
    request.quote = quote;
    request.showSender = showSender;
    // An empty signature in the settings turns the flag off even where the command asks for one.
    request.signature = signature && !CSetting(m_session.Paths()).GetSignature().isEmpty();
    m_dialogs.Compose(&m_view, request);
    // The dialog's own Send can start an operation, so the store may be in use by now. The folder
    // is refreshed here only when the store is free.
    if (m_session.StoreFree()) {
        m_view.RefreshFolder();
    }
}

void ViewCommands::Receive() {
    m_view.CancelStartUpRetrieval(); // asked for now: the one due at start-up is not needed
    StartOperation(tr("Receive"), [this](OperationControl& control) {
        m_session.Ui().SetWaitCursor(true);
        std::unique_ptr<CSMSConnection> link = m_session.Profile().NewReceiveConnection();
        link->SetControl(&control);
        // The result is kept until the wait cursor has been taken back, so that success and
        // failure both pass the line that does it.
        const bool ok = link->ReadMessages(m_session.Store());
        m_session.Ui().SetWaitCursor(false);
        return ok;
    });
}

void ViewCommands::SendOutbox() {
    StartOperation(tr("Send"), [this](OperationControl& control) {
        // Declared before outbox on purpose: outbox uses its routine and the start hook refers to
        // it, and locals are destroyed in reverse order, so sending outlives both.
        Sending sending(m_session);
        OutboxSender outbox(m_session.Store(), m_session.Ui(), m_session.GetClock(),
                            sending.routine);
        outbox.SetStartHook([&sending] { sending.notify.PlayRecSound(); });
        outbox.SetControl(&control);
        const OutboxSender::Result result = outbox.SendOutbox();
        // One failed message makes the whole operation count as failed, even when the others were
        // sent.
        return result.failed == 0;
    });
}

void ViewCommands::SendAndReceive() {
    StartOperation(tr("Send + Receive"), [this](OperationControl& control) {
        Sending sending(m_session);
        OutboxSender outbox(m_session.Store(), m_session.Ui(), m_session.GetClock(),
                            sending.routine);
        outbox.SetStartHook([&sending] { sending.notify.PlayRecSound(); });
        outbox.SetControl(&control);
        // The receiving half is passed as a callback, and OutboxSender decides when to run it. It
        // looks for a stop first, so that after a cancelled send no receive connection is made,
        // and it shares the control with the sending half.
        return outbox.SendAndReceive([this, &control] {
            if (control.Cancelled()) {
                return false;
            }
            std::unique_ptr<CSMSConnection> link = m_session.Profile().NewReceiveConnection();
            link->SetControl(&control);
            return link->ReadMessages(m_session.Store());
        });
    });
}

void ViewCommands::SendSelected() {
    CSMS item;
    if (!m_view.SelectedItem(item)) {
        return;
    }
    // The item is a copy taken from the view, so its record is looked up by id before anything is
    // sent. If it is gone, the refresh brings the list up to date.
    if (!m_session.Store().Record(item.m_nId)) {
        m_view.SetStatus(tr("This SMS is no longer in the store; nothing was sent"));
        m_view.RefreshFolder();
        return;
    }
    // The item is captured by value, since the work must not depend on a local of this function.
    StartOperation(tr("Send"), [this, item](OperationControl& control) {
        Sending sending(m_session);
        // There is no OutboxSender here to carry the control, so the routine gets it directly.
        sending.routine.SetControl(&control);
        return sending.routine.SendSilent(item);
    });
}

void ViewCommands::QuickReply() {
    CSMS item;
    if (!m_view.SelectedItem(item)) {
        return;
    }
    QString text;
    // Leaving the dialog with false ends the command silently; accepting it with a blank text is
    // reported below.
    if (!m_dialogs.QuickReply(&m_view, text)) {
        return;
    }
    if (text.trimmed().isEmpty()) {
        // Nothing chosen: nothing is sent.
        m_view.SetStatus(tr("No quick reply was chosen; nothing was sent"));
        return;
    }
    // Paints the view at once instead of at the next pass of the event loop, before the operation
    // is started.
    m_view.repaint();
    // A new message, not a copy of the selected one: only the number, the name and the text are
    // set, and nothing of the original is quoted.
    CSMS reply;
    reply.m_strToNumber = SmsListRules::WithPlus(item.m_strFromNumber);
    // Looked up with the number as completed above, so "6281234567" is searched for as
    // "+6281234567". The order of these two lines matters.
    reply.m_strToName = m_session.Profile().ContactNames()(reply.m_strToNumber);
    reply.m_strText = text;
    StartOperation(tr("Quick Reply"), [this, reply](OperationControl& control) {
        Sending sending(m_session);
        sending.routine.SetControl(&control);
        return sending.routine.SendSilent(reply, QStringLiteral("Reply"));
    });
}

void ViewCommands::CopyNumber(bool sender) {
    CSMS item;
    if (!m_view.SelectedItem(item)) {
        return;
    }
    // Only the number goes to the clipboard; the preview keeps its text.
    QApplication::clipboard()->setText(sender ? SmsListRules::WithPlus(item.m_strFromNumber)
                                              : item.m_strToNumber);
}

void ViewCommands::Call() {
    CSMS item;
    if (!m_view.SelectedItem(item)) {
        return;
    }
    const QString folder = m_view.CurrentFolder();
    // Stays empty when the view has no current folder, and the dialer then opens without a number.
    // Outside the Inbox, "0811; 0812" gives "0811".
    QString number;
    if (Folder::Same(folder, Folder::Inbox())) {
        number = SmsListRules::WithPlus(item.m_strFromNumber);
    } else if (!folder.isEmpty()) {
        // One call: to the first of several recipients, never to their numbers run together.
        number = item.m_strToNumber.section(QLatin1Char(';'), 0, 0).trimmed();
    }
    m_dialogs.Dialer(&m_view, number, true);
}

void ViewCommands::AddToContact() {
    CSMS item;
    if (!m_view.SelectedItem(item)) {
        return;
    }
    // The choice goes by the record and not by the folder, unlike in Call: the sender's number if
    // there is one, else the recipient field whole, without splitting it at ";".
    const QString number = item.m_strFromNumber.isEmpty()
                               ? item.m_strToNumber
                               : SmsListRules::WithPlus(item.m_strFromNumber);
    // The contacts are reloaded only when the dialog reports true, so that later name lookups,
    // such as the one in QuickReply, can find the new entry.
    if (m_dialogs.AddToContact(&m_view, number)) {
        m_session.Profile().ReloadContacts();
    }
}
