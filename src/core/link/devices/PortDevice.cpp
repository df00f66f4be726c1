// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/devices/PortDevice.h"

#include "link/devices/DeviceNames.h"
#include "link/devices/DeviceRegistry.h"
#include "link/devices/FdDevice.h"
#include "link/devices/TcpDevice.h"

namespace {
constexpr int kConnectTimeoutMs = 5000;
}

std::unique_ptr<PortDevice> OpenPortDevice(const QString& name, const QString& demoStateFile,
                                           QString* error, const std::function<bool()>& cancelled) {
    if (name.startsWith(QLatin1String("tcp:"), Qt::CaseInsensitive)) {
        return TcpDevice::Connect(name.mid(4), kConnectTimeoutMs, error, cancelled);
    }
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
    return FdDevice::OpenSerial(path, DeviceNames::BaudRateFor(name), error);
}
