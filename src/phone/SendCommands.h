// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "phone/AtCommandLine.h"
#include "phone/CommandResult.h"

// Sending and storing outgoing messages in PDU mode (TS 27.005): AT+CMGS and AT+CMGW up
// to their prompt, the PDU that follows it, and AT+CMSS (send from memory).
namespace SendCommands {

// False when the command is not one of these.
bool Run(const AtCommand& cmd, CommandContext& ctx, CommandResult* result);

// The PDU typed after the prompt of AT+CMGS=<length>: checked and logged as sent.
CommandResult Submit(const AtCommand& cmgs, const QByteArray& hexPdu, CommandContext& ctx);

// The PDU typed after the prompt of AT+CMGW=<length>[,<stat>]: stored in <mem2>.
CommandResult Store(const AtCommand& cmgw, const QByteArray& hexPdu, CommandContext& ctx);

} // namespace SendCommands
