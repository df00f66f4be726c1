/*
 * Gets the shared phone for a state file, connects to it and wraps the descriptor as an ordinary
 * FdDevice.
 */
#include "link/devices/DemoDevice.h"

#include "phone/DemoPhone.h"

#include <fcntl.h>

DemoDevice::DemoDevice(int fd, std::shared_ptr<DemoPhone> phone)
    : FdDevice(fd), m_phone(std::move(phone)) {}

DemoDevice::~DemoDevice() = default;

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
    // FdDevice needs a non-blocking descriptor, or an empty read would stall. The flags already
    // set are kept.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    return std::make_unique<DemoDevice>(fd, std::move(phone));
}
