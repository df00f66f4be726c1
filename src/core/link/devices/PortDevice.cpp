// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/devices/PortDevice.h"

#include "link/devices/DeviceNames.h"
#include "link/devices/DeviceRegistry.h"
#include "link/devices/FdDevice.h"
#include "link/devices/TcpDevice.h"

namespace {
// Turns a device name into an open device by trying the kinds in a fixed order: TCP, the
// ModemManager refusal, registered names, then a serial path. The order matters because whatever
// no earlier test claims is treated as a serial device.
constexpr int kConnectTimeoutMs = 5000;
}

std::unique_ptr<PortDevice> OpenPortDevice(const QString& name, const QString& demoStateFile,
                                           QString* error, const std::function<bool()>& cancelled) {
    // The prefix is cut off by its four characters: "tcp:localhost:4000" passes on
    // "localhost:4000".
    if (name.startsWith(QLatin1String("tcp:"), Qt::CaseInsensitive)) {
        return TcpDevice::Connect(name.mid(4), kConnectTimeoutMs, error, cancelled);
    }
    if (name.trimmed().startsWith(QLatin1String("mm:"), Qt::CaseInsensitive)) {
        // Reached through ModemManager's D-Bus API, never as a line of AT commands.
        if (error) {
            *error = QStringLiteral("%1 is a modem that ModemManager holds; this command talks to "
                                    "the phone over a serial line and is not available through "
                                    "ModemManager")
                         .arg(name.trimmed());
        }
        return nullptr;
    }
    // A null factory means that nothing is registered for the name, and the search goes on.
    if (const DeviceRegistry::Factory factory = DeviceRegistry::Find(name)) {
        return factory(name, demoStateFile, error);
    }
    const QString path = DeviceNames::MapHandheldName(name);
    if (path.isEmpty()) {
        if (error) {
            *error = QStringLiteral("no device is set");
        }
        return nullptr;
    }
    // The speed is looked up by the name as given, not by the mapped path.
    return FdDevice::OpenSerial(path, DeviceNames::BaudRateFor(name), error);
}
