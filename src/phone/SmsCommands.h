#pragma once

#include "phone/AtCommandLine.h"
#include "phone/CommandResult.h"

// The TS 27.005 PDU-mode commands: AT+CMGF, AT+CPMS, AT+CMGL, AT+CMGR, AT+CMGD,
// AT+CMGS (up to the prompt) and AT+CSCA.
namespace SmsCommands {

// False when the command is not one of these.
bool Run(const AtCommand& cmd, CommandContext& ctx, CommandResult* result);

// The PDU that followed the prompt of AT+CMGS=<length>: checks it and logs it as sent.
CommandResult Submit(int announcedLength, const QByteArray& hexPdu, CommandContext& ctx);

} // namespace SmsCommands
