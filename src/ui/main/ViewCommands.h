#pragma once

#include "app/CSMS.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>

class CMarvosa_smsView;
class DesktopSession;
class DialogFactory;
class OperationControl;

// The commands on messages of the main screen: the icon buttons, the message menu, the
// double click and the mapped buttons. Phone work runs on the session's worker, one operation
// at a time; a command that needs the phone or changes the store while one runs says so and
// does nothing.
class ViewCommands : public QObject {
    Q_OBJECT
public:
    ViewCommands(DesktopSession& session, CMarvosa_smsView& view, DialogFactory& dialogs,
                 QObject* parent = nullptr);

    // Runs the command with this number (see CommandId).
    void Run(int commandId);

    void Receive();
    void SendOutbox();
    void SendAndReceive();
    void SendSelected();
    void QuickReply();

Q_SIGNALS:
    // Commands that are the frame's (Exit, Today Screen).
    void frameCommand(int commandId);

private:
    using Operation = std::function<bool(OperationControl& control)>;
    // Starts phone work; false (with a status text) when another operation runs.
    bool StartOperation(const QString& name, Operation work);
    bool RefuseWhileBusy();
    void Compose(const QString& mode, bool needsSelection, bool inboxOnly, bool quote,
                 bool showSender, bool signature);
    void CopyNumber(bool sender);
    void Call();
    void AddToContact();
    void Tap();

    DesktopSession& m_session;
    CMarvosa_smsView& m_view;
    DialogFactory& m_dialogs;
};
