// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "phone/AtCommandLine.h"
#include "phone/CommandResult.h"

// Identification, line settings (echo, error format), ATD and the few commands an
// initialisation string carries.
namespace GeneralCommands {

// False when the command is not one of these.
bool Run(const AtCommand& cmd, CommandContext& ctx, CommandResult* result);

} // namespace GeneralCommands
