// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/devices/FdDevice.h"

#include <memory>

class DemoPhone;

// "demo:": the virtual phone run in-process on its own thread, reached over a socket pair.
// It lives in a library of its own that the front ends link (the core link does not link the
// phone); each front end calls Register() once at start.
class DemoDevice : public FdDevice {
public:
    // Makes "demo:" a device name (DeviceRegistry), listed last in the port list.
    static void Register();

    // Starts (or reuses) the phone on stateFile, seeded with sample messages when the file
    // does not exist, and connects to it.
    static std::unique_ptr<PortDevice> Start(const QString& stateFile, QString* error);

    DemoDevice(int fd, std::shared_ptr<DemoPhone> phone);
    ~DemoDevice() override;

private:
    std::shared_ptr<DemoPhone> m_phone; // kept running while the line is open
};
