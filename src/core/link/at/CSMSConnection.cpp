// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/at/CSMSConnection.h"

#include "app/CTextFile.h"
#include "link/at/AtArgument.h"
#include "link/at/AtError.h"
#include "link/at/AtReply.h"
#include "link/at/CIrdaPort.h"
#include "link/at/ConnectionLog.h"
#include "services/Clock.h"
#include "services/UserInterface.h"
#include "settings/CSetting.h"

namespace {

// Answer lines of an exchange are read with a fixed wait, whatever the timeout setting.
constexpr int kExchangeLineMs = 5000;
constexpr int kDefaultTimeoutMs = 10000;
// The whole answer of an exchange: far more than the slowest real one (four silent line waits
// with retry are 20 s; the longest answer, a phone book's format, is a few lines).
constexpr qint64 kExchangeOverallMs = 60000;
constexpr qsizetype kExchangeMaxChars = 64 * 1024;
// The pause before AT+CMGF is sent a second time.
constexpr int kFormatRetryMs = 500;

const QString kOpenFailed =
    QStringLiteral("fail opening the connection, check your bluetooth/distance between your PDA "
                   "and mobilephone.");
const QString kNoResponse = QStringLiteral("Timeout, there's no response from mobilephone");
// A line that went away while in use was open: the open-failure text would send the user
// looking for a fault in the set-up.
const QString kLost = QStringLiteral("The connection to the mobilephone was lost: %1.");
// A phone that kept sending past every bound: the line is there, the answer is not one.
const QString kRunaway = QStringLiteral("The link to the mobilephone failed: %1.");

} // namespace

CSMSConnection::CSMSConnection(const DataPaths& paths, UserInterface& ui, Clock& clock)
    : m_paths(paths), m_ui(ui), m_clock(clock) {
    bool ok = false;
    const int ms = CSetting(paths).GetTimeout().trimmed().toInt(&ok);
    // A time-out of 0 would fail every wait at once.
    m_nTimeout = ok && ms > 0 ? ms : kDefaultTimeoutMs;
}

CSMSConnection::~CSMSConnection() = default;

QString CSMSConnection::DeviceName() const {
    if (!m_strDevice.isEmpty()) {
        return m_strDevice;
    }
    return CSetting(m_paths).GetConnection();
}

void CSMSConnection::WriteLog(const QString& text, bool append) {
    ConnectionLog(m_paths.LogPath(), &m_ui).Write(text, append);
}

bool CSMSConnection::IsCodedError(const QString& line) {
    const AtReply::Kind kind = AtReply::Classify(line).kind;
    return kind == AtReply::Kind::CmsError || kind == AtReply::Kind::CmeError;
}

bool CSMSConnection::IsErrorResult(const QString& line) {
    return AtReply::IsFinalError(AtReply::Classify(line).kind);
}

bool CSMSConnection::ReportIfLost(CIrdaPort& port) {
    if (!port.Lost()) {
        return false;
    }
    if (!m_lostReported && port.Failure() == CIrdaPort::LinkFailure::Cancelled) {
        // The user asked for it: said on the status line, not in a box.
        m_lostReported = true;
        m_lastFailure = QStringLiteral("Cancelled");
        WriteLog(QStringLiteral("Cancelled"), true);
        m_ui.SetStatus(QStringLiteral("Cancelled"));
    }
    if (!m_lostReported) {
        m_lostReported = true;
        const QString why =
            (port.Failure() == CIrdaPort::LinkFailure::Gone ? QStringLiteral("Connection lost: ")
                                                            : QStringLiteral("Link failed: ")) +
            port.LastError();
        WriteLog(why, true);
        m_ui.SetStatus(why);
        m_lastFailure = why;
        const bool gone = port.Failure() == CIrdaPort::LinkFailure::Gone;
        m_ui.MessageBox((gone ? kLost : kRunaway).arg(port.LastError()), QStringLiteral("Error"),
                        MsgButtons::Ok, MsgIcon::Error);
    }
    return true;
}

bool CSMSConnection::OpenLink(CIrdaPort& port) {
    m_ui.SetStatus(QStringLiteral("Opening connection ..."));
    const QString device = DeviceName();
    port.Close();
    port.SetDemoStateFile(DemoStateFile(m_paths));
    port.SetControl(m_control);
    m_lostReported = false;
    m_lastFailure.clear();
    if (!port.Open(device)) {
        if (ReportIfLost(port)) {
            return false; // cancelled while connecting: said on the status line
        }
        const QString why =
            QStringLiteral("Cannot open ") + device + QStringLiteral(": ") + port.LastError();
        WriteLog(why, true);
        m_ui.SetStatus(why);
        m_lastFailure = why;
        m_ui.MessageBox(kOpenFailed, QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    return true;
}

QString CSMSConnection::OpenFailedText() {
    return kOpenFailed;
}

void CSMSConnection::CloseLink(CIrdaPort& port) {
    port.Close();
}

bool CSMSConnection::Exchange(CIrdaPort& port, const QString& command, QStringList* lines,
                              bool retry) {
    return RunExchange(port, command, lines, retry, nullptr);
}

bool CSMSConnection::RunExchange(CIrdaPort& port, const QString& command, QStringList* lines,
                                 bool retry, bool* refused) {
    if (refused) {
        *refused = false;
    }
    if (!port.SendCommand(command, m_nTimeout)) {
        ReportIfLost(port);
        return false;
    }
    m_strResponse = QStringLiteral("START");
    // Per-line waits restart with every line, so a phone that keeps sending lines (or a byte
    // now and then) would hold the loop for ever: the whole answer has a deadline and a size.
    const qint64 deadline = m_clock.MonotonicMs() + kExchangeOverallMs;
    qsizetype taken = 0;
    int unexpected = 0;
    for (;;) {
        // At least a millisecond: zero would mean the port's default, not "time is up".
        ReadBounds bounds;
        bounds.overallMs = qMax<qint64>(1, deadline - m_clock.MonotonicMs());
        bounds.maxChars = kExchangeMaxChars;
        bounds.usedChars = taken;
        // Unsolicited lines, noise and the echo are skipped by the read: no answer line.
        AtReply::Reply reply;
        const bool got =
            port.ReadReply(m_strResponse, reply, kExchangeLineMs, AtReply::Mode::Answer, bounds);
        taken += LogSkipped(port);
        if (!got && ReportIfLost(port)) {
            return false;
        }
        const QString& line = m_strResponse;
        taken += line.size();
        if (!got) {
            // A time-out leaves a partial line, which is looked at like any other.
            reply = AtReply::Classify(line, AtReply::Mode::Answer, command);
        }
        if (lines && reply.kind == AtReply::Kind::Information) {
            lines->append(line);
        }
        if (refused && AtReply::IsFinalError(reply.kind)) {
            // The caller tries again: the port stays open and nothing is shown.
            WriteLog(command + QStringLiteral(" refused: ") + AtError::Describe(line), true);
            *refused = true;
            return false;
        }
        if (reply.kind == AtReply::Kind::Error) {
            port.Close();
            m_lastFailure = command + QStringLiteral(" refused: ERROR");
            m_ui.MessageBox(QStringLiteral("Error while writing AT command to mobile phone."),
                            QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Error);
            return false;
        }
        if (reply.kind == AtReply::Kind::CmsError || reply.kind == AtReply::Kind::CmeError) {
            // A final result: nothing more will come for this command.
            port.Close();
            WriteLog(AtError::Describe(line), true);
            m_lastFailure = command + QStringLiteral(" refused: ") + AtError::Describe(line);
            m_ui.MessageBox(line, QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Error);
            return false;
        }
        if (reply.kind == AtReply::Kind::Ok) {
            return true;
        }
        // Silence always counts, so that an exchange without retry cannot wait for ever.
        if (retry || !got) {
            if (++unexpected > 3) {
                port.Close();
                m_lastFailure = command + QStringLiteral(": no answer from the phone");
                m_ui.MessageBox(kNoResponse, QStringLiteral("Error"), MsgButtons::Ok,
                                MsgIcon::Error);
                return false;
            }
        }
    }
}

bool CSMSConnection::SetMessageFormat(CIrdaPort& port, bool pdu) {
    const QString command = pdu ? QStringLiteral("AT+CMGF=0") : QStringLiteral("AT+CMGF=1");
    WriteLog(command, true);
    // Some phones refuse the first one while they are still starting up: once more after a
    // short pause.
    bool refused = false;
    if (RunExchange(port, command, nullptr, true, &refused)) {
        return true;
    }
    if (!refused) {
        return false; // said so already
    }
    m_clock.SleepMs(kFormatRetryMs);
    WriteLog(command, true);
    return Exchange(port, command, nullptr, true);
}

bool CSMSConnection::DeleteMessage(CIrdaPort& port, const QString& index) {
    if (index.isEmpty()) {
        return true;
    }
    QString digits;
    QString why;
    if (!AtArgument::Index(index, digits, &why)) {
        WriteLog(QStringLiteral("Not deleted: ") + why, true);
        m_ui.MessageBox(QStringLiteral("Cannot delete the SMS: ") + why, QStringLiteral("Error"),
                        MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    const QString command = QStringLiteral("AT+CMGD=") + digits;
    WriteLog(command, true);
    return Exchange(port, command, nullptr, true);
}

qsizetype CSMSConnection::LogSkipped(CIrdaPort& port) {
    qsizetype chars = 0;
    for (const QString& skipped : port.TakeSkipped()) {
        chars += skipped.size();
        WriteLog(QStringLiteral("Unsolicited: ") + skipped, true);
    }
    return chars;
}

bool CSMSConnection::ReadAnswerLine(CIrdaPort& port, int timeoutMs, AtReply::Kind& kind) {
    // A RING or +CMTI that arrives between the command and its answer is not the answer.
    AtReply::Reply reply;
    const bool got = port.ReadReply(m_strResponse, reply, timeoutMs);
    LogSkipped(port);
    kind = reply.kind;
    return got;
}

bool CSMSConnection::ReadModelLine(CIrdaPort& port, const QString& command,
                                   const QString& writeFailed, QString& value) {
    if (!port.SendCommand(command, m_nTimeout)) {
        if (!ReportIfLost(port)) {
            Fail(writeFailed);
        }
        return false;
    }
    AtReply::Kind kind = AtReply::Kind::Empty;
    if (!ReadAnswerLine(port, m_nTimeout, kind)) {
        if (!ReportIfLost(port)) {
            Fail(QStringLiteral("Timeout 1, no response from mobilephone."));
        }
        return false;
    }
    value = m_strResponse;
    if (AtReply::IsFinalError(kind)) {
        Fail(QStringLiteral("Invalid command."));
        return false;
    }
    // A bare OK names nothing: the answer asked for is an information line.
    if (kind != AtReply::Kind::Information) {
        Fail(QStringLiteral("Wrong response."));
        return false;
    }
    if (!ReadAnswerLine(port, m_nTimeout, kind)) {
        if (!ReportIfLost(port)) {
            Fail(QStringLiteral("Timeout 2, no response from mobilephone."));
        }
        return false;
    }
    if (AtReply::IsFinalError(kind)) {
        Fail(QStringLiteral("Invalid command."));
        return false;
    }
    if (kind != AtReply::Kind::Ok) {
        Fail(QStringLiteral("Wrong response."));
        return false;
    }
    return true;
}

bool CSMSConnection::DetectModel(CIrdaPort& port, QString& manufacturer, QString& model) {
    WriteLog(QStringLiteral("Receive Handphone Model"), true);
    m_ui.SetStatus(QStringLiteral("checking mobilephone type"));
    WriteLog(QStringLiteral("AT+CGMI"), true);
    QString maker;
    if (!ReadModelLine(port, QStringLiteral("AT+CGMI"),
                       QStringLiteral("Failed to write bluetooth/serial request to device."),
                       maker)) {
        return false;
    }
    manufacturer = maker;
    m_ui.SetStatus(manufacturer);
    WriteLog(manufacturer, true);

    WriteLog(QStringLiteral("AT+GMM"), true);
    QString type;
    if (!ReadModelLine(port, QStringLiteral("AT+GMM"),
                       QStringLiteral("Failed to write request to device."), type)) {
        return false;
    }
    model = type;
    m_ui.SetStatus(QStringLiteral("Model:") + model);
    WriteLog(model, true);
    m_strModel = model;
    return true;
}

void CSMSConnection::Fail(const QString& text) {
    m_lastFailure = text;
    m_ui.MessageBox(text, QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Error);
}
