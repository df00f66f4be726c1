// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/CMarvosa_smsApp.h"

#include "app/CMarvosa_smsDoc.h"
#include "desktop/DesktopSession.h"
#include "desktop/PhoneWorker.h"
#include "desktop/SessionEndWatcher.h"
#include "desktop/SingleInstance.h"
#include "desktop/WidgetUserInterface.h"
#include "desktop/WindowUserInterface.h"
#include "link/at/CSMSConnection.h"
#include "link/devices/demo/DemoDevice.h"
#include "link/operations/WakeUpRetrieval.h"
#include "main/ArrivalRetrieval.h"
#include "main/CMainFrame.h"
#include "main/CMarvosa_smsView.h"
#include "main/CSmsListCtrl.h"
#include "main/CSplashWnd.h"
#include "main/CommandIds.h"
#include "main/NoPhoneHint.h"
#include "main/ProgramDialogs.h"
#include "profile/ProfileContext.h"
#include "services/Clock.h"
#include "services/DataPaths.h"
#include "settings/CDlgLogin.h"
#include "settings/CNotify.h"
#include "settings/CSetting.h"
#include "settings/PasswordDigest.h"
#include "settings/RegistryFile.h"

#include <QApplication>

namespace {
// Puts the program together and runs its start. The constructor sets up the boxes, the session and
// the dialogs; StartUp then makes the folders, hands over to a running instance if there is one,
// asks for the password, builds the window and loads the store. Requests from second starts that
// come before the window is shown wait in m_pending until StartUp's end. Session end and wake-up
// retrieval are handled here as well.
constexpr int kSplashMs = 2000;
}

// Boxes and dialogs passed in stay the caller's and must outlive this object; for a null pointer
// it makes and owns its own. The session needs the boxes and the dialogs need the session, which
// fixes the order.
CMarvosa_smsApp::CMarvosa_smsApp(const DataPaths& paths, const QString& device,
                                 UserInterface* boxes, DialogFactory* dialogs)
    : m_clock(std::make_unique<SystemClock>()) {
    DemoDevice::Register(); // the in-process phone behind "demo:"
    if (!boxes) {
        m_widgetBoxes = std::make_unique<WidgetUserInterface>();
        boxes = m_widgetBoxes.get();
    }
    m_boxes = boxes;
    m_session = std::make_unique<DesktopSession>(paths, *m_boxes, *m_clock, device);
    if (!dialogs) {
        m_ownDialogs = std::make_unique<ProgramDialogs>(*m_session);
        dialogs = m_ownDialogs.get();
    }
    m_dialogs = dialogs;
}

// The watcher goes first so that it can't call into a window being destroyed. The hint and the
// window hold references to the session, so the session goes last.
CMarvosa_smsApp::~CMarvosa_smsApp() {
    m_sessionEnd.reset();
    m_noPhone.reset();
    m_frame.reset();
    m_session.reset();
}

CMarvosa_smsApp::Start CMarvosa_smsApp::StartUp(const QStringList& arguments) {
    const DataPaths& paths = m_session->Paths();
    QString error;
    // Must succeed before the socket and the settings are used, as both are reached through the
    // same paths.
    if (!paths.EnsureFolders(&error)) {
        m_boxes->MessageBox(tr("The data folder cannot be made: %1").arg(error), tr("Error"),
                            MsgButtons::Ok, MsgIcon::Error);
        return Start::Refused;
    }
    m_instance = std::make_unique<SingleInstance>(paths.File(QStringLiteral("mrsms.socket")));
    // Done before the login and the store, so a second start passes its arguments on and leaves
    // without touching either.
    if (m_instance->HandOver(arguments)) {
        return Start::HandedOver;
    }
    // Listening starts ahead of the login, so a further start meanwhile finds this one and its
    // request is queued.
    m_instance->Listen();
    ListenToSecondStarts();
    // Also set before the login, so the callback can come while m_frame is still null;
    // EndUnattended allows for that.
    m_sessionEnd = std::make_unique<SessionEndWatcher>(
        [this](const QString& what, bool quitting) { EndUnattended(what, quitting); });

    CSetting settings(paths);
    // A lock without a saved password would admit nobody: it is not on until one is saved.
    const bool askedPassword =
        settings.GetIsActivePass() && PasswordDigest::IsSaved(settings.GetPassword());
    // A settings file that could not be read has been set aside by now: said once, first.
    const QString settingsNotice = RegistryFile::TakeNotice(paths.RegistryPath());
    if (!settingsNotice.isEmpty()) {
        m_boxes->MessageBox(settingsNotice, tr("Warning"), MsgButtons::Ok, MsgIcon::Warning);
    }
    if (askedPassword) {
        CDlgLogin login(paths, m_session->Ui(), m_session->GetClock(), settings.GetIsMaskPass());
        // Runs before the main window exists, so no message is visible until the login is
        // accepted. Cancelling ends the program with exit code 0.
        if (login.exec() != QDialog::Accepted) {
            return Start::Quit;
        }
    }

    m_frame = std::make_unique<CMainFrame>(*m_session, *m_dialogs);
    // Only the program's own boxes get the window as parent; boxes supplied by the caller are left
    // as they are.
    if (m_widgetBoxes) {
        m_widgetBoxes->SetParentWidget(m_frame.get());
    }
    CMarvosa_smsView* view = m_frame->View();
    WatchForAMissingPhone();
    if (settings.GetIsShowSplash()) {
        CSplashWnd::ShowSplashScreen(kSplashMs, m_frame.get());
    }
    // Connected before LoadStore, so the signal isn't missed even if the store loads within that
    // call.
    connect(m_session.get(), &DesktopSession::storeLoaded, view, [view] {
        view->AttachStore();
        view->OpenFolderTab(Folder::Inbox());
    });
    m_session->LoadStore();
    m_session->Profile().Contacts();
    view->ArmScheduler();
    view->StartUpRetrieval();
    (new ArrivalRetrieval(*m_session, *view, view))->Start();

    m_frame->show();
    m_frame->repaint();
    view->List()->setFocus();
    if (askedPassword) {
        m_frame->BringToFront(); // the login had the foreground
    }
    if (WakeUpRetrieval::IsWakeUpCommandLine(arguments)) {
        RunWakeUp();
    }
    // The queue is moved to a local list and emptied first, so a request that leads to Deliver
    // can't change the list being walked.
    const std::vector<std::function<void()>> pending = std::move(m_pending);
    m_pending.clear();
    for (const std::function<void()>& request : pending) {
        request();
    }
    return Start::Running;
}

void CMarvosa_smsApp::Deliver(std::function<void()> request) {
    if (m_frame && m_frame->isVisible()) {
        request();
    } else {
        m_pending.push_back(std::move(request));
    }
}

void CMarvosa_smsApp::ListenToSecondStarts() {
    connect(m_instance.get(), &SingleInstance::activateRequested, this,
            [this] { Deliver([this] { m_frame->BringToFront(); }); });
    connect(m_instance.get(), &SingleInstance::textHanded, this, [this](const QString& text) {
        Deliver([this, text] { m_frame->ShowHandedText(text); });
    });
    // Unlike the wake-up of this program's own start, which uses RunWakeUp, one from a second
    // start runs as the ordinary scheduled receive command.
    connect(m_instance.get(), &SingleInstance::wakeUpRequested, this, [this] {
        Deliver([this] {
            m_frame->BringToFront();
            m_frame->RunCommand(CommandId::ScheduledReceive);
        });
    });
}

// Without a window, as during the login, there is nothing to save and only the exit remains. When
// quitting is true the program is already ending, so no exit is requested. A set m_quit replaces
// the exit call.
void CMarvosa_smsApp::EndUnattended(const QString& what, bool quitting) {
    if (m_frame) {
        m_frame->EndUnattended(what);
    }
    if (quitting) {
        return;
    }
    if (m_quit) {
        m_quit();
    } else {
        QCoreApplication::exit(0); // leaves a login or a dialog still open as well
    }
}

void CMarvosa_smsApp::WatchForAMissingPhone() {
    NoPhoneHint::Actions actions;
    // The window is looked up when the action is chosen, not when it is stored, so m_frame must
    // still exist then.
    actions.openConnectionPage = [this] {
        m_dialogs->Settings(m_frame.get(), *m_session, *m_frame->View());
    };
    actions.tryVirtualPhone = [this] { m_frame->RunCommand(CommandId::Receive); };
    m_noPhone = std::make_unique<NoPhoneHint>(*m_session, std::move(actions));
}

// Called at the end of StartUp, and once more through storeLoaded if the store wasn't there yet.
void CMarvosa_smsApp::RunWakeUp() {
    DesktopSession& s = *m_session;
    CMarvosa_smsView* view = m_frame->View();
    if (!s.HasStore()) {
        // Another program holds the store: the retrieval waits until it is loaded.
        s.Ui().SetStatus(tr("waiting for the message store ..."));
        // Single-shot, so later loads don't start another retrieval. StartUp's own handler was
        // connected earlier and so runs first, which means the view has its store by then.
        connect(&s, &DesktopSession::storeLoaded, this, &CMarvosa_smsApp::RunWakeUp,
                Qt::SingleShotConnection);
        return;
    }
    // Paired with SetBusy(false) in the last callback, which ignores the result so that a failed
    // retrieval also clears the busy state.
    view->SetBusy(true);
    s.Worker().Start(
        QStringLiteral("WakeUp"),
        [&s](OperationControl& control) {
            // Made inside the operation and gone when it ends. It works on the session by
            // reference, so the session must outlive the worker's run.
            WakeUpRetrieval wakeUp(s.Paths(), s.Ui(), s.GetClock());
            wakeUp.SetConnectionFactory(s.Profile().ReceiveConnections());
            wakeUp.SetControl(&control);
            wakeUp.SetNotify(&s.Notify());
            return wakeUp.Run(s.Store());
        },
        view, [view](bool) { view->SetBusy(false); });
}
