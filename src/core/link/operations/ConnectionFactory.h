// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/at/CSMSConnection.h"

#include <functional>
#include <memory>

// Makes the connection an operation retrieves over, set up as the profile wants it (device,
// name lookup, the sounds and LED); the operations that retrieve on their own take one, so
// that the set-up is written once, in the profile.
using ConnectionFactory = std::function<std::unique_ptr<CSMSConnection>()>;
