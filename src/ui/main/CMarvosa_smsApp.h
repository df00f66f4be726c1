// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class CMainFrame;
class DataPaths;
class DesktopSession;
class DialogFactory;
class NoPhoneHint;
class SessionEndWatcher;
class SingleInstance;
class SystemClock;
class UserInterface;
class WidgetUserInterface;

// The program: opens the profile, asks for the password when the lock is on, shows the main
// window, and runs the wake-up retrieval when started with "WakeUp". A second start hands its
// arguments to the first.
class CMarvosa_smsApp : public QObject {
    Q_OBJECT
public:
    // boxes: null for QMessageBox; tests pass a recorder. dialogs: null for the real dialogs.
    CMarvosa_smsApp(const DataPaths& paths, const QString& device, UserInterface* boxes = nullptr,
                    DialogFactory* dialogs = nullptr);
    ~CMarvosa_smsApp() override;

    enum class Start { Running, HandedOver, Refused, Quit };
    // The start-up sequence; Running: the window is up; Quit: the login was left by Quit.
    Start StartUp(const QStringList& arguments);

    CMainFrame* MainFrame() const { return m_frame.get(); }
    DesktopSession* Session() const { return m_session.get(); }

    // The wake-up sequence: ten progress texts a second apart, then one retrieval, on the
    // worker while the window is shown.
    void RunWakeUp();
    // How the program ends after SIGTERM or the end of the desktop session (the event loop's
    // exit; tests count it instead).
    void SetQuit(std::function<void()> quit) { m_quit = std::move(quit); }

private:
    // A second start's request: carried out at once when the window is up, else kept until it
    // is (the login may still be asking for the password).
    void Deliver(std::function<void()> request);
    void ListenToSecondStarts();
    void WatchForAMissingPhone();
    // SIGTERM, the end of the desktop session: the window ends as Exit ends it, then the
    // program.
    void EndUnattended(const QString& what, bool quitting);

    std::unique_ptr<WidgetUserInterface> m_widgetBoxes;
    std::unique_ptr<SystemClock> m_clock;
    std::unique_ptr<DialogFactory> m_ownDialogs;
    UserInterface* m_boxes;
    DialogFactory* m_dialogs;
    std::unique_ptr<DesktopSession> m_session;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<SingleInstance> m_instance;
    std::unique_ptr<NoPhoneHint> m_noPhone;
    std::unique_ptr<SessionEndWatcher> m_sessionEnd;
    std::function<void()> m_quit;
    std::vector<std::function<void()>> m_pending; // second starts' requests before the window
};
