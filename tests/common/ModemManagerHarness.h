// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// ModemManager 1.20 holding a virtual phone (mrsms-phone on a pty), on a private system bus,
// for end-to-end tests of the mm: device and of the phone's ModemManager answers.
//
//   ModemManagerHarness mm;                       // the demo phone (mrsms-phone --seed-demo)
//   if (const QString why = ModemManagerHarness::WhyUnavailable(); !why.isEmpty())
//       GTEST_SKIP() << why.toStdString();
//   ASSERT_TRUE(mm.Start()) << mm.Error().toStdString();
//   qputenv("DBUS_SYSTEM_BUS_ADDRESS", mm.BusAddress().toUtf8());  // or Environment()
//   ... talk to org.freedesktop.ModemManager1 at mm.ModemPath() ...
//   mm.DeliverText("+6281234567", "Hello");      // a message reaches the phone: +CMTI
//   EXPECT_EQ(mm.Phone().SentPdus().size(), 1);  // what the phone's state file holds
//
// How it runs: tests/mm/mm-harness.sh, started as a child of the test, puts itself into a
// private mount namespace (unshare -m --propagation private) and there bind-mounts the
// polkit rules (yes to every org.freedesktop.ModemManager1.* action), ModemManager's udev
// rules folder with 79-mm-test-pty.rules (ttyS0 is a modem's primary AT port) and the phone's
// pty over /dev/ttyS0, then starts dbus-daemon (a copy of the system bus configuration
// listening on a socket in the harness's own folder), polkitd and
// `ModemManager --test-no-udev --no-auto-scan --debug`, and reports the kernel event of ttyS0.
// Only those daemons need the namespace: the test process stays outside and reaches them
// through the bus socket, which is a plain file in the folder. So every instance has its own
// namespace, folder, bus and /dev/ttyS0, and instances run in parallel under ctest.
//
// Teardown: Stop() (the destructor calls it, so a failed assertion tears down too) ends the
// script, which ends its daemons. A test process that dies closes the script's stdin, which
// ends it within a second; the daemons also get SIGTERM when the script dies (pdeathsig).
//
// What ModemManager 1.20 does with this phone (its debug log, LogPath(), shows every command):
// - the modem comes up "disabled": Modem.Enable first; it is "registered" (operator Telkomsel,
//   51010) a second or two later. Its own number (+6281299990000 on the demo phone) and the
//   SIM's ICCID are there before.
// - Messaging.List gives the messages of ME and SM, linked parts joined; a message whose
//   other parts have not come is listed with State "receiving".
// - it sets AT+CNMI=2,1,2,1,0: a delivered message comes as +CMTI, is read (AT+CMGR) and
//   announced with Messaging.Added within about 0.2 s. A +CMTI that comes while it still reads
//   the one before is lost, so the phone hands messages over one a second.
// - a status report (mrsms-phone --status-reports) comes as +CDS and becomes an SMS object of
//   its own (PduType 3, the MessageReference of the part it reports on, its DeliveryState);
//   the sent message's own DeliveryState is not changed.
// - Messaging.Delete of a joined message deletes its parts' indexes in the storage of the
//   first part only: the demo phone's linked message (ME 3 and SM 1) takes ME 3 and ME 1 (an
//   other message) and leaves SM 1.
// - the pty is mounted once: a phone option that hangs up the line (--hangup-after) leaves
//   ModemManager on the old terminal.
//
// Needs root, unshare, dbus-daemon, polkitd, ModemManager, mmcli (scripts/setup installs them)
// and /dev/ttyS0 to mount over. WhyUnavailable() says what is missing; skip the test then.

#include "VirtualPhone.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class ModemManagerHarness {
public:
    // The phone of a first run (the demo messages), with mrsms-phone options for faults.
    explicit ModemManagerHarness(QStringList phoneOptions = {});
    // A phone with a state of the test's own (VirtualPhone::State()).
    ModemManagerHarness(const QJsonObject& state, QStringList phoneOptions = {});
    ~ModemManagerHarness();
    ModemManagerHarness(const ModemManagerHarness&) = delete;
    ModemManagerHarness& operator=(const ModemManagerHarness&) = delete;

    // Empty when this machine can run the harness, else why not (for GTEST_SKIP).
    static QString WhyUnavailable();

    // Starts the phone, the bus, polkit and ModemManager and waits (up to waitSecs) until
    // ModemManager shows the modem. False with Error() (and the log's tail) when it did not.
    bool Start(int waitSecs = 45);
    // Ends everything it started; safe to call twice.
    void Stop();
    QString Error() const { return m_error; }

    // "unix:path=DIR/system_bus_socket": DBUS_SYSTEM_BUS_ADDRESS for the clients.
    QString BusAddress() const { return m_busAddress; }
    // The process environment with DBUS_SYSTEM_BUS_ADDRESS set, for a QProcess (mrsms-cli).
    QProcessEnvironment Environment() const;
    // "/org/freedesktop/ModemManager1/Modem/N".
    QString ModemPath() const { return m_modemPath; }
    // ModemManager's debug log: every AT command it sent the phone and the answer.
    QString LogPath() const;

    // The phone: its state file (sent PDUs, memories) while it runs and after.
    VirtualPhone& Phone() { return *m_phone; }
    // The folder the phone takes new messages from (mrsms-phone --inbox-drop).
    QString InboxDir() const;
    // A message reaches the phone while it runs. The phone stores it in the memory
    // AT+CPMS chose for new messages and tells ModemManager (+CMTI, as AT+CNMI asked),
    // within a fraction of a second. DeliverPdus takes SMS-DELIVER PDUs in hex, service-
    // centre part first (the parts of a linked message in turn); DeliverText one message
    // of one part. False with a reason when the file could not be written.
    bool DeliverPdus(const QByteArrayList& pdus, QString* error = nullptr);
    bool DeliverText(const QString& from, const QString& text, QString* error = nullptr);
    struct Run {
        int code = -1; // -1: it did not end in time or crashed
        QString out;
        QString err;
    };
    // mmcli with the harness's bus, e.g. Mmcli({"-m", mm.ModemPath(), "--messaging-list-sms"}).
    Run Mmcli(const QStringList& args, int timeoutMs = 30000) const;

private:
    bool StartScript(int waitSecs);
    bool Drop(const QString& suffix, const QByteArray& content, QString* error);
    QString LogTail() const;

    QTemporaryDir m_dir;
    std::unique_ptr<VirtualPhone> m_phone;
    std::unique_ptr<QProcess> m_script;
    QString m_busAddress;
    QString m_modemPath;
    QString m_error;
    int m_dropped = 0;
};
