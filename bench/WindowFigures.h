// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Figures of the window on a large store that a benchmark loop does not give: its resident
// memory against what `mrsms-cli list` needs, the longest stretch the interface thread is busy
// when a message is read (up to the end of the save that follows), and the CPU of a retrieval
// against the command line's. Programs are measured as child processes, so that what one
// leaves in the allocator does not count for the next.
#include "BenchPhone.h"
#include "TempProfile.h"
#include "desktop/DesktopSession.h"
#include "desktop/PhoneWorker.h"
#include "desktop/WindowUserInterface.h"
#include "desktop/WorkerMailbox.h"
#include "main/CMainFrame.h"
#include "main/CMarvosa_smsApp.h"
#include "main/CMarvosa_smsView.h"
#include "main/CSmsListCtrl.h"
#include "main/CommandIds.h"
#include "main/MirrorRow.h"
#include "main/RecordMirror.h"
#include "main/SmsListModel.h"
#include "services/RecordingUserInterface.h"
#include "settings/CSetting.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace WindowFigures {

inline double Seconds(const timeval& t) {
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

inline double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return Seconds(u.ru_utime) + Seconds(u.ru_stime);
}

inline long StatusKiB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field)) {
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toLong();
        }
    }
    return -1;
}

struct Child {
    int exitCode = -1;
    long peakKiB = 0;
    double cpuSeconds = 0;
    double wallSeconds = 0;
    QByteArray out; // when kept
};

// Runs a program to its end; its output is kept or goes to /dev/null.
inline Child Run(const QString& program, const QStringList& args, bool keepOut) {
    Child c;
    std::vector<QByteArray> words{QFile::encodeName(program)};
    for (const QString& a : args) {
        words.push_back(a.toLocal8Bit());
    }
    std::vector<char*> argv;
    for (QByteArray& w : words) {
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);
    int pipeFds[2] = {-1, -1};
    if (keepOut && ::pipe(pipeFds) != 0) {
        return c;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (keepOut) {
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    QElapsedTimer wall;
    wall.start();
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (keepOut) {
        ::close(pipeFds[1]);
    }
    if (spawned != 0) {
        if (keepOut) {
            ::close(pipeFds[0]);
        }
        return c;
    }
    if (keepOut) {
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) {
            c.out.append(buffer, int(n));
        }
        ::close(pipeFds[0]);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) == pid) {
        c.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        c.peakKiB = usage.ru_maxrss;
        c.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    }
    c.wallSeconds = double(wall.elapsed()) / 1000.0;
    return c;
}

inline double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The longest stretch the interface thread did not come round to a timer due every 2 ms (to
// within the tick), and the most CPU time it spent between two ticks: on a loaded machine the
// first also counts the time the thread waited for a core.
class BusyProbe {
public:
    BusyProbe() {
        m_tick.setTimerType(Qt::PreciseTimer);
        m_tick.setInterval(kTickMs);
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            const double cpu = ThreadCpuMs();
            if (m_since.nsecsElapsed() > m_longestNs) {
                m_longestNs = m_since.nsecsElapsed();
                m_longestAtMs = m_start.elapsed();
            }
            m_longestCpuMs = std::max(m_longestCpuMs, cpu - m_cpuSince);
            m_since.start();
            m_cpuSince = cpu;
        });
        m_since.start();
        m_start.start();
        m_cpuSince = ThreadCpuMs();
        m_tick.start();
    }
    // When the longest stretch ended, from the probe's start.
    qint64 LongestAtMs() const { return m_longestAtMs; }
    double LongestMs() const { return std::max(0.0, double(m_longestNs) / 1e6 - kTickMs); }
    double LongestCpuMs() const { return m_longestCpuMs; }

private:
    static constexpr int kTickMs = 2;
    QTimer m_tick;
    QElapsedTimer m_since;
    QElapsedTimer m_start;
    qint64 m_longestNs = 0;
    qint64 m_longestAtMs = 0;
    double m_cpuSince = 0;
    double m_longestCpuMs = 0;
};

// Runs the interface thread's event loop, waiting for events (no spinning), until done() or
// timeoutMs.
template <typename Done> bool RunUntil(Done done, int timeoutMs) {
    QTimer look; // wakes the wait now and then to look at done()
    look.start(50);
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < timeoutMs) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return done();
}

// Lets a save that is due (the read marks of the start-up's selection) happen first.
inline void Settle(DesktopSession& session) {
    QElapsedTimer t;
    t.start();
    RunUntil([&] { return t.elapsed() > 3500 && !session.SaveUnderWay(); }, 10000);
}

// A user reads rounds unread messages of the list shown, one after another, each time up to
// the end of the save that follows the read mark.
inline void ReadMessages(CMarvosa_smsApp& app, int rounds) {
    CMarvosa_smsView* view = app.MainFrame()->View();
    DesktopSession& session = *app.Session();
    double longest = 0;
    double longestCpu = 0;
    double saveMs = 0;
    int done = 0;
    int row = 0;
    for (int round = 0; round < rounds; ++round) {
        Settle(session);
        while (row < view->Model()->ItemCount() && view->Model()->Row(row).read) {
            ++row;
        }
        if (row >= view->Model()->ItemCount()) {
            break;
        }
        int saves = 0;
        const QMetaObject::Connection counted =
            QObject::connect(&session, &DesktopSession::saveEnded, [&saves] { ++saves; });
        BusyProbe probe;
        QElapsedTimer sinceRead;
        const int target = row;
        QTimer::singleShot(0, view, [view, target, &sinceRead] {
            sinceRead.start();
            view->List()->selectRow(target); // as a click on it
        });
        const bool saved = RunUntil([&saves] { return saves > 0; }, 30000);
        QObject::disconnect(counted);
        if (!saved) {
            QTextStream(stdout) << "reading a message: no save came\n";
            return;
        }
        longest = std::max(longest, probe.LongestMs());
        QTextStream(stdout) << "  read " << round + 1 << ": longest stretch " << probe.LongestMs()
                            << " ms (" << probe.LongestCpuMs() << " ms of CPU), ending "
                            << probe.LongestAtMs() << " ms after the click\n";
        longestCpu = std::max(longestCpu, probe.LongestCpuMs());
        saveMs += double(sinceRead.elapsed());
        ++done;
    }
    QTextStream(stdout) << "reading a message (" << done << " times, each up to its save): "
                        << "longest interface-thread stretch " << longest << " ms (busy "
                        << longestCpu << " ms of CPU between two ticks); read mark to saved "
                        << (done ? saveMs / done : 0) << " ms (the save is gathered for 3 s)\n";
}

// This program again, started with the argument that makes it report the window's memory.
inline QString SelfPath() {
    return QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
}

// In the child: the window on the profile in folder, then its resident memory.
inline int ReportWindowMemory(const QString& folder) {
    RecordingUserInterface boxes;
    CMarvosa_smsApp app(DataPaths::InFolder(folder), QString(), &boxes);
    app.StartUp({});
    app.MainFrame()->resize(1000, 700);
    app.MainFrame()->grab();
    QTextStream(stdout) << StatusKiB("VmRSS:") << ' ' << StatusKiB("VmHWM:") << '\n';
    app.MainFrame()->close();
    return 0;
}

// In the child: runs the program (its output to /dev/null) and prints its peak resident KiB
// and exit code. A child started from a large process inherits that process's peak until it
// runs a program of its own, so a small process in between starts the one measured.
inline int ReportPeakOf(const QString& program, const QStringList& args) {
    const Child c = Run(program, args, false);
    QTextStream(stdout) << c.peakKiB << ' ' << c.exitCode << '\n';
    return 0;
}

inline void Memory(const QString& folder, const QString& cli, int records) {
    const Child window = Run(SelfPath(), {QStringLiteral("--window-memory=") + folder}, true);
    const QList<QByteArray> kib = window.out.trimmed().split(' ');
    const Child list = Run(SelfPath(),
                           {QStringLiteral("--peak-of"), cli, QStringLiteral("--data-dir"), folder,
                            QStringLiteral("list")},
                           true);
    const QList<QByteArray> peak = list.out.trimmed().split(' ');
    if (window.exitCode != 0 || kib.size() != 2 || peak.size() != 2 || peak[1] != "0") {
        QTextStream(stdout) << "resident memory: a program failed (window " << window.exitCode
                            << ", mrsms-cli list " << list.out.trimmed() << ")\n";
        return;
    }
    const long rss = kib[0].toLong();
    const long hwm = kib[1].toLong();
    const long cliPeak = peak[0].toLong();
    QTextStream(stdout) << "resident memory at " << records << " records: the window " << rss / 1024
                        << " MiB once painted (peak " << hwm / 1024 << " MiB), mrsms-cli list "
                        << cliPeak / 1024 << " MiB at its peak: " << double(rss) / double(cliPeak)
                        << "x (peak " << double(hwm) / double(cliPeak) << "x)\n";
}

// A profile holding a copy of the store file of from (or none), settings as the bench's.
inline void CopyProfile(const TempProfile& from, const TempProfile& to, bool withStore) {
    if (withStore) {
        QFile::copy(from.Paths().StorePath(), to.Paths().StorePath());
    }
    CSetting s(to.Paths());
    s.SetIsShowSplash(0);
    s.SetIsGetSmsWhenActive(0);
    s.SetIsHapus(0); // the messages stay on the phone for the next run
}

// 250 messages at 115200 baud into a copy of the store (or an empty one), by the window and by
// mrsms-cli receive: wall time and CPU of each, the window's up to the end of its save.
inline void Retrieval(const TempProfile& source, bool withStore, const QString& cli, int records) {
    VirtualPhone phone(BenchPhoneState(), {"--slow", QString::number(kBenchLineBytesPerSecond)});
    if (!phone.Start()) {
        QTextStream(stdout) << "retrieval: the virtual phone did not start\n";
        return;
    }
    const QString size = withStore ? QString::number(records) : QStringLiteral("0");
    double windowCpu = 0;
    double windowWall = 0;
    int stored = 0;
    int texts = 0;
    int steps = 0;
    int additions = 0;
    int wakeUps = 0;
    {
        TempProfile profile;
        CopyProfile(source, profile, withStore);
        RecordingUserInterface boxes;
        CMarvosa_smsApp app(profile.Paths(), phone.Device(), &boxes);
        app.StartUp({});
        app.MainFrame()->resize(1000, 700);
        app.MainFrame()->grab();
        DesktopSession& session = *app.Session();
        const int before = session.Mirror().Count();
        int saves = 0;
        QObject::connect(&session, &DesktopSession::saveEnded, [&saves] { ++saves; });
        bool started = false;
        QObject::connect(&session.Worker(), &PhoneWorker::busyChanged,
                         [&started](bool busy) { started = started || busy; });
        // What reaches the interface thread from the worker meanwhile.
        QObject::connect(&session.Ui(), &WindowUserInterface::statusChanged, [&texts] { ++texts; });
        QObject::connect(&session.Worker(), &PhoneWorker::progressChanged, [&steps] { ++steps; });
        QObject::connect(&session.Mirror(), &RecordMirror::rowsAdded,
                         [&additions] { ++additions; });
        const int wakes0 = session.Mailbox().WakeUps();
        const double cpu0 = ProcessCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        app.MainFrame()->RunCommand(CommandId::Receive);
        RunUntil([&] { return started && !session.Worker().IsBusy() && saves > 0; }, 120000);
        windowWall = double(wall.elapsed()) / 1000.0;
        windowCpu = ProcessCpuSeconds() - cpu0;
        wakeUps = session.Mailbox().WakeUps() - wakes0;
        stored = session.Mirror().Count() - before;
        app.MainFrame()->close();
    }
    TempProfile cliProfile;
    CopyProfile(source, cliProfile, withStore);
    const Child run = Run(cli,
                          {QStringLiteral("--data-dir"), cliProfile.Dir(),
                           QStringLiteral("--device"), phone.Device(), QStringLiteral("receive")},
                          false);
    QTextStream(stdout) << "retrieval of " << kBenchPhoneMessages
                        << " messages at 115200 baud into " << size << " records: the window "
                        << windowWall << " s, CPU " << windowCpu << " s ("
                        << 100.0 * windowCpu / windowWall << " %), " << stored << " stored ("
                        << texts << " status texts, " << steps << " progress steps, " << additions
                        << " additions reached the window in " << wakeUps
                        << " wake-ups); mrsms-cli receive " << run.wallSeconds << " s, CPU "
                        << run.cpuSeconds << " s (" << 100.0 * run.cpuSeconds / run.wallSeconds
                        << " %), exit " << run.exitCode << "; CPU window/cli "
                        << windowCpu / run.cpuSeconds << "x\n";
}

} // namespace WindowFigures
