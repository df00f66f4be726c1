// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/devices/demo/DemoDevice.h"

#include "link/devices/DeviceRegistry.h"
#include "phone/DemoPhone.h"

#include <fcntl.h>

// Presents the in-process demo phone as an ordinary descriptor device. Register puts a factory for
// "demo:" into the registry, and that factory calls Start, which gets the shared phone for a state
// file, connects to it and wraps the descriptor. Reading, writing and waiting are inherited from
// FdDevice.
DemoDevice::DemoDevice(int fd, std::shared_ptr<DemoPhone> phone)
    : FdDevice(fd), m_phone(std::move(phone)) {}

DemoDevice::~DemoDevice() = default;

void DemoDevice::Register() {
    DeviceRegistry::Register(
        QStringLiteral("demo:"),
        [](const QString& name, const QString& stateFile,
           QString* error) -> std::unique_ptr<PortDevice> {
            // The whole name has to match, in any case: "DEMO:" passes, "demo:x" is refused.
            if (name.compare(QLatin1String("demo:"), Qt::CaseInsensitive) != 0) {
                if (error) {
                    *error = QStringLiteral("the demo phone is named \"demo:\" only");
                }
                return nullptr;
            }
            return Start(stateFile, error);
        });
}

std::unique_ptr<PortDevice> DemoDevice::Start(const QString& stateFile, QString* error) {
    if (stateFile.isEmpty()) {
        if (error) {
            *error = QStringLiteral("no state file for the demo phone");
        }
        return nullptr;
    }
    std::shared_ptr<DemoPhone> phone = DemoPhone::Shared(stateFile, error);
    if (!phone) {
        return nullptr;
    }
    const int fd = phone->Connect(error);
    if (fd < 0) {
        return nullptr;
    }
    // Adds the flag to those already set. FdDevice needs it: its Purge reads until nothing is left
    // and would otherwise block.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    return std::make_unique<DemoDevice>(fd, std::move(phone));
}
