// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/operations/MmSendLink.h"

#include "link/at/CSMSConnection.h"
#include "link/mm/MmSms.h"
#include "services/UserInterface.h"

// Sends a message through a ModemManager session and reports each outcome as a Part value to the
// routine that called it. Open creates the session and SendPart needs it, so SendPart refuses when
// Open has failed, was not called, or Close has dropped the session. A refused part passes through
// Refuse, which puts the same text on the connection, in the log and in a box.
MmSendLink::MmSendLink(CSMSConnection& connection) : m_connection(connection) {}

bool MmSendLink::Open() {
    m_connection.SetLastFailure(QString());
    m_connection.WriteLog(QStringLiteral("Open connection=") + m_connection.DeviceName(), false);
    m_session = std::make_unique<MmSession>(m_connection.Ui());
    if (m_session->Open(m_connection.DeviceName())) {
        return true;
    }
    // Copied before the reset, because the session that holds the failure is destroyed there.
    const QString why = m_session->Failure();
    m_session.reset();
    m_connection.SetLastFailure(why);
    m_connection.WriteLog(why, true);
    m_connection.Ui().SetStatus(why);
    m_connection.Ui().MessageBox(why, QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Error);
    return false;
}

SendRoutineLink::Part MmSendLink::Refuse(const QString& why, Part fate) {
    m_connection.SetLastFailure(why);
    m_connection.WriteLog(why, true);
    m_connection.Ui().MessageBox(why, QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Error);
    return fate;
}

SendRoutineLink::Part MmSendLink::SendPart(const CSMS& record, bool linked, int part, int reference,
                                           int parts) {
    // Cleared first, so that after a refusal LastReference gives -1 and not the reference of the
    // message before.
    m_reference = -1;
    if (!m_session) {
        return Refuse(QStringLiteral("The SMS was not sent: the modem is not open"), Part::Refused);
    }
    MmClient& client = m_session->Client();
    const QString number = record.m_strToNumber;
    QString sms;
    MmError error;
    m_connection.WriteLog(
        QStringLiteral("Messaging.Create number=%1 text=%2").arg(number, record.m_strText.left(40)),
        true);
    if (!client.CreateSms(
            m_session->Modem().path,
            MmClient::CreateProperties(number, record.m_strText, record.m_bFlash != 0), sms,
            error)) {
        return Refuse(
            QStringLiteral("The SMS to %1 was not sent: %2").arg(number, m_session->Fail(error)),
            Part::Refused);
    }
    // CreateSms has only made the message object and filled sms with its path; this call is what
    // sends it.
    if (!client.SendSms(sms, error)) {
        // Without an answer ModemManager may still have handed it to the network.
        const bool unanswered = error.name == QLatin1String("org.freedesktop.DBus.Error.NoReply");
        return Refuse(
            QStringLiteral("The SMS to %1 was not sent: %2").arg(number, m_session->Fail(error)),
            unanswered ? Part::Unanswered : Part::Refused);
    }
    // The message has gone out by now, so a failed read of its properties does not change the
    // result: the reference stays -1 and the part is still Accepted. The mask keeps the low byte,
    // so 300 would become 44.
    QVariantMap properties;
    if (client.SmsProperties(sms, properties, error)) {
        const MmSms sent = MmSms::FromProperties(sms, properties);
        m_reference = int(sent.messageReference & 0xFF);
    }
    m_connection.WriteLog(QStringLiteral("%1 sent, reference %2").arg(sms).arg(m_reference), true);
    return Part::Accepted;
}

void MmSendLink::Close() {
    m_session.reset();
}
