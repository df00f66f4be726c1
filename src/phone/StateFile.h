// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "phone/PhoneState.h"

#include <QString>

// Reading and writing the phone's state file. Writes replace the file atomically and
// keep it private to the user (it holds messages and contacts).
namespace StateFile {

bool Load(const QString& path, PhoneState* out, QString* error);
bool Save(const QString& path, const PhoneState& state, QString* error);

} // namespace StateFile
