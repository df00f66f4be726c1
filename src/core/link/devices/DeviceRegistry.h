// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/devices/PortDevice.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// Devices that a front end adds by the start of their name, such as "demo:" (the virtual phone
// in-process), which the command line, the desktop program and the tests register so that the
// core link does not link the phone. OpenPortDevice asks here before it takes a name for a
// serial device. Safe to use from any thread.
namespace DeviceRegistry {

// name: the whole device name as the user gave it; stateFile: the state file the connection
// names for an in-process phone. Null with the reason in error when it cannot be opened.
using Factory = std::function<std::unique_ptr<PortDevice>(
    const QString& name, const QString& stateFile, QString* error)>;

// prefix ends in ":" and is matched without regard to case; a later registration of the same
// prefix replaces the earlier one. listed: shown in the port list (AvailablePorts).
void Register(const QString& prefix, Factory factory, bool listed = true);
void Unregister(const QString& prefix);

// The factory whose prefix starts name; empty when none.
Factory Find(const QString& name);
// The prefixes to show in the port list, in the order registered.
QStringList ListedNames();

} // namespace DeviceRegistry
