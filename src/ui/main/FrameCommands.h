// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "main/MainOperation.h"

#include <QObject>

class CMainFrame;
class CMarvosa_smsView;
class DesktopSession;
class DialogFactory;

// The menu commands that concern the whole program: emptying a folder or the store, the
// recipient history, rebuilding names, search, the log, help, and the dialogs of the menus.
// The main window runs one only when the command table allows it (a free store, ...).
class FrameCommands : public QObject {
    Q_OBJECT
public:
    FrameCommands(DesktopSession& session, CMarvosa_smsView& view, DialogFactory& dialogs,
                  CMainFrame* frame);

    // Runs the command with this number; false when it is not one of these.
    bool Run(int commandId);

private:
    void DeleteFolder(const QString& folder);
    void ResetAll();
    void ClearHistory();
    void RebuildNames();
    void Search();
    void Help();

    DesktopSession& m_session;
    CMarvosa_smsView& m_view;
    DialogFactory& m_dialogs;
    CMainFrame* m_frame;
    MainOperation m_operation;
};
