// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "main/DialogFactory.h"

// The dialogs of the program itself.
class DesktopSession;

// Puts the dialogs behind the DialogFactory interface, so that code asking for one need not know
// the dialog classes. Each override blocks until its dialog is closed, and those returning bool
// tell whether it was accepted.
class ProgramDialogs : public DialogFactory {
public:
    explicit ProgramDialogs(DesktopSession& session) : m_session(session) {}

    void Compose(QWidget* parent, const ComposeRequest& request) override;
    void Dialer(QWidget* parent, const QString& number, bool autoDial) override;
    bool AddToContact(QWidget* parent, const QString& number) override;
    bool QuickReply(QWidget* parent, QString& text) override;
    bool Search(QWidget* parent, int& field, QString& text) override;
    void SmsLog(QWidget* parent, const QString& logPath) override;
    void SmsOptions(QWidget* parent) override;
    void SyncPhoneBook(QWidget* parent) override;
    void ExportSms(QWidget* parent) override;
    void ImportSms(QWidget* parent) override;
    void Settings(QWidget* parent, DesktopSession& session, CMarvosa_smsView& view) override;
    void Sounds(QWidget* parent, DesktopSession& session) override;
    void About(QWidget* parent) override;

private:
    // Held by reference and not owned: the session must outlive this object.
    DesktopSession& m_session;
};
