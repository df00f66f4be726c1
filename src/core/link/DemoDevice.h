#pragma once

#include "PortDevice.h"

// "demo:": the virtual phone run in-process, reached over a socket pair.
class DemoDevice {
public:
    // Starts the phone on stateFile (seeded with sample messages when it does not exist).
    static std::unique_ptr<PortDevice> Start(const QString& stateFile, QString* error);
};
