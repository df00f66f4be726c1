// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/devices/PortDevice.h"

#include <QTcpSocket>

// A serial-over-TCP bridge (ser2net, an emulator, mrsms-phone --tcp), used in blocking mode.
class TcpDevice : public PortDevice {
public:
    // "HOST:PORT". Null with the reason in error when it cannot connect within timeoutMs, or
    // when cancelled (asked every slice of the wait) says so.
    static std::unique_ptr<TcpDevice> Connect(const QString& hostAndPort, int timeoutMs,
                                              QString* error,
                                              const std::function<bool()>& cancelled = {});

    qint64 Read(char* buffer, qint64 max) override;
    qint64 Write(const char* data, qint64 count) override;
    Wait WaitReadable(int ms) override;
    Wait WaitWritable(int ms) override;
    void Purge() override;

private:
    bool Connected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }

    QTcpSocket m_socket;
};
