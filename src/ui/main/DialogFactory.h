// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CSMS.h"

#include <QString>

class CMarvosa_smsView;
class DesktopSession;
class QWidget;

// The dialogs the message commands open. The program's own factory builds the real dialogs;
// tests give one that records what was asked and answers as scripted.
class DialogFactory {
public:
    struct ComposeRequest {
        QString mode; // "Baru", "Reply", "Forward", "ReCompose", "RubahDraft"
        bool hasSource = false;
        CSMS source; // a copy of the selected working copy (its m_nId names the stored record)
        bool quote = false;
        bool showSender = false;
        bool signature = false;
    };

    virtual ~DialogFactory() = default;
    // Opens the compose dialog modally.
    virtual void Compose(QWidget* parent, const ComposeRequest& request) = 0;
    // The dialer with a number; autoDial: it dials one second after opening.
    virtual void Dialer(QWidget* parent, const QString& number, bool autoDial) = 0;
    // Add to Contact for a number; true when a contact was written.
    virtual bool AddToContact(QWidget* parent, const QString& number) = 0;
    // The quick-reply list; false when cancelled, else the chosen text.
    virtual bool QuickReply(QWidget* parent, QString& text) = 0;
    // The search dialog; false when cancelled.
    virtual bool Search(QWidget* parent, int& field, QString& text) = 0;
    virtual void SmsLog(QWidget* parent, const QString& logPath) = 0;
    // The message and template options sheet.
    virtual void SmsOptions(QWidget* parent) = 0;
    // The phone book sync sheet, the export and the import of message files.
    virtual void SyncPhoneBook(QWidget* parent) = 0;
    virtual void ExportSms(QWidget* parent) = 0;
    virtual void ImportSms(QWidget* parent) = 0;
    // The Settings sheet; applying it acts on the view.
    virtual void Settings(QWidget* parent, DesktopSession& session, CMarvosa_smsView& view) = 0;
    // The Sound dialog.
    virtual void Sounds(QWidget* parent, DesktopSession& session) = 0;
    // About: the credits, and the feedback form behind its button.
    virtual void About(QWidget* parent) = 0;
};
