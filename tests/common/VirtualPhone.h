// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A virtual phone (mrsms-phone) on a real pseudo-terminal, for end-to-end tests of the
// phone link.
//
//   VirtualPhone phone(VirtualPhone::State({VirtualPhone::Message(1, 0, kPdu)}, {}));
//   ASSERT_TRUE(phone.Start()) << phone.Error();
//   ... open phone.Device() as the serial port, run the operation ...
//   phone.Stop();
//   EXPECT_EQ(phone.SentPdus(), QStringList{...});
//
// The state object is the phone's state file (see src/phone/PhoneState.h for every
// key). Fault options are mrsms-phone's own, for example
//   {"--error", "AT+CPMS=\"ME\""}, {"--cms-error", "500:AT+CMGS"}, {"--silent-after", "3"},
//   {"--urc", "1:RING"}, {"--slow", "960"}, {"--hangup-after", "2"}, {"--refuse-send", "1"},
//   {"--urc-inside", "2:+CMTI: \"SM\",3"}, {"--stream-after", "4"}, {"--endless-listing"},
//   {"--cpms-min", "2"}, {"--prompt-style", "bare"}, {"--echo-off"},
//   {"--urc-before", "AT+CPBR=?:RING"}, {"--cmgf-refused-once"}, {"--cmgf-forgotten"}
//   (mrsms-phone --help).
// The phone writes the file back after every change (sent PDUs, deletes, phone book
// writes, dialled numbers), so the readers below may be used while it runs as well.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

#include <csignal>
#include <sys/prctl.h>

#ifndef MRSMS_PHONE_BIN
#define MRSMS_PHONE_BIN ""
#endif

class VirtualPhone {
public:
    explicit VirtualPhone(const QJsonObject& state = State({}, {}), QStringList faults = {})
        : m_faults(std::move(faults)) {
        QFile f(StatePath());
        if (f.open(QIODevice::WriteOnly))
            f.write(QJsonDocument(state).toJson());
    }
    // A copy of a state file (a fixture under tests/data) is used, never the file itself.
    static std::unique_ptr<VirtualPhone> FromFile(const QString& path, QStringList faults = {}) {
        QFile f(path);
        QJsonObject state;
        if (f.open(QIODevice::ReadOnly))
            state = QJsonDocument::fromJson(f.readAll()).object();
        return std::make_unique<VirtualPhone>(state, std::move(faults));
    }
    // The phone of a first run (the sample messages and phone book of mrsms-phone
    // --seed-demo); null when the program is missing.
    static std::unique_ptr<VirtualPhone> Demo(QStringList faults = {}) {
        auto phone = std::make_unique<VirtualPhone>(QJsonObject(), std::move(faults));
        QProcess seed;
        seed.start(QStringLiteral(MRSMS_PHONE_BIN), {"--seed-demo", phone->StatePath()});
        if (!seed.waitForFinished(10000) || seed.exitCode() != 0)
            return nullptr;
        return phone;
    }
    ~VirtualPhone() { Stop(); }
    VirtualPhone(const VirtualPhone&) = delete;
    VirtualPhone& operator=(const VirtualPhone&) = delete;

    // A state with the given ME and SM messages (each from Message()), default identity,
    // service centre +6281100000 and empty phone books.
    static QJsonObject State(const QJsonArray& me, const QJsonArray& sm) {
        return QJsonObject{
            {"manufacturer", "Marvosa"},
            {"model", "VP-100"},
            {"smsc", "+6281100000"},
            {"memories", QJsonObject{{"ME", QJsonObject{{"capacity", 50}, {"messages", me}}},
                                     {"SM", QJsonObject{{"capacity", 20}, {"messages", sm}}}}},
            {"phonebooks",
             QJsonObject{{"ME", QJsonObject{{"capacity", 100}, {"entries", QJsonArray()}}},
                         {"SM", QJsonObject{{"capacity", 50}, {"entries", QJsonArray()}}}}}};
    }
    static QJsonObject Message(int index, int status, const QString& pdu) {
        return QJsonObject{{"index", index}, {"status", status}, {"pdu", pdu}};
    }
    static QJsonObject Entry(int index, const QString& number, int type, const QString& text) {
        return QJsonObject{{"index", index}, {"number", number}, {"type", type}, {"text", text}};
    }

    // Starts the phone and waits for it to listen. False (see Error()) when it did not.
    bool Start(int timeoutMs = 10000) {
        if (QString(MRSMS_PHONE_BIN).isEmpty()) {
            m_error = QStringLiteral("MRSMS_PHONE_BIN is not defined for this test program");
            return false;
        }
        m_process = std::make_unique<QProcess>();
        m_process->setProgram(QStringLiteral(MRSMS_PHONE_BIN));
        m_process->setArguments(QStringList{"--state", StatePath(), "--pty", Device()} + m_faults);
        // A test that dies (a crash, a kill) takes its phone with it.
        m_process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_process->start();
        QByteArray out;
        while (!out.contains('\n')) {
            if (!m_process->waitForReadyRead(timeoutMs)) {
                m_error = QStringLiteral("mrsms-phone did not get ready: %1")
                              .arg(QString::fromLocal8Bit(m_process->readAllStandardError()));
                Stop();
                return false;
            }
            out += m_process->readAllStandardOutput();
        }
        if (!out.startsWith("ready ")) {
            m_error = QStringLiteral("mrsms-phone said: %1").arg(QString::fromLocal8Bit(out));
            Stop();
            return false;
        }
        return true;
    }

    // Ends the phone (SIGTERM, then a kill if it lingers). Safe to call twice.
    void Stop() {
        if (!m_process)
            return;
        if (m_process->state() != QProcess::NotRunning) {
            m_process->terminate();
            m_stoppedCleanly = m_process->waitForFinished(5000) &&
                               m_process->exitStatus() == QProcess::NormalExit &&
                               m_process->exitCode() == 0;
            if (m_process->state() != QProcess::NotRunning) {
                m_process->kill();
                m_process->waitForFinished(5000);
            }
        }
        m_stderr += QString::fromLocal8Bit(m_process->readAllStandardError());
        m_process.reset();
    }

    bool IsRunning() const { return m_process && m_process->state() == QProcess::Running; }
    // The phone's process id while it runs (0 otherwise).
    qint64 Pid() const { return m_process ? m_process->processId() : 0; }
    // The last Stop() ended the phone by SIGTERM within 5 s, with exit code 0.
    bool StoppedCleanly() const { return m_stoppedCleanly; }
    QString Device() const { return m_dir.filePath(QStringLiteral("tty")); }
    QString StatePath() const { return m_dir.filePath(QStringLiteral("phone.json")); }
    QString Error() const { return m_error; }
    // What the phone wrote to stderr (refused PDUs say why); complete after Stop().
    QString Stderr() const { return m_stderr; }

    // The state file as the phone left it.
    QJsonObject ReadState() const {
        QFile f(StatePath());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(f.readAll()).object();
    }
    // PDUs accepted by AT+CMGS, oldest first (upper-case hex, service-centre part included).
    QStringList SentPdus() const {
        QStringList pdus;
        for (const QJsonValue& v : ReadState().value("sent").toArray())
            pdus.append(v.toObject().value("pdu").toString());
        return pdus;
    }
    // The messages left in a memory ("ME", "SM"), by index.
    QJsonArray Messages(const QString& memory) const {
        return ReadState()
            .value("memories")
            .toObject()
            .value(memory)
            .toObject()
            .value("messages")
            .toArray();
    }
    QList<int> MessageIndexes(const QString& memory) const {
        QList<int> indexes;
        for (const QJsonValue& v : Messages(memory))
            indexes.append(v.toObject().value("index").toInt());
        return indexes;
    }
    QJsonArray PhonebookEntries(const QString& book) const {
        return ReadState()
            .value("phonebooks")
            .toObject()
            .value(book)
            .toObject()
            .value("entries")
            .toArray();
    }
    QStringList Calls() const {
        QStringList calls;
        for (const QJsonValue& v : ReadState().value("calls").toArray())
            calls.append(v.toString());
        return calls;
    }

private:
    QTemporaryDir m_dir;
    QStringList m_faults;
    std::unique_ptr<QProcess> m_process;
    QString m_error;
    QString m_stderr;
    bool m_stoppedCleanly = false;
};
