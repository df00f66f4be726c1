// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/mm/MmModem.h"

#include "link/mm/MmDeviceName.h"

namespace {

enum ModemState { kLocked = 2, kDisabled = 3 };
enum ModemLock { kLockUnknown = 0, kLockNone = 1 };

QString BaseName(const QString& device) {
    const int slash = device.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? device : device.mid(slash + 1);
}

} // namespace

QString MmModem::ModemInterface() {
    return QStringLiteral("org.freedesktop.ModemManager1.Modem");
}
QString MmModem::MessagingInterface() {
    return QStringLiteral("org.freedesktop.ModemManager1.Modem.Messaging");
}
QString MmModem::VoiceInterface() {
    return QStringLiteral("org.freedesktop.ModemManager1.Modem.Voice");
}
QString MmModem::SmsInterface() {
    return QStringLiteral("org.freedesktop.ModemManager1.Sms");
}

MmModem MmModem::FromInterfaces(const QString& path, const QMap<QString, QVariantMap>& interfaces) {
    MmModem m;
    const auto modem = interfaces.constFind(ModemInterface());
    if (modem == interfaces.cend()) {
        return m;
    }
    const QVariantMap& p = *modem;
    m.path = path;
    m.manufacturer = p.value(QStringLiteral("Manufacturer")).toString().trimmed();
    m.model = p.value(QStringLiteral("Model")).toString().trimmed();
    m.revision = p.value(QStringLiteral("Revision")).toString().trimmed();
    m.equipmentId = p.value(QStringLiteral("EquipmentIdentifier")).toString().trimmed();
    m.primaryPort = p.value(QStringLiteral("PrimaryPort")).toString();
    m.ports = p.value(QStringLiteral("Ports")).toStringList();
    m.state = p.value(QStringLiteral("State")).toInt();
    m.unlockRequired = p.value(QStringLiteral("UnlockRequired")).toUInt();
    m.messaging = interfaces.contains(MessagingInterface());
    m.voice = interfaces.contains(VoiceInterface());
    return m;
}

QString MmModem::Label() const {
    QString name = (manufacturer + QLatin1Char(' ') + model).trimmed();
    if (name.isEmpty()) {
        name = path;
    }
    const QString id = equipmentId.isEmpty() ? primaryPort : equipmentId;
    return QStringLiteral("ModemManager: ") + name +
           (id.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(id));
}

QString MmModem::DeviceName() const {
    return MmDeviceName::For(equipmentId, path);
}

bool MmModem::Matches(const QString& selector) const {
    if (path.isEmpty()) {
        return false;
    }
    if (selector.isEmpty()) {
        return messaging;
    }
    return selector == equipmentId || selector == path;
}

bool MmModem::HoldsPort(const QString& device) const {
    const QString name = BaseName(device.trimmed());
    if (name.isEmpty()) {
        return false;
    }
    return name == primaryPort || ports.contains(name);
}

bool MmModem::Locked() const {
    return state == kLocked ||
           (unlockRequired != kLockUnknown && unlockRequired != kLockNone && state <= kDisabled);
}

QString MmModem::StateName(int state) {
    static const char* const kNames[] = {"unknown",    "initializing",  "locked",     "disabled",
                                         "disabling",  "enabling",      "enabled",    "searching",
                                         "registered", "disconnecting", "connecting", "connected"};
    if (state == -1) {
        return QStringLiteral("failed");
    }
    if (state < 0 || state >= int(sizeof kNames / sizeof kNames[0])) {
        return QStringLiteral("state %1").arg(state);
    }
    return QString::fromLatin1(kNames[state]);
}

QString MmModem::LockName(uint lock) {
    static const char* const kNames[] = {
        "unknown",     "none",        "SIM PIN",     "SIM PIN2",      "SIM PUK",      "SIM PUK2",
        "PH-SP PIN",   "PH-SP PUK",   "PH-NET PIN",  "PH-NET PUK",    "PH-SIM PIN",   "PH-CORP PIN",
        "PH-CORP PUK", "PH-FSIM PIN", "PH-FSIM PUK", "PH-NETSUB PIN", "PH-NETSUB PUK"};
    if (lock >= sizeof kNames / sizeof kNames[0]) {
        return QStringLiteral("lock %1").arg(lock);
    }
    return QString::fromLatin1(kNames[lock]);
}

int PickModem(const QVector<MmModem>& modems, const QString& selector) {
    for (int i = 0; i < modems.size(); ++i) {
        if (modems.at(i).Matches(selector)) {
            return i;
        }
    }
    return -1;
}
