// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/at/AtArgument.h"
#include "link/at/AtError.h"
#include "link/at/AtReply.h"
#include "link/at/CIrdaPort.h"
#include "link/at/CSMSConnection.h"
#include "link/at/SubmitParameters.h"
#include "services/UserInterface.h"

namespace {

const QString kCaption = QStringLiteral("Error");
const QString kNoPrompt = QStringLiteral("Timeout, there's no response from mobile phone");
const QString kSendError = QStringLiteral("Error while sending SMS.");
const QString kNoAnswer = QStringLiteral("Timeout, there's no response from mobilephone");
constexpr char kCtrlZ = 0x1A;
constexpr char kEsc = 0x1B;
// How long the phone may take to answer the ESC that ends a failed text entry.
constexpr int kEscAnswerMs = 500;
// Lines other than OK or an error a phone may send after the PDU (the +CMGS: reference among
// them) before the wait is given up.
constexpr int kMaxUnexpected = 3;

// A phone left waiting for a PDU takes every later command as text: ESC ends the entry. Its
// answer is read here so that it cannot pass for the answer to the next command.
void LeaveTextEntry(CIrdaPort& port) {
    if (!port.IsOpen() || !port.WriteAll(QByteArray(1, kEsc), kEscAnswerMs)) {
        return;
    }
    QString answer;
    port.ReadLine(answer, kEscAnswerMs);
}

// Ends the part: the phone leaves text entry (once AT+CMGS was written it may be in it), the
// port is closed and the user told; logText, when given, goes to the log first.
void Fail(CSMSConnection& link, CIrdaPort& port, const QString& message,
          const QString& logText = QString(), bool textEntry = true) {
    if (textEntry) {
        LeaveTextEntry(port);
    }
    port.Close();
    if (!logText.isEmpty()) {
        link.WriteLog(logText, true);
    }
    link.Ui().MessageBox(message, kCaption, MsgButtons::Ok, MsgIcon::Error);
}

// A final error ends the part: the coded ones are shown as the phone wrote them.
bool FailOnError(CSMSConnection& link, CIrdaPort& port, const QString& line,
                 const AtReply::Reply& reply) {
    if (!AtReply::IsFinalError(reply.kind)) {
        return false;
    }
    if (link.LastPduFate() == CSMSConnection::PduFate::Unanswered) {
        link.SetPduFate(CSMSConnection::PduFate::Refused);
    }
    if (reply.kind == AtReply::Kind::Error) {
        Fail(link, port, kSendError);
    } else {
        Fail(link, port, line, AtError::Describe(line));
    }
    return true;
}

// Fills the outgoing-message parameters for the record. The number becomes semi-octets of the
// PDU; anything but digits would be encoded as garbage, so it is refused here.
bool SetParameters(CSMSConnection& link, const CSMS& record) {
    QString why;
    if (!SubmitParameters::Apply(link.m_message, record.m_strToNumber, record.m_strText, &why)) {
        link.WriteLog(why, true);
        link.Ui().MessageBox(QStringLiteral("Cannot send to \"%1\": %2.")
                                 .arg(AtArgument::Printable(record.m_strToNumber), why),
                             kCaption, MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    link.m_message.m_chReplacement =
        link.m_strReplacement.isEmpty() ? QLatin1Char('_') : link.m_strReplacement.at(0);
    return true;
}

// AT+CMGS and its prompt. An error instead of the prompt is final: the phone waits for no PDU,
// and one written anyway would only sit in its command line while four time-outs run out.
bool Submit(CSMSConnection& link, CIrdaPort& port, const QString& pdu) {
    const QString command = QStringLiteral("AT+CMGS=%1").arg(CSMSMessage::TpduLength(pdu));
    link.WriteLog(command, true);
    if (!port.SendCommand(command, link.m_nTimeout)) {
        if (!link.ReportIfLost(port)) {
            const QString failed = QStringLiteral("Failed when sending SMS.");
            Fail(link, port, failed, failed);
        }
        return false;
    }
    AtReply::Reply reply;
    if (!port.ReadReply(link.m_strResponse, reply, link.m_nTimeout, AtReply::Mode::Prompt)) {
        if (!link.ReportIfLost(port)) {
            const QString received = link.m_strResponse;
            Fail(link, port, kNoPrompt, kNoPrompt);
            // What came instead of the prompt helps to see why; an empty box would not.
            if (!received.isEmpty()) {
                link.WriteLog(received, true);
                link.Ui().MessageBox(received, kCaption, MsgButtons::Ok, MsgIcon::Error);
            }
        }
        return false;
    }
    // Another line instead of the prompt: the dialogue goes on, and the phone's answer to the
    // PDU decides.
    return !FailOnError(link, port, link.m_strResponse, reply);
}

bool IsReference(const QString& line) {
    return line.trimmed().startsWith(QLatin1String("+CMGS:"), Qt::CaseInsensitive);
}

// The reference of "+CMGS: <mr>[,<scts>]"; -1 for a number out of range or none.
int MessageReference(const QString& line) {
    const QString value = line.trimmed().mid(6).section(QLatin1Char(','), 0, 0).trimmed();
    bool ok = false;
    const int mr = value.toInt(&ok);
    return ok && mr >= 0 && mr <= 255 ? mr : -1;
}

// After the PDU: "OK", or a final error, or too many other lines. The message reference
// (+CMGS: n) comes only for a message the phone sent: once it is seen the part went, whatever
// becomes of the OK after it.
bool AwaitResult(CSMSConnection& link, CIrdaPort& port) {
    link.WriteLog(QStringLiteral("Waiting Respon"), true);
    link.m_strResponse.clear();
    int unexpected = 0;
    bool referenced = false;
    for (;;) {
        // Unsolicited lines (RING, +CMTI: ...) are skipped by the read and count for nothing.
        AtReply::Reply reply;
        const bool gotLine = port.ReadReply(link.m_strResponse, reply, link.m_nTimeout);
        if (gotLine && reply.kind == AtReply::Kind::Information &&
            IsReference(link.m_strResponse)) {
            referenced = true;
            link.SetLastReference(MessageReference(link.m_strResponse));
            link.SetPduFate(CSMSConnection::PduFate::Accepted);
            link.WriteLog(link.m_strResponse, true);
            continue;
        }
        if (reply.kind == AtReply::Kind::Ok) {
            link.SetPduFate(CSMSConnection::PduFate::Accepted);
            link.WriteLog(QStringLiteral("Sending SMS Successfull"), true);
            return true;
        }
        if (referenced &&
            (!gotLine || AtReply::IsFinalError(reply.kind) || unexpected >= kMaxUnexpected)) {
            link.WriteLog(QStringLiteral("Sent, but the phone did not end with OK: ") +
                              (gotLine ? link.m_strResponse : QStringLiteral("no answer")),
                          true);
            return true;
        }
        if (!gotLine && link.ReportIfLost(port)) {
            return false;
        }
        if (FailOnError(link, port, link.m_strResponse, reply)) {
            return false;
        }
        if (++unexpected > kMaxUnexpected) {
            Fail(link, port, kNoAnswer);
            return false;
        }
    }
}

// From AT+CMGS on, a part is finished whatever else happens: a cancel that ended the wait for
// the prompt or the result would leave the phone in text entry, or a sent part unfiled. The
// waits still end on their own time-outs and the overall deadline.
class PartInFlight {
public:
    explicit PartInFlight(CIrdaPort& port) : m_port(port), m_control(port.Control()) {
        m_port.SetControl(nullptr);
    }
    ~PartInFlight() { m_port.SetControl(m_control); }
    PartInFlight(const PartInFlight&) = delete;
    PartInFlight& operator=(const PartInFlight&) = delete;

private:
    CIrdaPort& m_port;
    OperationControl* m_control;
};

} // namespace

bool CSMSConnection::SendPart(CIrdaPort& port, const CSMS& record, bool linked, int part,
                              int reference, int parts) {
    m_pduFate = PduFate::NotWritten;
    m_lastReference = -1;
    WriteLog(QStringLiteral("Dest:") + AtArgument::Printable(record.m_strToNumber), false);
    if (!SetParameters(*this, record)) {
        return false;
    }
    QString pdu;
    const EncodeResult encoded =
        m_message.EncodePdu(pdu, linked, part, reference, parts, record.m_bFlash != 0);
    WriteLog(QStringLiteral("PDU:") + pdu, true);
    if (!encoded) {
        // Announcing an empty PDU would only make the phone fail.
        ::Fail(*this, port, encoded.error, encoded.error, false);
        return false;
    }

    WriteLog(QStringLiteral("Send AT Command"), true);
    if (!Exchange(port, QStringLiteral("AT"), nullptr, true)) {
        return false;
    }
    // Its answer is not needed, but a failure that closed the port ends the part here.
    if (!SetMessageFormat(port, true) && !port.IsOpen()) {
        return false;
    }
    const PartInFlight inFlight(port);
    if (!Submit(*this, port, pdu)) {
        return false;
    }
    WriteLog(QStringLiteral("Sending SMS using PDU"), true);
    // From here on the phone may send it, whatever it answers or fails to answer.
    m_pduFate = PduFate::Unanswered;
    port.WriteAll(pdu.toLatin1() + kCtrlZ, m_nTimeout);
    return AwaitResult(*this, port);
}
