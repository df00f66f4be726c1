#include "AtArgument.h"
#include "AtError.h"
#include "CIrdaPort.h"
#include "CSMSConnection.h"
#include "services/UserInterface.h"

namespace {

const QString kCaption = QStringLiteral("Error");
const QString kNoPrompt = QStringLiteral("Timeout, there's no response from mobile phone");
const QString kSendError = QStringLiteral("Error while sending SMS.");
const QString kNoAnswer = QStringLiteral("Timeout, there's no response from mobilephone");
constexpr char kCtrlZ = 0x1A;
// Lines other than OK or an error a phone may send after the PDU (the +CMGS: reference among
// them) before the wait is given up.
constexpr int kMaxUnexpected = 3;

bool IsLine(const QString& line, const char* word) {
    return line.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

} // namespace

bool CSMSConnection::SendPart(CIrdaPort& port, const CSMS& record, bool linked, int part,
                              int reference, int parts) {
    WriteLog(QStringLiteral("Dest:") + AtArgument::Printable(record.m_strToNumber), false);

    // The number becomes semi-octets of the PDU; anything but digits would be encoded as
    // garbage, so it is refused before the phone is asked anything.
    QString number;
    QString why;
    if (!AtArgument::Number(record.m_strToNumber, number, &why)) {
        WriteLog(why, true);
        Ui().MessageBox(QStringLiteral("Cannot send to \"%1\": %2.")
                            .arg(AtArgument::Printable(record.m_strToNumber), why),
                        kCaption, MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    const bool plus = number.startsWith(QLatin1Char('+'));
    const QString digits = plus ? number.mid(1) : number;
    m_message.m_strMessage = record.m_strText;
    m_message.m_strDestination = digits;
    m_message.m_nDestinationType =
        !plus && (digits.startsWith(QLatin1Char('0')) || digits.size() < 5) ? 0x81 : 0x91;
    m_message.m_strServiceCentre.clear();
    m_message.m_bValidityPresent = true;
    m_message.m_nValiditySeconds = 86400;
    m_message.m_bStatusReport = true;
    m_message.m_chReplacement =
        m_strReplacement.isEmpty() ? QLatin1Char('_') : m_strReplacement.at(0);

    QString pdu;
    m_message.EncodePdu(pdu, linked, part, reference, parts, record.m_bFlash != 0);
    WriteLog(QStringLiteral("PDU:") + pdu, true);
    if (pdu.isEmpty()) {
        // The encoder has said why; announcing an empty PDU would only make the phone fail.
        port.Close();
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

    const QString command = QStringLiteral("AT+CMGS=%1").arg(CSMSMessage::TpduLength(pdu));
    WriteLog(command, true);
    if (!port.SendCommand(command, m_nTimeout)) {
        if (ReportIfLost(port)) {
            return false;
        }
        port.Close();
        WriteLog(QStringLiteral("Failed when sending SMS."), true);
        Ui().MessageBox(QStringLiteral("Failed when sending SMS."), kCaption, MsgButtons::Ok,
                        MsgIcon::Error);
        return false;
    }
    if (!port.ReadLine(m_strResponse, m_nTimeout, true)) {
        if (ReportIfLost(port)) {
            return false;
        }
        port.Close();
        WriteLog(kNoPrompt, true);
        WriteLog(m_strResponse, true);
        Ui().MessageBox(kNoPrompt, kCaption, MsgButtons::Ok, MsgIcon::Error);
        Ui().MessageBox(m_strResponse, kCaption, MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    // An error instead of the prompt is final: the phone waits for no PDU, and one written
    // anyway would only sit in its command line while four time-outs run out.
    if (IsCodedError(m_strResponse)) {
        port.Close();
        WriteLog(AtError::Describe(m_strResponse), true);
        Ui().MessageBox(m_strResponse, kCaption, MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    if (IsLine(m_strResponse, "ERROR")) {
        port.Close();
        WriteLog(m_strResponse, true);
        Ui().MessageBox(kSendError, kCaption, MsgButtons::Ok, MsgIcon::Error);
        return false;
    }

    WriteLog(QStringLiteral("Sending SMS using PDU"), true);
    port.WriteAll(pdu.toLatin1() + kCtrlZ, m_nTimeout);

    WriteLog(QStringLiteral("Waiting Respon"), true);
    m_strResponse.clear();
    int unexpected = 0;
    for (;;) {
        const bool gotLine = port.ReadLine(m_strResponse, m_nTimeout);
        if (!gotLine && ReportIfLost(port)) {
            return false;
        }
        if (IsLine(m_strResponse, "ERROR")) {
            port.Close();
            Ui().MessageBox(kSendError, kCaption, MsgButtons::Ok, MsgIcon::Error);
            return false;
        }
        if (IsCodedError(m_strResponse)) {
            port.Close();
            WriteLog(AtError::Describe(m_strResponse), true);
            Ui().MessageBox(m_strResponse, kCaption, MsgButtons::Ok, MsgIcon::Error);
            return false;
        }
        if (IsLine(m_strResponse, "OK")) {
            WriteLog(QStringLiteral("Sending SMS Successfull"), true);
            return true;
        }
        if (++unexpected > kMaxUnexpected) {
            port.Close();
            Ui().MessageBox(kNoAnswer, kCaption, MsgButtons::Ok, MsgIcon::Error);
            return false;
        }
    }
}
