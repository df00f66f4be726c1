#pragma once

#include "link/devices/FdDevice.h"

#include <memory>

class DemoPhone;

// "demo:": the virtual phone run in-process on its own thread, reached over a socket pair.
class DemoDevice : public FdDevice {
public:
    // Starts (or reuses) the phone on stateFile, seeded with sample messages when the file
    // does not exist, and connects to it.
    static std::unique_ptr<PortDevice> Start(const QString& stateFile, QString* error);

    DemoDevice(int fd, std::shared_ptr<DemoPhone> phone);
    ~DemoDevice() override;

private:
    std::shared_ptr<DemoPhone> m_phone; // kept running while the line is open
};
