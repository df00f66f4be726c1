// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "phone/PhoneState.h"

#include <QString>

// The phone of a first run without a real one: a few senders (national, international,
// alphanumeric), a message in two linked parts, a delivery report, a UCS2 text, on both
// the phone memory and the SIM, and a small phone book.
namespace DemoSeed {

PhoneState State();
bool Write(const QString& path, QString* error);

} // namespace DemoSeed
