// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// "mm:" names a modem that ModemManager holds: "mm:" alone the first one that can do messaging,
// "mm:ID" the one with that equipment identifier (IMEI) or D-Bus object path.
namespace MmDeviceName {

QString Prefix();
bool IsModemManager(const QString& device);
// What follows "mm:", trimmed; empty for the first modem.
QString Selector(const QString& device);
// The name of a modem by its equipment identifier, else by its object path.
QString For(const QString& equipmentId, const QString& path);

} // namespace MmDeviceName
