// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// How a device name of the Connection setting becomes a device: pure rules, no I/O except the
// port list.
namespace DeviceNames {
// "BTCn:" -> /dev/rfcomm(n-1), "COMn:" -> /dev/ttyS(n-1); any other name as it is.
QString MapHandheldName(const QString& name);
// 115200 for Bluetooth names ("BT" in the name, /dev/rfcomm*), otherwise 2400.
qint32 BaudRateFor(const QString& name);
// The devices a user can pick: the serial ports the system reports, the Bluetooth and
// infrared ports (/dev/rfcomm*, /dev/ircomm*), and last the names front ends registered
// ("demo:").
QStringList AvailablePorts();
} // namespace DeviceNames
