// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "phone/AtCommandLine.h"
#include "phone/CommandResult.h"

// The TS 27.005 PDU-mode commands that read and manage the memories: AT+CSMS, AT+CMGF,
// AT+CPMS, AT+CMGL, AT+CMGR, AT+CMGD and AT+CSCA.
namespace SmsCommands {

// False when the command is not one of these.
bool Run(const AtCommand& cmd, CommandContext& ctx, CommandResult* result);

} // namespace SmsCommands
