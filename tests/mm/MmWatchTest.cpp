// SPDX-License-Identifier: GPL-3.0-or-later
// mrsms-cli watch: a message ModemManager announces is stored without a retrieval asked for;
// a serial device is polled at the scheduler's period. Both end on SIGTERM.
#include "MmFixture.h"

#include <QElapsedTimer>
#include <QProcess>
#include <csignal>

namespace {

// mrsms-cli watch on the profile, with the private bus as its system bus.
class WatchProcess {
public:
    WatchProcess(const TempProfile& profile, const QString& device) {
        m_process.setProgram(QStringLiteral(MRSMS_CLI_BIN));
        m_process.setArguments({QStringLiteral("--data-dir"), profile.Dir(),
                                QStringLiteral("--device"), device, QStringLiteral("watch")});
        m_process.start();
    }
    ~WatchProcess() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    // Waits up to ms for a line of standard output that contains text.
    bool WaitFor(const QString& text, int ms) {
        QElapsedTimer timer;
        timer.start();
        while (!m_out.contains(text)) {
            if (timer.elapsed() > ms || m_process.state() == QProcess::NotRunning) {
                return false;
            }
            m_process.waitForReadyRead(50);
            m_out += QString::fromUtf8(m_process.readAllStandardOutput());
        }
        return true;
    }
    // Waits up to ms for standard error to hold text.
    bool WaitForError(const QString& text, int ms) {
        QElapsedTimer timer;
        timer.start();
        while (!m_err.contains(text)) {
            if (timer.elapsed() > ms || m_process.state() == QProcess::NotRunning) {
                m_err += QString::fromUtf8(m_process.readAllStandardError());
                return m_err.contains(text);
            }
            m_process.waitForReadyRead(50);
            m_err += QString::fromUtf8(m_process.readAllStandardError());
        }
        return true;
    }
    // SIGTERM, then the exit code (-1 when it did not end).
    int Stop() {
        ::kill(pid_t(m_process.processId()), SIGTERM);
        if (!m_process.waitForFinished(10000) || m_process.exitStatus() != QProcess::NormalExit) {
            return -1;
        }
        return m_process.exitCode();
    }
    QString Out() const { return m_out; }
    QString Err() {
        m_err += QString::fromUtf8(m_process.readAllStandardError());
        return m_err;
    }

private:
    QProcess m_process;
    QString m_out;
    QString m_err;
};

using MmWatchTest = MmFixture;

TEST_F(MmWatchTest, StoresAMessageTheMomentModemManagerHasIt) {
    StartModemManager();
    mm->AddSms(modem, RecordedSms(QStringLiteral("deliver-national-contact")));
    WatchProcess watch(profile, QStringLiteral("mm:"));
    ASSERT_TRUE(watch.WaitFor(QStringLiteral("watching mm: through ModemManager"), 10000))
        << watch.Out().toStdString() << watch.Err().toStdString();
    // What came before it watched is stored at its start.
    ASSERT_TRUE(watch.WaitFor(QStringLiteral("Budi here"), 10000)) << watch.Out().toStdString();

    // A long message whose last part has not come yet is not stored; once whole, it is.
    QVariantMap partial = RecordedSms(QStringLiteral("receiving-incomplete"));
    const QString path = mm->Announce(modem, partial);
    QElapsedTimer arrival;
    arrival.start();
    mm->Announce(modem, RecordedSms(QStringLiteral("deliver-class0-flash")));
    ASSERT_TRUE(watch.WaitFor(QStringLiteral("Flash!"), 10000)) << watch.Out().toStdString();
    RecordProperty("ms_from_announce_to_stored", int(arrival.elapsed()));
    EXPECT_FALSE(watch.Out().contains(QStringLiteral("Part one of three")));

    mm->SetSmsProperty(path, QStringLiteral("Text"),
                       QStringLiteral("Part one of three, the rest and the end"));
    mm->SetSmsProperty(path, QStringLiteral("State"), 3u);
    mm->EmitStateChanged(path, 3u);
    ASSERT_TRUE(watch.WaitFor(QStringLiteral("Part one of three, the rest and the end"), 10000))
        << watch.Out().toStdString();

    EXPECT_EQ(watch.Stop(), 0) << watch.Err().toStdString();
    CMarvosa_smsDoc saved(profile.Paths(), ui);
    ASSERT_TRUE(saved.LoadStore());
    EXPECT_EQ(saved.Count(), 3);
}

TEST_F(MmWatchTest, WithoutModemManagerItSaysWhyAndEnds) {
    WatchProcess watch(profile, QStringLiteral("mm:"));
    EXPECT_TRUE(watch.WaitFor(QStringLiteral("watching mm:"), 10000));
    // The retrieval at its start fails and says so; it keeps listening for ModemManager.
    EXPECT_TRUE(watch.WaitForError(QStringLiteral("ModemManager is not running"), 10000))
        << watch.Err().toStdString();
    EXPECT_EQ(watch.Stop(), 0);
}

TEST(WatchSerial, PollsASerialDeviceAtTheSchedulersPeriod) {
    TempProfile profile;
    WatchProcess watch(profile, QStringLiteral("demo:"));
    ASSERT_TRUE(watch.WaitFor(
        QStringLiteral("demo: is no ModemManager modem: retrieving every 5 minute(s), the "
                       "scheduler's period (Ctrl-C ends)"),
        10000))
        << watch.Out().toStdString();
    EXPECT_TRUE(watch.WaitFor(QStringLiteral("new SMS"), 30000)) << watch.Out().toStdString();
    EXPECT_EQ(watch.Stop(), 0) << watch.Err().toStdString();
}

} // namespace
