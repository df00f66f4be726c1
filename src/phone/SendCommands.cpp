// SPDX-License-Identifier: GPL-3.0-or-later
#include "phone/SendCommands.h"

#include "phone/PduHex.h"
#include "phone/SubmitPduCheck.h"

namespace {

using Form = AtCommand::Form;

// Result codes for CmsError, followed by the two outgoing <stat> values. The order of the status
// values matters: Store treats everything from kStoredUnsent upwards as outgoing.
constexpr int kOperationNotAllowed = 302;
constexpr int kInvalidPduParameter = 304;
constexpr int kMemoryFull = 322;
constexpr int kInvalidIndex = 321;
constexpr int kStoredUnsent = 2;
constexpr int kStoredSent = 3;

// <length>[,<stat>] of AT+CMGS and AT+CMGW.
bool LengthAndStatus(const AtCommand& cmd, int* length, int* status) {
    // Used twice for each message: Prompt validates with it, then Submit or Store parses the same
    // command again to recover the numbers once the PDU has arrived. The length counts TPDU octets
    // without the service-centre part.
    QVector<AtArg> args;
    if (cmd.form != Form::Set || !AtCommandLine::SplitArgs(cmd.args, &args) || args.isEmpty() ||
        args.size() > 2 || !AtCommandLine::ToInt(args[0], length) || *length < 1 || *length > 164)
        return false;
    *status = kStoredUnsent;
    return args.size() == 1 || (AtCommandLine::ToInt(args[1], status) && *status <= 3);
}

// Only decides whether to ask for the PDU; the parsed values are dropped and nothing in the state
// changes yet.
CommandResult Prompt(const AtCommand& cmd, bool statusAllowed) {
    if (cmd.form == Form::Test)
        return CommandResult::Ok();
    int length = 0, status = 0;
    // AT+CMGS shares the parser but takes no <stat>, so a comma refuses it: "18,2" is good for
    // AT+CMGW and an error for AT+CMGS.
    if (!LengthAndStatus(cmd, &length, &status) || (!statusAllowed && cmd.args.contains(',')))
        return CommandResult::Error();
    CommandResult r;
    r.prompt = true;
    return r;
}

// The answer carries the same code whatever was wrong; the particular reason travels in the
// diagnostic.
CommandResult Refused(const char* command, const QString& why) {
    CommandResult r = CommandResult::CmsError(kInvalidPduParameter);
    r.diagnostic = QStringLiteral("%1 refused: %2").arg(QLatin1String(command), why);
    return r;
}

// Common end of AT+CMGS and AT+CMSS. Callers must have checked the PDU already, since it is logged
// here as it comes.
CommandResult LogSent(const QByteArray& pdu, const char* answer, CommandContext& ctx) {
    SentMessage sent;
    sent.reference = ctx.state.NextReference();
    sent.pdu = pdu.toUpper();
    ctx.state.sent.append(sent);
    // A reference that was set explicitly must be advanced by hand, with 255 followed by 0. When
    // it is negative, NextReference works from the sent log, which the append above has already
    // moved on.
    if (ctx.state.nextReference >= 0)
        ctx.state.nextReference = (sent.reference + 1) % 256;
    CommandResult r = CommandResult::Info(answer + QByteArray::number(sent.reference));
    r.changed = true;
    return r;
}

// Semi-octets of an address ("*", "#", "a"-"c" as TS 23.040 codes them), F-filled.
bool AddressOctets(const QByteArray& digits, QByteArray* out) {
    // The position in this string is the semi-octet value, so "*" is 10 and "c" is 14. That leaves
    // 15 free as the filler.
    static const QByteArray kDigits = "0123456789*#abc";
    QByteArray nibbles;
    for (char c : digits) {
        const int v = kDigits.indexOf(static_cast<char>(QChar::toLower(uint(c))));
        if (v < 0)
            return false;
        nibbles.append(static_cast<char>(v));
    }
    if (nibbles.size() % 2)
        nibbles.append('\x0F');
    out->clear();
    // The first digit goes into the low half of each octet: "123" is padded to 1, 2, 3, F and
    // becomes 21 F3.
    for (int i = 0; i < nibbles.size(); i += 2)
        out->append(static_cast<char>(nibbles[i] | (nibbles[i + 1] << 4)));
    return true;
}

// The stored SMS-SUBMIT with another TP-DA, for AT+CMSS=<index>,<da>[,<toda>].
bool WithDestination(const QByteArray& hexPdu, const AtArg& da, const AtArg* toda,
                     QByteArray* out) {
    QByteArray number = da.value;
    int type = number.startsWith('+') ? 145 : 129;
    // The plus sign has no semi-octet; the type 145 chosen above carries its meaning, so it is
    // removed before the digits are counted and coded.
    if (number.startsWith('+'))
        number.remove(0, 1);
    if (toda && toda->present && (!AtCommandLine::ToInt(*toda, &type) || type < 128 || type > 255))
        return false;
    QByteArray bcd;
    if (!da.quoted || number.isEmpty() || number.size() > 20 || !AddressOctets(number, &bcd))
        return false;
    // Cmss passes the same variable as hexPdu and out, so the input is decoded in full here and
    // *out is written only as the last step.
    const QByteArray octets = QByteArray::fromHex(hexPdu);
    // The first octet gives the length of the service-centre part that follows it: 07 puts the
    // TPDU at offset 8 and the destination at 10, while 00 gives 1 and 3.
    const int tpdu = 1 + static_cast<unsigned char>(octets[0]);
    const int daAt = tpdu + 2; // after the first octet and TP-MR
    if (octets.size() < daAt + 2)
        return false;
    const int oldDigits = static_cast<unsigned char>(octets[daAt]);
    QByteArray rebuilt = octets.left(daAt);
    // The address length counts digits, not octets: "628123" writes 6 here and is followed by
    // three octets.
    rebuilt.append(static_cast<char>(number.size()));
    rebuilt.append(static_cast<char>(type));
    rebuilt += bcd;
    // Skips the old length, type and digits, rounding an odd count up: 11 digits occupy 6 octets,
    // so the rest of the message resumes at daAt + 8.
    rebuilt += octets.mid(daAt + 2 + (oldDigits + 1) / 2);
    *out = rebuilt.toHex().toUpper();
    return true;
}

CommandResult Cmss(const AtCommand& cmd, CommandContext& ctx) {
    if (cmd.form == Form::Test)
        return CommandResult::Ok();
    QVector<AtArg> args;
    int index = 0;
    if (cmd.form != Form::Set || !AtCommandLine::SplitArgs(cmd.args, &args) || args.isEmpty() ||
        args.size() > 3 || !AtCommandLine::ToInt(args[0], &index))
        return CommandResult::Error();
    auto mem = ctx.state.memories.find(ctx.session.writeMemory);
    if (mem == ctx.state.memories.end())
        return CommandResult::CmsError(kOperationNotAllowed);
    auto it = mem->messages.find(index);
    if (it == mem->messages.end())
        return CommandResult::CmsError(kInvalidIndex);
    if (it->status != kStoredUnsent && it->status != kStoredSent)
        return CommandResult::CmsError(kOperationNotAllowed); // a received message
    // A copy, so a destination named in the command goes into the sent log while the stored
    // message keeps its own.
    QByteArray pdu = it->pdu;
    if (args.size() >= 2 && args[1].present &&
        !WithDestination(pdu, args[1], args.size() == 3 ? &args[2] : nullptr, &pdu))
        return CommandResult::Error();
    QString why;
    // No length was announced for a stored message, so it is computed from the PDU, after any new
    // destination has changed its size.
    if (!SubmitPduCheck::Check(pdu, PduHex::TpduLength(pdu), &why))
        return Refused("AT+CMSS", why);
    // Marked only after the check has passed, so a refused message keeps its status. The changed
    // flag set by LogSent covers this edit too.
    it->status = kStoredSent;
    return LogSent(pdu, "+CMSS: ", ctx);
}

} // namespace

namespace SendCommands {

bool Run(const AtCommand& cmd, CommandContext& ctx, CommandResult* result) {
    if (cmd.name == "+CMGS")
        *result = Prompt(cmd, false);
    else if (cmd.name == "+CMGW")
        *result = Prompt(cmd, true);
    else if (cmd.name == "+CMSS")
        *result = Cmss(cmd, ctx);
    else
        return false;
    return true;
}

CommandResult Submit(const AtCommand& cmgs, const QByteArray& hexPdu, CommandContext& ctx) {
    int length = 0, status = 0;
    LengthAndStatus(cmgs, &length, &status);
    QString why;
    if (!SubmitPduCheck::Check(hexPdu, length, &why))
        return Refused("AT+CMGS", why);
    return LogSent(hexPdu, "+CMGS: ", ctx);
}

// Takes the PDU that followed the prompt of AT+CMGW and files it under the status parsed again
// from the command, 2 when none was given.
CommandResult Store(const AtCommand& cmgw, const QByteArray& hexPdu, CommandContext& ctx) {
    int length = 0, status = 0;
    LengthAndStatus(cmgw, &length, &status);
    QString why;
    // An outgoing message must be one the network would take; a received one is kept
    // as it is.
    if (status >= kStoredUnsent ? !SubmitPduCheck::Check(hexPdu, length, &why)
                                : PduHex::TpduLength(hexPdu, &why) != length) {
        // A readable PDU of the wrong length leaves no reason behind, so one is supplied here; a
        // reason already given is kept.
        if (why.isEmpty())
            why = QStringLiteral("PDU length differs from the announced %1").arg(length);
        return Refused("AT+CMGW", why);
    }
    auto mem = ctx.state.memories.find(ctx.session.writeMemory);
    if (mem == ctx.state.memories.end())
        return CommandResult::CmsError(kOperationNotAllowed);
    // Indexes start at 1, so 0 can signal a full memory. Gaps left by deletes are filled first.
    const int index = mem->FirstFreeIndex();
    if (index == 0)
        return CommandResult::CmsError(kMemoryFull);
    mem->messages.insert(index, StoredMessage{index, status, hexPdu.toUpper()});
    CommandResult r = CommandResult::Info("+CMGW: " + QByteArray::number(index));
    r.changed = true;
    return r;
}

} // namespace SendCommands
