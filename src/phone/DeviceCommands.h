// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "phone/AtCommandLine.h"
#include "phone/CommandResult.h"

// The TS 27.007 commands of the handset around SMS that clients ask before they start:
// AT+CFUN, AT+CPIN, AT+CREG, AT+CIMI, AT+CCLK, AT+CHUP, AT+CSCS.
namespace DeviceCommands {

// False when the command is not one of these.
bool Run(const AtCommand& cmd, CommandContext& ctx, CommandResult* result);

} // namespace DeviceCommands
