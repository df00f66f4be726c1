// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/mm/MmError.h"

namespace {

const char kMmErrors[] = "org.freedesktop.ModemManager1.Error.";

} // namespace

bool MmError::NoService() const {
    return name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
           name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner") ||
           name == QLatin1String("org.freedesktop.DBus.Error.NoServer") ||
           name == QLatin1String("org.freedesktop.DBus.Error.Disconnected") ||
           name == QLatin1String("org.freedesktop.DBus.Error.FileNotFound") ||
           name == QLatin1String("org.freedesktop.DBus.Error.Spawn.ServiceNotFound");
}

bool MmError::Gone() const {
    return name == QLatin1String("org.freedesktop.DBus.Error.UnknownObject") ||
           name == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod") ||
           name == QLatin1String("org.freedesktop.DBus.Error.UnknownInterface");
}

QString MmError::Describe(const QString& what) const {
    QString meaning;
    if (NoService()) {
        meaning = QStringLiteral("ModemManager is not running on the system bus");
    } else if (Gone()) {
        meaning = QStringLiteral("%1 is gone from ModemManager").arg(what);
    } else if (name.endsWith(QLatin1String(".Core.Unauthorized"))) {
        meaning = QStringLiteral("ModemManager refused %1: not authorised (polkit)").arg(what);
    } else if (name.contains(QLatin1String(".MobileEquipment.SimPin")) ||
               name.contains(QLatin1String(".MobileEquipment.SimPuk"))) {
        meaning =
            QStringLiteral("The SIM of %1 is locked: unlock it with the desktop's tools").arg(what);
    } else if (name == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
               name == QLatin1String("org.freedesktop.DBus.Error.Timeout")) {
        meaning = QStringLiteral("ModemManager did not answer in time for %1").arg(what);
    } else if (name.startsWith(QLatin1String(kMmErrors))) {
        meaning = QStringLiteral("ModemManager failed for %1").arg(what);
    } else {
        meaning = QStringLiteral("The call to ModemManager failed for %1").arg(what);
    }
    const QString detail = message.isEmpty() ? name : QStringLiteral("%1: %2").arg(name, message);
    return detail.isEmpty() ? meaning : QStringLiteral("%1 (%2)").arg(meaning, detail);
}
