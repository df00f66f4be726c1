// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

// One open byte device to the phone: a serial line, a TCP connection or the in-process demo
// phone. Reads and writes never block; the waits block on the device itself.
class PortDevice {
public:
    enum class Wait { Ready, TimedOut, Gone };

    virtual ~PortDevice() = default;

    // Bytes waiting, up to max: 0 when none, -1 when the device has gone (hang-up, error).
    virtual qint64 Read(char* buffer, qint64 max) = 0;
    // Bytes taken, 0 when the device cannot take any now, -1 when it has gone.
    virtual qint64 Write(const char* data, qint64 count) = 0;
    // Blocks up to ms for input (Ready), or for room to write.
    virtual Wait WaitReadable(int ms) = 0;
    virtual Wait WaitWritable(int ms) = 0;
    // Drops input not yet read (and output not yet sent, where the device can).
    virtual void Purge() = 0;
};

// Opens the device a name stands for: "tcp:HOST:PORT", a name a front end registered
// (DeviceRegistry: "demo:", whose state file is then demoStateFile), or a serial device path;
// the old handheld names "BTCn:" and "COMn:" are mapped first. Null with the reason in error
// when it cannot be opened. An open that waits (a TCP connect) asks cancelled at every slice
// and gives up, with the reason "cancelled", once it says yes.
std::unique_ptr<PortDevice> OpenPortDevice(const QString& name, const QString& demoStateFile,
                                           QString* error,
                                           const std::function<bool()>& cancelled = {});
