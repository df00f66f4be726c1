// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "phone/AtCommandLine.h"
#include "phone/CommandResult.h"

// What a modem manager asks of the network and the SIM before it shows a modem: AT+GCAP,
// the operator (AT+COPS), the own number (AT+CNUM) and SIM files read with AT+CRSM (the
// ICCID, the service provider name, the MNC length).
namespace NetworkCommands {

// False when the command is not one of these.
bool Run(const AtCommand& cmd, CommandContext& ctx, CommandResult* result);

} // namespace NetworkCommands
