// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/operations/PhoneOperations.h"

#include "link/at/AtArgument.h"
#include "link/at/AtError.h"
#include "link/at/AtReply.h"
#include "link/at/CIrdaPort.h"
#include "link/at/CSMSConnection.h"
#include "link/mm/MmDeviceName.h"
#include "link/operations/MmPhoneOperations.h"
#include "services/UserInterface.h"
#include "settings/CSetting.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

// Carries out single phone commands: testing a device, reading and writing the service centre
// number, and dialling. Each command first asks whether the device belongs to ModemManager and, if
// so, leaves the work or the refusal to MmPhoneOperations. Otherwise it makes a CSMSConnection and
// a CIrdaPort for itself, talks over them and closes them. The service centre commands send their
// text and let ReadUntilFinal take in the answer, while the test and the dialling use the
// connection's own exchange. The link's failure text is copied to m_lastFailure before the link
// goes out of scope.
constexpr int kSmscWaitMs = 10000;
// A phone that keeps talking without ever finishing is given up on after this many lines.
constexpr int kMaxAnswerLines = 32;

QString NoResponse() {
    return QCoreApplication::translate("PhoneOperations",
                                       "Timeout, there's no response from mobilephone");
}

// The text between the first and the second double quote.
QString QuotedPart(const QString& line) {
    const int first = line.indexOf(QLatin1Char('"'));
    if (first < 0) {
        return QString();
    }
    const int second = line.indexOf(QLatin1Char('"'), first + 1);
    // A missing closing quote gives the rest of the line. From +CSCA: "12345",145 this takes
    // 12345.
    return second < 0 ? line.mid(first + 1) : line.mid(first + 1, second - first - 1);
}

// How phones refuse ATD: a plain ERROR, or +CME ERROR: 3 (not allowed) / 4 (not supported).
bool RefusesToDial(const QString& lastLine) {
    const AtReply::Reply reply = AtReply::Classify(lastLine);
    return reply.kind == AtReply::Kind::Error ||
           (reply.kind == AtReply::Kind::CmeError && (reply.code == 3 || reply.code == 4));
}

} // namespace

PhoneOperations::PhoneOperations(const DataPaths& paths, UserInterface& ui, Clock& clock)
    : m_paths(paths), m_ui(ui), m_clock(clock) {}

QString PhoneOperations::Device() const {
    // The setting is read anew at each call, so a changed Connection counts from the next command
    // on when no device was set.
    return m_device.isEmpty() ? CSetting(m_paths).GetConnection() : m_device;
}

bool PhoneOperations::TestConnection(const QString& device, const QString& displayName) {
    m_ui.SetWaitCursor(true);
    // Cleared at the start, so that the failure of an earlier command is not taken for one of this
    // test.
    m_lastFailure.clear();
    if (MmDeviceName::IsModemManager(device)) {
        const bool ok = MmPhoneOperations::TestConnection(m_paths, m_ui, device, &m_lastFailure);
        m_ui.SetWaitCursor(false);
        return ok;
    }
    CSMSConnection link(m_paths, m_ui, m_clock);
    CIrdaPort port(m_clock);
    link.WriteLog(QStringLiteral("Tes %1 %2").arg(displayName, device), false);
    link.SetControl(m_control);
    port.SetControl(m_control);
    // The chosen entry is opened as it is, not the stored Connection.
    port.SetDemoStateFile(CSMSConnection::DemoStateFile(m_paths));
    if (!port.Open(device)) {
        // When ReportIfLost takes the failure, its text is kept and the box about a failed opening
        // is left out.
        if (link.ReportIfLost(port)) {
            m_lastFailure = link.LastFailure();
            m_ui.SetWaitCursor(false);
            return false;
        }
        const QString why =
            QStringLiteral("Cannot open ") + device + QStringLiteral(": ") + port.LastError();
        link.WriteLog(why, true);
        m_ui.SetStatus(why);
        // Set here directly, because the reason comes from the port and was not stored on the
        // link.
        m_lastFailure = why;
        m_ui.SetWaitCursor(false);
        m_ui.MessageBox(CSMSConnection::OpenFailedText(),
                        QCoreApplication::translate("PhoneOperations", "Error"), MsgButtons::Ok,
                        MsgIcon::Warning);
        return false;
    }
    link.WriteLog(QStringLiteral("AT"), true);
    // A plain AT comes first to see whether anything answers; the model is asked for only after
    // that succeeds.
    bool ok = link.Exchange(port, QStringLiteral("AT"), nullptr, true);
    if (ok) {
        QString manufacturer;
        QString model;
        ok = link.DetectModel(port, manufacturer, model);
        if (ok) {
            m_ui.MessageBox(QCoreApplication::translate(
                                "PhoneOperations", "connected to mobilephone, Type:%1 \r\nModel:%2")
                                .arg(manufacturer, model),
                            QCoreApplication::translate("PhoneOperations", "Success"),
                            MsgButtons::Ok, MsgIcon::Information);
            // Stored only when both the AT and the model query succeeded, so a failed test leaves
            // the old Connection in place.
            CSetting(m_paths).SetConnection(device);
        }
    }
    port.Close();
    m_lastFailure = link.LastFailure();
    m_ui.SetWaitCursor(false);
    return ok;
}

bool PhoneOperations::ReadUntilFinal(CIrdaPort& port, CSMSConnection& link, QStringList* info) {
    // Kept for the failure texts below, which name the command that went wrong.
    const QString command = port.LastCommand();
    QString line;
    // Each line read uses up one turn, also one that is not kept. At up to 10 seconds a line, 32
    // lines bound the wait at about 320 seconds.
    for (int n = 0; n < kMaxAnswerLines; ++n) {
        AtReply::Reply reply;
        const bool got = port.ReadReply(line, reply, kSmscWaitMs);
        // Logged before the result is looked at, so that lines skipped during a failed read reach
        // the log too.
        for (const QString& skipped : port.TakeSkipped()) {
            link.WriteLog(QStringLiteral("Unsolicited: ") + skipped, true);
        }
        if (!got) {
            // Only when ReportIfLost does not take the failure is it treated as a time-out, with
            // the port closed and a box shown; otherwise the user would be told twice.
            if (!link.ReportIfLost(port)) {
                port.Close();
                link.SetLastFailure(command + QStringLiteral(": no answer from the phone"));
                m_ui.MessageBox(NoResponse(),
                                QCoreApplication::translate("PhoneOperations", "Error"),
                                MsgButtons::Ok, MsgIcon::Error);
            }
            return false;
        }
        if (AtReply::IsFinalError(reply.kind)) {
            port.Close();
            // The failure text holds the described error, while the box shows the phone's line as
            // it came.
            link.SetLastFailure(command + QStringLiteral(" refused: ") + AtError::Describe(line));
            m_ui.MessageBox(QCoreApplication::translate("PhoneOperations", "Error : %1").arg(line),
                            QCoreApplication::translate("PhoneOperations", "Error"), MsgButtons::Ok,
                            MsgIcon::Error);
            return false;
        }
        if (reply.kind == AtReply::Kind::Ok) {
            return true;
        }
        // Writing passes null for info, since it needs no more than the final OK; reading passes a
        // list to search for the number.
        if (info && reply.kind == AtReply::Kind::Information) {
            info->append(line.trimmed());
        }
    }
    // Reached after the last allowed line without an OK or an error; the port is closed so that
    // the rest of the answer is not read as the reply to something else.
    port.Close();
    link.SetLastFailure(command + QStringLiteral(": an answer without end"));
    m_ui.MessageBox(NoResponse(), QCoreApplication::translate("PhoneOperations", "Error"),
                    MsgButtons::Ok, MsgIcon::Error);
    return false;
}

bool PhoneOperations::ReadSmsc(QString& number) {
    m_lastFailure.clear();
    // Comes before the wait cursor is set, so this return has no cursor to put back; number is
    // left as it was.
    if (MmDeviceName::IsModemManager(Device())) {
        m_lastFailure =
            MmPhoneOperations::TellNotAvailable(m_ui, MmPhoneOperations::SmscNotAvailable());
        return false;
    }
    m_ui.SetWaitCursor(true);
    CSMSConnection link(m_paths, m_ui, m_clock);
    CIrdaPort port(m_clock);
    link.SetDevice(Device());
    link.SetControl(m_control);
    QStringList info;
    // The command is sent only when the link opened, so the else branch below serves both a failed
    // opening and a failed send.
    bool ok = link.OpenLink(port) && port.SendCommand(QStringLiteral("AT+CSCA?"), kSmscWaitMs);
    if (ok) {
        ok = ReadUntilFinal(port, link, &info);
    } else {
        link.ReportIfLost(port);
    }
    // Runs on success and failure alike, even where ReadUntilFinal has already closed the port.
    link.CloseLink(port);
    // Only the answer asked for gives a number: an OK alone (one left over from an earlier
    // command, or an answer whose line the phone did not frame) says nothing of it.
    const QStringList csca = info.filter(
        QRegularExpression(QStringLiteral("^\\+CSCA:"), QRegularExpression::CaseInsensitiveOption));
    // Checked only after a good answer, so that the reason for an earlier failure is not
    // overwritten.
    if (ok && csca.isEmpty()) {
        ok = false;
        link.SetLastFailure(QStringLiteral("AT+CSCA? was answered without a +CSCA: line") +
                            (info.isEmpty()
                                 ? QString()
                                 : QStringLiteral(" (") +
                                       AtArgument::Printable(info.join(QStringLiteral(" | "))) +
                                       QLatin1Char(')')));
        m_ui.MessageBox(QCoreApplication::translate(
                            "PhoneOperations", "The phone did not tell its service centre number."),
                        QCoreApplication::translate("PhoneOperations", "Error"), MsgButtons::Ok,
                        MsgIcon::Error);
    }
    m_lastFailure = link.LastFailure();
    if (ok) {
        // If several +CSCA: lines came, the last one counts. A 12345 becomes +12345, while 012345
        // and +12345 stay as they are and an empty number gets no plus.
        number = QuotedPart(csca.last());
        if (!number.isEmpty() && !number.startsWith(QLatin1Char('0')) &&
            !number.startsWith(QLatin1Char('+'))) {
            number.prepend(QLatin1Char('+'));
        }
        m_ui.MessageBox(QCoreApplication::translate("PhoneOperations", "SMSC : %1").arg(number),
                        QCoreApplication::translate("PhoneOperations", "Success"), MsgButtons::Ok,
                        MsgIcon::Information);
    }
    m_ui.SetWaitCursor(false);
    return ok;
}

bool PhoneOperations::WriteSmsc(const QString& typed) {
    if (MmDeviceName::IsModemManager(Device())) {
        m_lastFailure =
            MmPhoneOperations::TellNotAvailable(m_ui, MmPhoneOperations::SmscNotAvailable());
        return false;
    }
    QString digits = typed;
    digits.remove(QLatin1Char('+'));
    QString checked;
    // Comparing checked with digits also refuses a number that the check returned in a changed
    // form, so what goes into the command is what was typed, less the plus.
    if (digits.isEmpty() || !AtArgument::Number(digits, checked) ||
        checked.startsWith(QLatin1Char('+')) || checked != digits) {
        m_ui.MessageBox(
            QCoreApplication::translate("PhoneOperations",
                                        "service centre number you've been entered is not valid"),
            QCoreApplication::translate("PhoneOperations", "Error"), MsgButtons::Ok,
            MsgIcon::Error);
        return false;
    }
    const MsgAnswer answer = m_ui.MessageBox(
        QCoreApplication::translate("PhoneOperations",
                                    "Warning !, this command will write the SMSC number to your "
                                    "mobile phone permanently. Do you want to continue ?"),
        QCoreApplication::translate("PhoneOperations", "Warning"), MsgButtons::YesNo,
        MsgIcon::Warning);
    // Asked after the number check and before the link is made, so any answer but Yes leaves the
    // phone untouched.
    if (answer != MsgAnswer::Yes) {
        return false;
    }
    m_ui.SetWaitCursor(true);
    m_lastFailure.clear();
    CSMSConnection link(m_paths, m_ui, m_clock);
    CIrdaPort port(m_clock);
    link.SetDevice(Device());
    link.SetControl(m_control);
    // The plus was taken off above, so the type has to carry that meaning: 12345 is sent as
    // "12345",145 and 012345 as "012345",161.
    const QString type =
        digits.startsWith(QLatin1Char('0')) ? QStringLiteral("161") : QStringLiteral("145");
    const QString command = QStringLiteral("AT+CSCA=\"") + digits + QStringLiteral("\",") + type;
    bool ok = link.OpenLink(port) && port.SendCommand(command, kSmscWaitMs);
    if (ok) {
        ok = ReadUntilFinal(port, link, nullptr);
    } else {
        link.ReportIfLost(port);
    }
    link.CloseLink(port);
    // Read after the exchange and the closing, as this is the last use of the link, which ends
    // with this method.
    m_lastFailure = link.LastFailure();
    if (ok) {
        m_ui.MessageBox(QCoreApplication::translate("PhoneOperations", "New SMSC : %1").arg(digits),
                        QCoreApplication::translate("PhoneOperations", "Success"), MsgButtons::Ok,
                        MsgIcon::Information);
    }
    m_ui.SetWaitCursor(false);
    return ok;
}

bool PhoneOperations::Dial(const QString& number) {
    if (number.isEmpty()) {
        return false;
    }
    QString checked;
    QString why;
    // The number is checked before the cursor changes and before a device is chosen, so the
    // ModemManager path and the AT path both dial the checked form.
    if (!AtArgument::Number(number, checked, &why)) {
        m_ui.MessageBox(QCoreApplication::translate("PhoneOperations", "Cannot dial: %1").arg(why),
                        QCoreApplication::translate("PhoneOperations", "Error"), MsgButtons::Ok,
                        MsgIcon::Error);
        return false;
    }
    m_ui.SetWaitCursor(true);
    m_lastFailure.clear();
    if (MmDeviceName::IsModemManager(Device())) {
        const bool ok = MmPhoneOperations::Dial(m_ui, Device(), checked, &m_lastFailure);
        m_ui.SetWaitCursor(false);
        return ok;
    }
    CSMSConnection link(m_paths, m_ui, m_clock);
    CIrdaPort port(m_clock);
    link.SetDevice(Device());
    link.SetControl(m_control);
    bool ok = false;
    if (link.OpenLink(port)) {
        // The closing semicolon asks for a voice call; without it the phone would take ATD as a
        // data call.
        ok = link.Exchange(port, QStringLiteral("atd") + checked + QStringLiteral(";"), nullptr,
                           true);
        // Only a refusal says the phone cannot dial; a time-out, a lost link or a Stop
        // already said what happened.
        if (!ok && RefusesToDial(link.LastResponse())) {
            m_ui.MessageBox(
                QCoreApplication::translate("PhoneOperations",
                                            "sorry your mobilephone do not support this feature"),
                QCoreApplication::translate("PhoneOperations", "Error"), MsgButtons::Ok,
                MsgIcon::Error);
        }
    }
    // Also reached when OpenLink failed, so the failure is picked up and the cursor put back on
    // that path as well.
    link.CloseLink(port);
    m_lastFailure = link.LastFailure();
    m_ui.SetWaitCursor(false);
    return ok;
}
