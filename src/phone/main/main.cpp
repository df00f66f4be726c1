// SPDX-License-Identifier: GPL-3.0-or-later
#include "phone/DemoSeed.h"
#include "phone/InboxDrop.h"
#include "phone/PhoneCommandLine.h"
#include "phone/PhoneEngine.h"
#include "phone/PhoneSession.h"
#include "phone/PtyTransport.h"
#include "phone/StateFile.h"
#include "phone/TcpTransport.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

// Runs the simulated phone as a process: it parses the options, loads the state into a session,
// opens either a TCP port or a pty, and serves it from the Qt event loop. Bytes the phone sends
// unasked come from the timer and the inbox and leave through whichever transport is open. A bad
// command line exits with 2, a failed start with 1.
constexpr int kTickMs = 200;

int g_signalPipe[2] = {-1, -1};

void OnSignal(int) {
    const char c = 1;
    // Only write is called here, as little else is allowed in a signal handler; the notifier on
    // the read end does the rest in the event loop.
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &c, 1);
}

// SIGTERM, SIGINT and SIGHUP end the event loop, so that destructors remove the symlink.
void QuitOnSignals(QCoreApplication& app) {
    // Without a pipe no handler is installed, and the signals keep their default action.
    if (::pipe(g_signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
    // The byte is never read, so a signal that comes before exec still ends the loop once it
    // starts.
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] { app.quit(); });
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGHUP, &sa, nullptr);
    // A write to a closed pipe or socket then fails with an error instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);
}

void Log(const QString& text) {
    std::fprintf(stderr, "mrsms-phone: %s\n", qPrintable(text));
}

void Ready(const QString& device) {
    std::printf("ready %s\n", qPrintable(device));
    // Into a pipe stdout is block buffered, so a waiting reader would not see the line without the
    // flush.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Matches only when it is the sole argument; otherwise Parse gets the whole list.
    if (app.arguments().mid(1) == QStringList{QStringLiteral("--version")}) {
        std::printf("mrsms-phone %s\n", MRSMS_VERSION);
        return 0;
    }
    PhoneCommandLine options;
    QString error;
    if (!PhoneCommandLine::Parse(app.arguments().mid(1), &options, &error)) {
        Log(error);
        std::fprintf(stderr, "%s", qPrintable(PhoneCommandLine::Usage()));
        return 2;
    }
    if (options.help) {
        std::printf("%s", qPrintable(PhoneCommandLine::Usage()));
        return 0;
    }
    if (!options.seedDemoPath.isEmpty()) {
        if (!DemoSeed::Write(options.seedDemoPath, &error)) {
            Log(error);
            return 1;
        }
        return 0;
    }
    PhoneState state;
    if (!StateFile::Load(options.statePath, &state, &error)) {
        Log(error + QStringLiteral(" (mrsms-phone --seed-demo FILE writes a sample phone)"));
        return 1;
    }
    // Must precede the session, into which the state is moved.
    if (!options.faults.dialect.Apply(&state, &error)) {
        Log(error);
        return 1;
    }
    QuitOnSignals(app);
    const int bps = options.faults.bytesPerSecond;
    PhoneSession session(PhoneEngine(std::move(state), options.faults), options.statePath, Log);
    std::unique_ptr<PtyTransport> pty;
    std::unique_ptr<TcpTransport> tcp;
    // Port 0 also means TCP, on a free port; a negative value selects the pty.
    if (options.tcpPort >= 0) {
        tcp = std::make_unique<TcpTransport>(session, bps);
        if (!tcp->Listen(static_cast<quint16>(options.tcpPort), &error)) {
            Log(error);
            return 1;
        }
        Ready(tcp->Device());
    } else {
        pty = std::make_unique<PtyTransport>(session, bps);
        if (!pty->Open(options.ptyLink, &error)) {
            Log(error);
            return 1;
        }
        Ready(pty->Device());
    }
    // The phone's own tick (status reports falling due) and the messages that arrive.
    auto sayUnasked = [&](const EngineOutput& out) {
        if (pty)
            pty->Unsolicited(out.bytes);
        else if (tcp)
            tcp->Unsolicited(out.bytes);
    };
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { sayUnasked(session.Tick()); });
    tick.start(kTickMs);
    std::unique_ptr<InboxDrop> inbox;
    if (!options.inboxDrop.isEmpty()) {
        inbox = std::make_unique<InboxDrop>(
            options.inboxDrop,
            [&](const QByteArray& pdu, QString* why) {
                const EngineOutput out = session.Receive(pdu);
                sayUnasked(out);
                // The bytes went out above in either case; a diagnostic makes the drop count as
                // refused, with the reasons joined in why.
                if (!out.diagnostics.isEmpty())
                    *why = out.diagnostics.join(QStringLiteral("; "));
                return out.diagnostics.isEmpty();
            },
            Log);
        // Read back from the engine, since the local state was moved from.
        inbox->SetServiceCentre(session.Engine().State().smsc);
        if (!inbox->Start(&error)) {
            Log(error);
            return 1;
        }
    }
    const int rc = app.exec();
    // The inbox goes first because its callback uses the transports, and these go before the
    // session they refer to.
    inbox.reset();
    pty.reset();
    tcp.reset();
    return rc;
}
