// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModemManagerHarness.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

#ifndef MRSMS_MM_HARNESS
// Runs a virtual phone and a script that starts ModemManager on its own bus, and lets a test reach
// both from outside. Start checks the machine, then starts the phone before the script, which is
// handed the phone's device path, and reads the script's output until it names the modem. The bus
// address read on the way feeds Environment and, through it, Mmcli. Messages go in as files
// dropped into the folder the phone was given at construction. Stop takes the script down first
// and the phone last.
#define MRSMS_MM_HARNESS ""
#endif

namespace {

constexpr int kLogTailBytes = 3000;
constexpr int kQuitWaitMs = 10000;
constexpr int kStopWaitMs = 15000;
// Beyond the modem's own wait: the bus, polkit and ModemManager's start.
constexpr int kStartSlackMs = 20000;

// The sbin folders are a second try because an ordinary PATH may leave them out. Empty when
// neither search finds the program.
QString FindProgram(const QString& name) {
    QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(
            name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    return path;
}

// Gives the first obstacle found, or an empty string. The plain lookups come first and the probe
// that starts a process comes last.
QString Missing() {
    for (const char* name :
         {"unshare", "setpriv", "dbus-daemon", "dbus-send", "ModemManager", "mmcli"}) {
        if (FindProgram(QLatin1String(name)).isEmpty())
            return QStringLiteral("%1 is not installed (scripts/setup installs it)")
                .arg(QLatin1String(name));
    }
    if (!QFileInfo(QStringLiteral("/usr/lib/polkit-1/polkitd")).isExecutable())
        return QStringLiteral("polkitd is not installed (scripts/setup installs it)");
    if (!QFileInfo::exists(QStringLiteral("/dev/ttyS0")))
        return QStringLiteral("/dev/ttyS0 is missing: there is nothing to mount the pty over");
    if (!QFileInfo::exists(QStringLiteral(MRSMS_MM_HARNESS)))
        return QStringLiteral("the harness script is missing: %1").arg(MRSMS_MM_HARNESS);
    if (QString(MRSMS_PHONE_BIN).isEmpty())
        return QStringLiteral("mrsms-phone is not built");
    // Being root is not proof enough: a container may still refuse a new mount namespace. So the
    // same kind of unshare is tried once around `true`, and its stderr becomes the reason.
    QProcess probe;
    probe.start(FindProgram(QStringLiteral("unshare")), {"-m", "--propagation", "private", "true"});
    if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit ||
        probe.exitCode() != 0)
        return QStringLiteral("unshare -m does not work here: %1")
            .arg(QString::fromLocal8Bit(probe.readAllStandardError()).trimmed());
    return {};
}

} // namespace

// InboxDir() is used while m_phone is being built, which works because m_dir is declared before
// m_phone. Keep that order. Demo() may give null, which Start() reports.
ModemManagerHarness::ModemManagerHarness(QStringList phoneOptions)
    : m_phone(VirtualPhone::Demo(QStringList{"--inbox-drop", InboxDir()} + phoneOptions)) {}

ModemManagerHarness::ModemManagerHarness(const QJsonObject& state, QStringList phoneOptions)
    : m_phone(std::make_unique<VirtualPhone>(state, QStringList{"--inbox-drop", InboxDir()} +
                                                        phoneOptions)) {}

ModemManagerHarness::~ModemManagerHarness() {
    Stop();
}

QString ModemManagerHarness::WhyUnavailable() {
    if (::geteuid() != 0)
        return QStringLiteral("needs root: it mounts in a private namespace and runs ModemManager");
    // Worked out once per process, so a suite with many harnesses pays for the probe once. A
    // program installed while the test runs is not noticed.
    static const QString why = Missing();
    return why;
}

bool ModemManagerHarness::Start(int waitSecs) {
    m_error = WhyUnavailable();
    if (!m_error.isEmpty())
        return false;
    if (!m_dir.isValid() || !m_phone) {
        m_error = QStringLiteral("cannot make the phone's or the harness's folder");
        return false;
    }
    if (!m_phone->Start()) {
        m_error = m_phone->Error();
        return false;
    }
    // StartScript has already set m_error. Stop() leaves it alone, so the reason outlives the
    // cleanup.
    if (!StartScript(waitSecs)) {
        Stop();
        return false;
    }
    return true;
}

bool ModemManagerHarness::StartScript(int waitSecs) {
    m_script = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MM_HARNESS_WAIT"), QString::number(waitSecs));
    m_script->setProcessEnvironment(env);
    // Runs in the child between fork and exec, so bash itself carries the setting and gets SIGTERM
    // when its parent dies.
    m_script->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_script->start(QStringLiteral("bash"),
                    {QStringLiteral(MRSMS_MM_HARNESS), m_dir.path(), m_phone->Device()});
    // stdin stays open: its end (this process gone) is what ends the script otherwise.
    QDeadlineTimer deadline(waitSecs * 1000 + kStartSlackMs);
    QByteArray pending;
    // The modem line is the last thing waited for. With the default 45 seconds the deadline is
    // 45000 + 20000 = 65000 ms for the whole loop, not for each read.
    while (m_modemPath.isEmpty()) {
        // Buffered lines are looked for first, since waitForReadyRead reports only new data and
        // could sit out the deadline over a line that is already here.
        if (!m_script->canReadLine() && !m_script->waitForReadyRead(deadline.remainingTime())) {
            m_error = deadline.hasExpired()
                          ? QStringLiteral("the harness did not finish starting in time")
                          : QStringLiteral("the harness ended: %1")
                                .arg(QString::fromLocal8Bit(m_script->readAllStandardError()));
            m_error += LogTail();
            return false;
        }
        // One read may bring several lines. A line without its newline yet stays in QProcess's
        // buffer for the next round.
        while (m_script->canReadLine()) {
            const QString line = QString::fromLocal8Bit(m_script->readLine()).trimmed();
            // The script speaks in lines of a keyword, a space and a value, and the number given
            // to mid() is the keyword's length with its space: "modem /a/b" gives "/a/b" from
            // mid(6). Lines with other keywords are passed over.
            if (line.startsWith(QLatin1String("bus ")))
                m_busAddress = line.mid(4);
            else if (line.startsWith(QLatin1String("modem ")))
                m_modemPath = line.mid(6);
            else if (line.startsWith(QLatin1String("failed "))) {
                m_error = line.mid(7) + LogTail();
                return false;
            }
        }
    }
    return true;
}

void ModemManagerHarness::Stop() {
    if (m_script) {
        if (m_script->state() != QProcess::NotRunning) {
            // The end of its input ends the script within a second; it then ends its daemons.
            m_script->closeWriteChannel();
            // Each step is harsher than the one before: 10 s after the input closes, then SIGTERM
            // and 15 s, then SIGKILL and 15 s more. A stuck script can therefore hold the caller
            // for 40 s.
            if (!m_script->waitForFinished(kQuitWaitMs))
                m_script->terminate();
            if (!m_script->waitForFinished(kStopWaitMs)) {
                m_script->kill();
                m_script->waitForFinished(kStopWaitMs);
            }
        }
        m_script.reset();
    }
    // Last, so that the phone's terminal is still there while the script ends ModemManager.
    if (m_phone)
        m_phone->Stop();
}

QProcessEnvironment ModemManagerHarness::Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_busAddress);
    return env;
}

QString ModemManagerHarness::InboxDir() const {
    return m_dir.filePath(QStringLiteral("inbox"));
}

bool ModemManagerHarness::DeliverPdus(const QByteArrayList& pdus, QString* error) {
    // One PDU to a line, the last line ended too: two parts become "A\nB\n" in a single file.
    return Drop(QStringLiteral(".pdu"), pdus.join('\n') + '\n', error);
}

bool ModemManagerHarness::DeliverText(const QString& from, const QString& text, QString* error) {
    // A header line, an empty line, then the text as it is, so line breaks inside the text are
    // kept.
    return Drop(QStringLiteral(".txt"), "From: " + from.toUtf8() + "\n\n" + text.toUtf8(), error);
}

// Written under another name and renamed, so that the phone never takes half a file.
bool ModemManagerHarness::Drop(const QString& suffix, const QByteArray& content, QString* error) {
    // The counter gives every drop its own name, and the zeros make names sort in the order of
    // delivery: 000002 comes before 000010.
    const QString base =
        QDir(InboxDir()).filePath(QString::number(++m_dropped).rightJustified(6, '0'));
    QFile file(base + QStringLiteral(".tmp"));
    QString why;
    if (!QDir().mkpath(InboxDir()) || !file.open(QIODevice::WriteOnly))
        why = file.errorString();
    else if (file.write(content) != content.size() || !file.flush())
        why = file.errorString();
    // Closed before the rename, so the content is complete by the time the final name appears.
    file.close();
    if (why.isEmpty() && !QFile::rename(file.fileName(), base + suffix))
        why = QStringLiteral("cannot rename %1").arg(file.fileName());
    // The reason is optional for the caller; the return value tells of failure either way.
    if (!why.isEmpty() && error)
        *error = why;
    return why.isEmpty();
}

QString ModemManagerHarness::LogPath() const {
    return m_dir.filePath(QStringLiteral("mm.log"));
}

QString ModemManagerHarness::LogTail() const {
    QFile log(LogPath());
    if (!log.open(QIODevice::ReadOnly))
        return {};
    // Only the end is read: a log of 10000 bytes is read from byte 7000. The cut may fall inside a
    // line.
    if (log.size() > kLogTailBytes)
        log.seek(log.size() - kLogTailBytes);
    return QStringLiteral("\n--- end of %1:\n%2").arg(LogPath(), QString::fromUtf8(log.readAll()));
}

ModemManagerHarness::Run ModemManagerHarness::Mmcli(const QStringList& args, int timeoutMs) const {
    QProcess p;
    p.setProcessEnvironment(Environment());
    p.start(FindProgram(QStringLiteral("mmcli")), args);
    Run run;
    // A program that cannot be started returns the untouched Run, whose code is -1.
    if (!p.waitForStarted())
        return run;
    p.closeWriteChannel();
    // A timeout and a crash both count as not ended and give -1, but whatever output had arrived
    // is still returned.
    const bool ended = p.waitForFinished(timeoutMs) && p.exitStatus() == QProcess::NormalExit;
    if (!ended)
        p.kill();
    run.code = ended ? p.exitCode() : -1;
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}
