// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/devices/PortDevice.h"

// A device behind a file descriptor: a serial line configured with termios, or one end of a
// socket pair. Waits are poll() on the descriptor; a hang-up or an error reads as Gone.
class FdDevice : public PortDevice {
public:
    // Takes ownership of fd, which must be non-blocking.
    explicit FdDevice(int fd);
    ~FdDevice() override;
    FdDevice(const FdDevice&) = delete;
    FdDevice& operator=(const FdDevice&) = delete;

    // Opens a serial device: exclusive, 8N1, raw, no flow control, DTR and RTS dropped, at the
    // given speed. Null with the reason in error.
    static std::unique_ptr<FdDevice> OpenSerial(const QString& path, qint32 baud, QString* error);

    qint64 Read(char* buffer, qint64 max) override;
    qint64 Write(const char* data, qint64 count) override;
    Wait WaitReadable(int ms) override;
    Wait WaitWritable(int ms) override;
    void Purge() override;

    int Descriptor() const { return m_fd; }

private:
    Wait WaitFor(short events, int ms);

    int m_fd = -1;
    bool m_socket = false;
};
