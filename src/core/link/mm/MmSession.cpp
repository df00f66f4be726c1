// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/mm/MmSession.h"

#include "link/mm/MmDeviceName.h"
#include "services/UserInterface.h"

namespace {

constexpr int kEnabledState = 6;
constexpr int kFailedState = -1;

} // namespace

MmSession::MmSession(UserInterface& ui) : m_ui(ui) {}

QString MmSession::What() const {
    const QString label = m_modem.Label().mid(QStringLiteral("ModemManager: ").size());
    return QStringLiteral("the modem ") + label;
}

QString MmSession::Fail(const MmError& error) {
    m_failure = error.Describe(m_modem.path.isEmpty() ? QStringLiteral("the modems") : What());
    return m_failure;
}

bool MmSession::Open(const QString& device, Need need) {
    m_failure.clear();
    m_modem = MmModem();
    return Find(device, need) && Prepare();
}

bool MmSession::Find(const QString& device, Need need) {
    QVector<MmModem> modems;
    MmError error;
    if (!m_client.Modems(modems, error)) {
        Fail(error);
        return false;
    }
    const QString selector = MmDeviceName::Selector(device);
    const int at = PickModem(modems, selector);
    if (at < 0) {
        QStringList held;
        for (const MmModem& m : modems) {
            held.append(m.DeviceName());
        }
        const QString holds = held.isEmpty()
                                  ? QStringLiteral("it holds no modem")
                                  : QStringLiteral("it holds ") + held.join(QStringLiteral(", "));
        m_failure =
            selector.isEmpty()
                ? QStringLiteral("ModemManager holds no modem that can send and receive "
                                 "SMS (%1)")
                      .arg(holds)
                : QStringLiteral("ModemManager holds no modem %1 (%2)").arg(selector, holds);
        return false;
    }
    m_modem = modems.at(at);
    if (need == Need::Messaging && !m_modem.messaging) {
        m_failure = QStringLiteral("%1 cannot send or receive SMS through ModemManager (it has "
                                   "no Messaging interface)")
                        .arg(What());
        return false;
    }
    return true;
}

bool MmSession::Prepare() {
    if (m_modem.Locked()) {
        m_failure = QStringLiteral("The SIM of %1 asks for its %2: unlock it with the desktop's "
                                   "tools, then try again")
                        .arg(What(), MmModem::LockName(m_modem.unlockRequired));
        return false;
    }
    if (m_modem.state == kFailedState) {
        m_failure = QStringLiteral("%1 has failed in ModemManager (state failed)").arg(What());
        return false;
    }
    if (m_modem.state >= kEnabledState) {
        return true;
    }
    m_ui.SetStatus(QStringLiteral("enabling %1 through ModemManager").arg(What()));
    MmError error;
    if (!m_client.Enable(m_modem.path, error)) {
        Fail(error);
        return false;
    }
    m_modem.state = kEnabledState;
    return true;
}
