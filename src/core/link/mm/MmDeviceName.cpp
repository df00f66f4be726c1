// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/mm/MmDeviceName.h"

namespace MmDeviceName {

QString Prefix() {
    return QStringLiteral("mm:");
}

bool IsModemManager(const QString& device) {
    return device.trimmed().startsWith(Prefix(), Qt::CaseInsensitive);
}

QString Selector(const QString& device) {
    return IsModemManager(device) ? device.trimmed().mid(Prefix().size()).trimmed() : QString();
}

QString For(const QString& equipmentId, const QString& path) {
    return Prefix() + (equipmentId.isEmpty() ? path : equipmentId);
}

} // namespace MmDeviceName
