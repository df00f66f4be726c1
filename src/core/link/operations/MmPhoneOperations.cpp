// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/operations/MmPhoneOperations.h"

#include "link/mm/MmSession.h"
#include "services/UserInterface.h"
#include "settings/CSetting.h"

namespace MmPhoneOperations {

namespace {

// Tells one reason in three places: the caller's string (which may be null), the status line and
// an error box. It returns false so that callers can end with "return Fail(...)".
bool Fail(UserInterface& ui, const QString& why, QString* failure) {
    if (failure) {
        *failure = why;
    }
    ui.SetStatus(why);
    ui.MessageBox(why, QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Error);
    return false;
}

} // namespace

bool TestConnection(const DataPaths& paths, UserInterface& ui, const QString& device,
                    QString* failure) {
    MmSession session(ui);
    // Only looked at: a test enables nothing and needs no messaging.
    if (!session.Find(device, MmSession::Need::Anything)) {
        return Fail(ui, session.Failure(), failure);
    }
    // From here on the test counts as passed: a locked SIM or missing messaging adds a remark to
    // the text, but the device is still stored as the connection.
    const MmModem& m = session.Modem();
    QString text = QStringLiteral("connected to mobilephone through ModemManager") +
                   QStringLiteral(", Type:") + m.manufacturer + QStringLiteral(" \r\nModel:") +
                   m.model + QStringLiteral(" \r\nRevision:") + m.revision +
                   QStringLiteral(" \r\nIMEI:") + m.equipmentId + QStringLiteral(" \r\nState:") +
                   MmModem::StateName(m.state);
    // The lock comes first, so a locked modem gets just the remark about unlocking, even if it has
    // no messaging either.
    if (m.Locked()) {
        text += QStringLiteral(" (the SIM asks for its %1: unlock it with the desktop's tools)")
                    .arg(MmModem::LockName(m.unlockRequired));
    } else if (!m.messaging) {
        text += QStringLiteral(" (it cannot send or receive SMS through ModemManager)");
    }
    ui.MessageBox(text, QStringLiteral("Success"), MsgButtons::Ok, MsgIcon::Information);
    CSetting(paths).SetConnection(device);
    return true;
}

// Asks the session for Need::Anything because a call needs no messaging; voice is tested
// separately below, before a number is handed to ModemManager.
bool Dial(UserInterface& ui, const QString& device, const QString& number, QString* failure) {
    MmSession session(ui);
    if (!session.Open(device, MmSession::Need::Anything)) {
        return Fail(ui, session.Failure(), failure);
    }
    // Does not go through Fail because the two texts differ: the caller's string names the modem
    // and what it lacks, while the box shows a general sentence. The status line is left as it
    // was.
    if (!session.Modem().voice) {
        if (failure) {
            *failure = QStringLiteral("%1 has no voice calls in ModemManager").arg(session.What());
        }
        ui.MessageBox(QStringLiteral("sorry your mobilephone do not support this feature"),
                      QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    MmError error;
    if (!session.Client().Dial(session.Modem().path, number, error)) {
        // Both values go into a single arg call, so a percent sign in the number or the error is
        // not taken for a placeholder.
        return Fail(ui, QStringLiteral("Dialling %1 failed: %2").arg(number, session.Fail(error)),
                    failure);
    }
    // Reached once the request succeeded; it says nothing about whether the other side answers.
    ui.SetStatus(QStringLiteral("dialling %1 through ModemManager").arg(number));
    return true;
}

QString SmscNotAvailable() {
    return QStringLiteral("The service centre number cannot be read or written through "
                          "ModemManager: its D-Bus API has no call for it. Use a serial device "
                          "for it, or the desktop's modem settings.");
}

QString PhonebookNotAvailable() {
    return QStringLiteral("The phone book cannot be synchronised through ModemManager: its "
                          "D-Bus API has no phone book. Use a serial device for it.");
}

// Returns its argument unchanged, so a caller can show one of the two texts above and keep it as
// its failure in one expression.
QString TellNotAvailable(UserInterface& ui, const QString& text) {
    ui.SetStatus(text);
    ui.MessageBox(text, QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Warning);
    return text;
}

} // namespace MmPhoneOperations
