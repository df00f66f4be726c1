// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>
#include <memory>

#include "main/CommandTable.h"

class CommandActions;
class CMarvosa_smsView;
class DesktopSession;
class DialogFactory;
class FilterField;
class FrameCommands;
class QToolBar;
class ViewCommands;

// The main window: the menu bar ("&File", "&Message", "&Sync", "&Tools"), the command bar as a
// tool bar and the main view. Every command is one action of the command table; closing the
// window stops the running operation, then saves the store and the layout.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    CMainFrame(DesktopSession& session, DialogFactory& dialogs, QWidget* parent = nullptr);
    ~CMainFrame() override;

    CMarvosa_smsView* View() const { return m_view; }
    ViewCommands* Commands() const { return m_commands.get(); }
    FrameCommands* Frame() const { return m_frame.get(); }
    CommandActions* Actions() const { return m_actions; }
    FilterField* Filter() const { return m_filter; }
    // Runs a command by any of its numbers, as its button or mapped key does: refused with a
    // status text while an operation runs when it needs the phone or the store, nothing when
    // the folder or the selection does not allow it, nothing for a number no command has.
    void RunCommand(int commandId);
    // The window's state as the command table sees it.
    CommandTable::State CommandState() const;
    // Text another start of the program handed over: shown in a box.
    void ShowHandedText(const QString& text);
    void BringToFront();
    // SIGTERM or the end of the desktop session (what): ends as Exit does with nobody to
    // answer. Open dialogs keep what they hold, then the store is saved, or written as a rescue
    // copy beside it when it cannot be; every box goes to the log.
    void EndUnattended(const QString& what);

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void BuildMenus();
    void BuildToolBar();
    void FollowCommandState();
    // The filter field narrows the list; its counts, the title and the tray follow the list.
    void FollowFilterAndCounts();
    void ShowUnreadCounts();
    void UpdateActions();
    // Runs a command by its own number once the table allows it.
    void Execute(int commandId);
    // The commands of the window itself; false for any other.
    bool RunOwn(int commandId);
    void RestoreGeometry();
    void SaveGeometry();
    // The last steps of every end: the LED off, the layout and the window's place kept.
    void FinishClosing();

    DesktopSession& m_session;
    CMarvosa_smsView* m_view = nullptr;
    std::unique_ptr<ViewCommands> m_commands;
    std::unique_ptr<FrameCommands> m_frame;
    CommandActions* m_actions = nullptr;
    QToolBar* m_commandBar = nullptr;
    FilterField* m_filter = nullptr;
    bool m_closed = false;
};
