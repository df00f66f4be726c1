// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/ProgramDialogs.h"

#include "app/CMarvosa_smsDoc.h"
#include "compose/CDlgComposeSms.h"
#include "compose/CDlgQuickReply.h"
#include "compose/TemplateSheets.h"
#include "contacts/CDlgAddContact.h"
#include "contacts/CDlgContact.h"
#include "contacts/CDlgSyncContact.h"
#include "desktop/DesktopNotifier.h"
#include "desktop/DesktopSession.h"
#include "desktop/WindowUserInterface.h"
#include "extras/CDlgDialer.h"
#include "extras/CDlgFeedback.h"
#include "extras/CDlgInfo.h"
#include "extras/FeedbackMessage.h"
#include "main/CDlgSearchSms.h"
#include "main/CDlgSmsLog.h"
#include "settings/CCePropertySheet.h"
#include "settings/CDlgSound.h"
#include "settings/CSettingsSheet.h"
#include "transfer/CDlgExport.h"
#include "transfer/CDlgImport.h"

// Runs each dialog with exec, so a call returns only once the user has closed it. The functions
// that give something back write to the caller's references only after the dialog was accepted; a
// cancelled dialog returns false and leaves those values as they were. Compose and About also hand
// their dialog a callback that opens a further dialog on top of it. The session kept in m_session
// feeds the dialogs that need one, except in Settings and Sounds, which work on the session passed
// to them.
void ProgramDialogs::Compose(QWidget* parent, const ComposeRequest& request) {
    // The source goes in as a pointer into request, or null when there is none; request outlives
    // the dialog because exec blocks below.
    CDlgComposeSms dialog(m_session, request.mode, request.hasSource ? &request.source : nullptr,
                          request.quote, request.showSender, request.signature, parent);
    // Called back while dialog.exec runs. The owner it receives becomes the picker's parent, and
    // false tells the dialog that toText was not touched.
    dialog.SetContactPicker([this](QWidget* owner, QString& toText) {
        CDlgContact picker(m_session, owner);
        if (picker.exec() != QDialog::Accepted) {
            return false;
        }
        toText = picker.Result();
        return true;
    });
    dialog.SetTemplateEditor(
        [this](QWidget* owner) { TemplateSheets::NewMyTextSheet(m_session, owner)->exec(); });
    dialog.exec();
}

void ProgramDialogs::Dialer(QWidget* parent, const QString& number, bool autoDial) {
    CDlgDialer dialog(m_session, number, autoDial, parent);
    dialog.exec();
}

bool ProgramDialogs::AddToContact(QWidget* parent, const QString& number) {
    CDlgAddContact dialog(m_session, number, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool ProgramDialogs::QuickReply(QWidget* parent, QString& text) {
    CDlgQuickReply dialog(m_session.Paths().QuickReplyPath(), m_session.Ui(), parent);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    text = dialog.Chosen();
    return true;
}

bool ProgramDialogs::Search(QWidget* parent, int& field, QString& text) {
    CDlgSearchSms dialog(parent);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    // Both values are read while the dialog still exists; it is destroyed on return.
    field = dialog.Field();
    text = dialog.Text();
    return true;
}

void ProgramDialogs::SmsLog(QWidget* parent, const QString& logPath) {
    CDlgSmsLog dialog(logPath, parent);
    dialog.exec();
}

void ProgramDialogs::SmsOptions(QWidget* parent) {
    TemplateSheets::NewSmsOptionsSheet(m_session, parent)->exec();
}

void ProgramDialogs::SyncPhoneBook(QWidget* parent) {
    CDlgSyncContact::NewSheet(m_session, parent)->exec();
}

void ProgramDialogs::ExportSms(QWidget* parent) {
    CDlgExport dialog(m_session, parent);
    dialog.exec();
}

void ProgramDialogs::ImportSms(QWidget* parent) {
    CDlgImport dialog(m_session, parent);
    dialog.exec();
}

void ProgramDialogs::Settings(QWidget* parent, DesktopSession& session, CMarvosa_smsView& view) {
    CSettingsSheet sheet(session, CSettingsSheet::EffectsOn(view), parent);
    sheet.exec();
}

void ProgramDialogs::Sounds(QWidget* parent, DesktopSession& session) {
    CDlgSound dialog(session.Paths(), session.Notifier(), parent);
    dialog.exec();
}

void ProgramDialogs::About(QWidget* parent) {
    CDlgInfo dialog(
        CDlgInfo::Credits(),
        [this](QWidget* owner) {
            // Opened from within the info dialog's own exec, so the feedback dialog has to close
            // before the info dialog gets control back.
            CDlgFeedback feedback(m_session, FeedbackMessage::BuildNumber(), owner);
            feedback.exec();
        },
        parent);
    dialog.exec();
}
