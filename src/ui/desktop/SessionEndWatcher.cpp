// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/SessionEndWatcher.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
// The signal handler may only write: the byte wakes the interface thread.
int g_pipe[2] = {-1, -1};
// The constructor takes over these signals and the destructor gives them back, both by this list.
// A signal added here also needs a case in SignalName() to be reported by name.
const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

QString SignalName(int signo) {
    switch (signo) {
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGINT:
        return QStringLiteral("SIGINT");
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    }
    return QStringLiteral("signal %1").arg(signo);
}
} // namespace

// Runs in signal context, where only async-signal-safe calls such as write() are allowed. The
// signal number travels as one byte, for example 15 for SIGTERM. errno is restored because the
// interrupted code may be about to read it.
void SessionEndWatcher::OnSignal(int signo) {
    const unsigned char byte = static_cast<unsigned char>(signo);
    const int saved = errno;
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

SessionEndWatcher::SessionEndWatcher(Handler handler, QObject* parent)
    : QObject(parent), m_handler(std::move(handler)) {
    // The pipe exists before the handlers are installed, as they write to it. It is non-blocking
    // so that a full pipe cannot hang the handler and the read loop in OnSignalByte() ends once it
    // is empty. If a pipe is already open or none can be made, m_notifier stays null and the
    // signals are left as they were.
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &SessionEndWatcher::OnSignalByte);
        struct sigaction action = {};
        action.sa_handler = &SessionEndWatcher::OnSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int signo : kSignals) {
            ::sigaction(signo, &action, nullptr);
        }
    }
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // The session manager may still ask to cancel the logout; nothing here asks anything.
        connect(gui, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
            End(QStringLiteral("the end of the desktop session"));
        });
    }
    // Also fires when an earlier end made the application quit; m_ended then keeps the handler
    // from running twice.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
            [this] { End(QStringLiteral("the end of the program"), true); });
}

SessionEndWatcher::~SessionEndWatcher() {
    // Without a notifier this watcher took no signals, so it must not reset handlers or close a
    // pipe belonging to another.
    if (!m_notifier) {
        return;
    }
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    // Default actions come back before the pipe closes, so that no handler writes to a closed
    // descriptor.
    for (int signo : kSignals) {
        ::sigaction(signo, &action, nullptr);
    }
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    // Lets a later watcher open a pipe again.
    g_pipe[0] = g_pipe[1] = -1;
}

void SessionEndWatcher::OnSignalByte() {
    unsigned char byte = 0;
    while (::read(g_pipe[0], &byte, 1) == 1) {
        // With two SIGINT bytes waiting, the first calls End("SIGINT") and the second finds
        // m_ended set, so the signal is raised with its default action.
        if (m_ended) {
            // A second one while the end runs: as a terminal's second Ctrl-C, at once.
            ::signal(byte, SIG_DFL);
            ::raise(byte);
            continue;
        }
        End(SignalName(byte));
    }
}

void SessionEndWatcher::End(const QString& what, bool quitting) {
    if (m_ended) {
        return; // the end already runs, or ran
    }
    // Set before the handler runs, because the handler may process events and come back here.
    m_ended = true;
    if (m_handler) {
        m_handler(what, quitting);
    }
}
