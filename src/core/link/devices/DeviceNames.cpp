// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/devices/DeviceNames.h"

#include "link/devices/DeviceRegistry.h"

#include <QDir>
#include <QRegularExpression>
#include <QSerialPortInfo>

namespace DeviceNames {

QString MapHandheldName(const QString& name) {
    static const QRegularExpression handheld(QStringLiteral("^(BTC|COM)([0-9]+):$"));
    const QRegularExpressionMatch m = handheld.match(name);
    if (!m.hasMatch()) {
        return name;
    }
    const int n = m.captured(2).toInt();
    // "COM0:" would become number -1, so it is passed through unchanged. A number too large for
    // int converts to 0 and ends here too.
    if (n < 1) {
        return name;
    }
    const QString base = m.captured(1) == QLatin1String("BTC") ? QStringLiteral("/dev/rfcomm")
                                                               : QStringLiteral("/dev/ttyS");
    return base + QString::number(n - 1);
}

qint32 BaudRateFor(const QString& name) {
    // The mapped name is tested as well, so that a plain "/dev/rfcomm0", which has no "BT" in it,
    // also gets 115200.
    const bool bluetooth = name.contains(QLatin1String("BT")) ||
                           MapHandheldName(name).startsWith(QLatin1String("/dev/rfcomm"));
    return bluetooth ? 115200 : 2400;
}

QStringList AvailablePorts() {
    QStringList ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        ports.append(info.systemLocation());
    }
    const QDir dev(QStringLiteral("/dev"));
    // QDir::System is needed for device nodes to be listed.
    for (const QString& name :
         dev.entryList({QStringLiteral("rfcomm*"), QStringLiteral("ircomm*")}, QDir::System)) {
        ports.append(dev.filePath(name));
    }
    // The system's list may already hold a port found in /dev.
    ports.removeDuplicates();
    ports.append(DeviceRegistry::ListedNames());
    return ports;
}

} // namespace DeviceNames
