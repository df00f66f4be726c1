// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/FrameCommands.h"

#include "app/CMarvosa_smsDoc.h"
#include "app/StoreMenuCommands.h"
#include "contacts/ContactNameRebuilder.h"
#include "desktop/DesktopNotifier.h"
#include "desktop/DesktopSession.h"
#include "desktop/PhoneWorker.h"
#include "desktop/WindowUserInterface.h"
#include "main/CMainFrame.h"
#include "main/CMarvosa_smsView.h"
#include "main/CommandIds.h"
#include "main/DialogFactory.h"
#include "profile/ProfileContext.h"
#include "services/DataPaths.h"
#include "settings/CSetting.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

FrameCommands::FrameCommands(DesktopSession& session, CMarvosa_smsView& view,
                             DialogFactory& dialogs, CMainFrame* frame)
    : QObject(frame), m_session(session), m_view(view), m_dialogs(dialogs), m_frame(frame),
      m_operation(session, view) {}

bool FrameCommands::Run(int id) {
    using namespace CommandId;
    switch (id) {
    case DeleteAllInbox:
        DeleteFolder(Folder::Inbox());
        break;
    case DeleteAllOutbox:
        DeleteFolder(Folder::Outbox());
        break;
    case DeleteAllSent:
        DeleteFolder(Folder::Sent());
        break;
    case DeleteAllDrafts:
        DeleteFolder(Folder::Drafts());
        break;
    case CommandId::ResetAll:
        ResetAll();
        break;
    case CommandId::ClearHistory:
        ClearHistory();
        break;
    case CommandId::RebuildNames:
        RebuildNames();
        break;
    case SearchSms:
        Search();
        break;
    case CommandId::Help:
        Help();
        break;
    case ViewLog:
        m_dialogs.SmsLog(m_frame, m_session.Store().m_strLogPath);
        break;
    case SmsOptions:
        m_dialogs.SmsOptions(m_frame);
        break;
    case SyncPhoneBook:
        m_dialogs.SyncPhoneBook(m_frame);
        break;
    case ExportSms:
        m_dialogs.ExportSms(m_frame);
        break;
    case ImportSms:
        m_dialogs.ImportSms(m_frame);
        m_view.RefreshFolder(); // whatever the import did, the list shows the store
        break;
    case CommandId::Settings:
        m_dialogs.Settings(m_frame, m_session, m_view);
        break;
    case Sounds:
        m_dialogs.Sounds(m_frame, m_session);
        break;
    case About:
        m_dialogs.About(m_frame);
        break;
    default:
        return false;
    }
    return true;
}

void FrameCommands::DeleteFolder(const QString& folder) {
    StoreMenuCommands commands(m_session.Store(), m_session.Ui());
    if (commands.DeleteFolder(folder) >= 0) {
        m_view.OpenFolderTab(folder);
        m_session.ScheduleSave(0);
    }
}

void FrameCommands::ResetAll() {
    StoreMenuCommands commands(m_session.Store(), m_session.Ui());
    if (commands.ResetAll()) {
        m_view.RefreshFolder();
        m_session.ScheduleSave(0);
    }
}

void FrameCommands::ClearHistory() {
    CSetting(m_session.Paths()).ClearHistory();
    m_session.Ui().MessageBox(tr("Sent History number has been deleted"), tr("OK"), MsgButtons::Ok);
}

void FrameCommands::RebuildNames() {
    CContactTable* contacts = m_session.Profile().Contacts();
    if (!contacts) {
        return; // the address book's own message was shown
    }
    m_operation.Start(tr("Rebuild Contacts Name"), [this, contacts](OperationControl&) {
        return RebuildContactNames(m_session.Store(), *contacts, m_session.Ui(),
                                   &m_session.Notifier()) >= 0;
    });
}

void FrameCommands::Search() {
    int field = 1;
    QString text;
    // Cancelling leaves the list as it was. Otherwise the search stays within the current folder
    // and counts as opened by the user, so the top hit is selected and read.
    if (!m_dialogs.Search(m_frame, field, text)) {
        return;
    }
    m_view.ShowFolder(m_view.CurrentFolder(), field, text);
}

void FrameCommands::Help() {
    const QString index = m_session.Paths().ShareDir() + QStringLiteral("/help/index.html");
    if (!QFileInfo::exists(index)) {
        m_view.SetStatus(tr("The help is not installed (%1)").arg(index));
        return;
    }
    QUrl url = QUrl::fromLocalFile(index);
    url.setFragment(QStringLiteral("Main_Contents"));
    QDesktopServices::openUrl(url);
}
