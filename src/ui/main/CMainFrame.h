#pragma once

#include <QMainWindow>
#include <memory>

class CMarvosa_smsView;
class DesktopSession;
class DialogFactory;
class FrameCommands;
class QToolBar;
class ViewCommands;

// The main window: the menu bar ("&File", "Sync", "Tools"), the command bar as a tool bar and
// the main view. Closing it stops the running operation, then saves the store and the layout.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    CMainFrame(DesktopSession& session, DialogFactory& dialogs, QWidget* parent = nullptr);
    ~CMainFrame() override;

    CMarvosa_smsView* View() const { return m_view; }
    ViewCommands* Commands() const { return m_commands.get(); }
    FrameCommands* Frame() const { return m_frame.get(); }
    // Runs a command by number as the menus, buttons and shortcuts do.
    void RunCommand(int commandId);
    // Text another start of the program handed over: shown in a box.
    void ShowHandedText(const QString& text);
    void BringToFront();

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void BuildMenus();
    void BuildToolBar();
    void BuildShortcuts();
    void RestoreGeometry();
    void SaveGeometry();

    DesktopSession& m_session;
    CMarvosa_smsView* m_view = nullptr;
    std::unique_ptr<ViewCommands> m_commands;
    std::unique_ptr<FrameCommands> m_frame;
    QToolBar* m_commandBar = nullptr;
    bool m_closed = false;
};
