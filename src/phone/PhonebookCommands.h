// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "phone/AtCommandLine.h"
#include "phone/CommandResult.h"

// The TS 27.007 phone book commands: AT+CPBS, AT+CPBR, AT+CPBW.
namespace PhonebookCommands {

// False when the command is not one of these.
bool Run(const AtCommand& cmd, CommandContext& ctx, CommandResult* result);

} // namespace PhonebookCommands
