// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CSMS.h"
#include "main/MainOperation.h"

#include <QObject>
#include <QString>
#include <functional>

class CMarvosa_smsView;
class DesktopSession;
class DialogFactory;
class OperationControl;

// The commands on messages of the main screen: the icon buttons, the message menu, the
// double click, the folder keys and the mapped buttons. Phone work runs on the session's
// worker, one operation at a time; the main window runs a command here only when the command
// table allows it.
class ViewCommands : public QObject {
    Q_OBJECT
public:
    ViewCommands(DesktopSession& session, CMarvosa_smsView& view, DialogFactory& dialogs,
                 QObject* parent = nullptr);

    // Runs the command with this number (see CommandId); false when it is not one of these.
    bool Run(int commandId);

private:
    void Receive();
    void SendOutbox();
    void SendAndReceive();
    void SendSelected();
    void QuickReply();
    using Operation = std::function<bool(OperationControl& control)>;
    // Starts phone work; false (with a status text) when another operation runs.
    bool StartOperation(const QString& name, Operation work);
    void Compose(const QString& mode, bool needsSelection, bool inboxOnly, bool quote,
                 bool showSender, bool signature);
    void CopyNumber(bool sender);
    void Call();
    void AddToContact();

    DesktopSession& m_session;
    CMarvosa_smsView& m_view;
    DialogFactory& m_dialogs;
    MainOperation m_operation;
};
