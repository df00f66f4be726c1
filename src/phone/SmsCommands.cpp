// SPDX-License-Identifier: GPL-3.0-or-later
#include "phone/SmsCommands.h"

#include "phone/PduHex.h"
#include "phone/TextModeEntry.h"

#include <algorithm>

namespace {

using Form = AtCommand::Form;

// The codes go out through CommandResult::CmsError(). 321 covers a slot that is empty or out of
// range, and an empty listing in dialects with emptyListingError. 302 covers a read memory that
// the state does not hold, and an AT+CSMS service other than 0 or 1.
constexpr int kInvalidIndex = 321;
constexpr int kInvalidPduParameter = 304;
constexpr int kOperationNotAllowed = 302;

// With memories ME and SM this gives ("ME","SM"); Cpms repeats the same list for all three
// positions.
QByteArray MemoryList(const PhoneState& st) {
    QByteArrayList names;
    for (const QString& name : st.memories.keys())
        names.append('"' + name.toLatin1() + '"');
    return '(' + names.join(',') + ')';
}

// Gives used,capacity: 3 messages in a memory of 50 read as 3,50. The state is const, so looking
// up a name it lacks yields an empty default instead of adding a memory.
QByteArray Counts(const PhoneState& st, const QString& mem) {
    const MessageMemory& m = st.memories[mem];
    return QByteArray::number(m.messages.size()) + ',' + QByteArray::number(m.capacity);
}

// The read form answers with names and counts, the set form with counts alone. A set is validated
// in full before the session is touched, so a bad third name leaves all three memories as they
// were.
CommandResult Cpms(const AtCommand& cmd, CommandContext& ctx) {
    SessionSettings& s = ctx.session;
    const PhoneState& st = ctx.state;
    if (cmd.form == Form::Test) {
        const QByteArray list = MemoryList(st);
        return CommandResult::Info("+CPMS: " + list + ',' + list + ',' + list);
    }
    if (cmd.form == Form::Read) {
        QByteArrayList parts;
        for (const QString& mem : {s.readMemory, s.writeMemory, s.recvMemory})
            parts.append('"' + mem.toLatin1() + "\"," + Counts(st, mem));
        return CommandResult::Info("+CPMS: " + parts.join(','));
    }
    QVector<AtArg> args;
    // One to three arguments are allowed, but a dialect can demand more through cpmsMin. An
    // argument left blank still counts towards that number.
    if (cmd.form != Form::Set || !AtCommandLine::SplitArgs(cmd.args, &args) || args.isEmpty() ||
        args.size() > 3 || args.size() < ctx.Dialect().cpmsMin)
        return CommandResult::Error();
    // Seeded with the current choice, so a position that is missing or not present keeps its
    // memory.
    QStringList chosen{s.readMemory, s.writeMemory, s.recvMemory};
    for (int i = 0; i < args.size(); ++i) {
        const QString name = QString::fromLatin1(args[i].value).toUpper();
        if (!args[i].present)
            continue;
        if (!st.memories.contains(name))
            return CommandResult::Error();
        chosen[i] = name;
    }
    s.readMemory = chosen[0];
    s.writeMemory = chosen[1];
    s.recvMemory = chosen[2];
    // In this dialect choosing memories drops the session back to text mode. AT+CMGF=0 has to
    // follow AT+CPMS, or Cmgl lists text entries instead of PDUs.
    if (ctx.Dialect().pduModeForgotten)
        s.textMode = true;
    return CommandResult::Info("+CPMS: " + Counts(st, chosen[0]) + ',' + Counts(st, chosen[1]) +
                               ',' + Counts(st, chosen[2]));
}

// Gives status, an empty middle field and the length, such as 1,,23. The length leaves out the
// service centre octets at the front of the PDU, so it is smaller than the octet count of the
// whole PDU.
QByteArray Header(const StoredMessage& m) {
    return QByteArray::number(m.status) + ",," + QByteArray::number(PduHex::TpduLength(m.pdu));
}

// Reading a received unread message marks it read, as TS 27.005 has it.
bool MarkRead(StoredMessage& m) {
    // Only status 0 changes; stored outgoing messages (2 and 3) keep theirs. The return value says
    // whether the state was modified and feeds CommandResult::changed.
    if (m.status != 0)
        return false;
    m.status = 1;
    return true;
}

CommandResult Cmgl(const AtCommand& cmd, CommandContext& ctx) {
    if (cmd.form == Form::Test)
        return CommandResult::Info("+CMGL: (0-4)");
    // The execute form keeps this 0, so a bare AT+CMGL lists unread messages only. The value 4
    // matches every status.
    int stat = 0;
    if (cmd.form == Form::Set) {
        QVector<AtArg> args;
        if (!AtCommandLine::SplitArgs(cmd.args, &args) || args.size() != 1 ||
            !AtCommandLine::ToInt(args[0], &stat))
            return CommandResult::Error();
        if (stat > 4)
            return CommandResult::CmsError(kInvalidPduParameter);
    } else if (cmd.form != Form::Execute) {
        return CommandResult::Error();
    }
    // Checked first because operator[] on the mutable map below would add an empty memory under an
    // unknown name.
    if (!ctx.state.memories.contains(ctx.session.readMemory))
        return CommandResult::CmsError(kOperationNotAllowed);
    CommandResult r;
    for (StoredMessage& m : ctx.state.memories[ctx.session.readMemory].messages) {
        if (stat != 4 && m.status != stat)
            continue;
        // Tested only when a further message matches: with a limit of 2 and two matches the
        // listing ends normally, and a third match cuts it. A negative limit never equals the
        // size, so nothing is cut.
        if (r.entries.size() == ctx.listingLimit) {
            // The line drops here: what was not sent stays unread.
            r.cut = true;
            break;
        }
        r.entries.append(
            ctx.session.textMode
                ? TextModeEntry::Lines(m)
                : QByteArrayList{"+CMGL: " + QByteArray::number(m.index) + ',' + Header(m),
                                 ctx.Dialect().ListedPdu(m.pdu)});
        // Done after the entry is built, so the listing still shows status 0 for a message it
        // marks read. The |= keeps a change made by an earlier message.
        r.changed |= MarkRead(m);
    }
    // Such a dialect reports error 321 when nothing matched; the others return the result without
    // entries.
    if (r.entries.isEmpty() && ctx.Dialect().emptyListingError)
        return CommandResult::CmsError(kInvalidIndex);
    return r;
}

// Parses the first argument only and leaves the count to the caller: Cmgr takes exactly one, Cmgd
// one or two.
bool OneIndex(const AtCommand& cmd, QVector<AtArg>* args, int* index) {
    return cmd.form == Form::Set && AtCommandLine::SplitArgs(cmd.args, args) && !args->isEmpty() &&
           AtCommandLine::ToInt(args->at(0), index);
}

CommandResult Cmgr(const AtCommand& cmd, CommandContext& ctx) {
    if (cmd.form == Form::Test)
        return CommandResult::Ok();
    QVector<AtArg> args;
    int index = 0;
    if (!OneIndex(cmd, &args, &index) || args.size() != 1)
        return CommandResult::Error();
    auto mem = ctx.state.memories.find(ctx.session.readMemory);
    if (mem == ctx.state.memories.end())
        return CommandResult::CmsError(kOperationNotAllowed);
    auto it = mem->messages.find(index);
    if (it == mem->messages.end())
        return CommandResult::CmsError(kInvalidIndex);
    // The header is taken before MarkRead(), so the first read of a new message reports status 0
    // and the next one reports 1.
    CommandResult r = CommandResult::Info("+CMGR: " + Header(*it));
    // The PDU joins the header's entry, giving the same header and PDU pair per message that Cmgl
    // builds.
    r.entries[0].append(ctx.Dialect().ListedPdu(it->pdu));
    r.changed = MarkRead(*it);
    return r;
}

// <delflag> of TS 27.005: which statuses a bulk delete removes.
bool DeletedByFlag(int flag, int status) {
    // Statuses are 0 received unread, 1 received read, 2 stored unsent and 3 stored sent. An
    // unsent draft (2) therefore survives flag 2 but not flag 3, which spares unread messages
    // alone.
    switch (flag) {
    case 1:
        return status == 1;
    case 2:
        return status == 1 || status == 3;
    case 3:
        return status != 0;
    // Reached with flag 4 only, since Cmgd handles 0 itself and rejects anything above 4.
    default:
        return true;
    }
}

CommandResult Cmgd(const AtCommand& cmd, CommandContext& ctx) {
    // Looked up before the form is examined because the test form lists this memory's indexes too;
    // without the memory even AT+CMGD=? fails with 302.
    auto mem = ctx.state.memories.find(ctx.session.readMemory);
    if (mem == ctx.state.memories.end())
        return CommandResult::CmsError(kOperationNotAllowed);
    if (cmd.form == Form::Test) {
        QByteArrayList used;
        // Lists the occupied slots, not the possible range: messages in 1 and 4 give (1,4),(0-4),
        // and an empty memory gives (),(0-4).
        for (int i : mem->messages.keys())
            used.append(QByteArray::number(i));
        return CommandResult::Info("+CMGD: (" + used.join(',') + "),(0-4)");
    }
    QVector<AtArg> args;
    int index = 0, flag = 0;
    if (!OneIndex(cmd, &args, &index) || args.size() > 2 ||
        (args.size() == 2 && (!AtCommandLine::ToInt(args[1], &flag) || flag > 4)))
        return CommandResult::Error();
    CommandResult r;
    // With a flag the index must still parse but is otherwise ignored: AT+CMGD=1,4 empties the
    // memory whatever slot 1 holds. Matching no message is not an error here.
    if (flag > 0) {
        for (auto it = mem->messages.begin(); it != mem->messages.end();) {
            if (DeletedByFlag(flag, it->status)) {
                // erase() returns the next element, so the iterator advances by hand only when the
                // message is kept.
                it = mem->messages.erase(it);
                r.changed = true;
            } else {
                ++it;
            }
        }
        return r;
    }
    // Without a flag an empty slot is an error, unlike in the bulk delete above.
    if (index < 1 || index > mem->capacity || !mem->messages.contains(index))
        return CommandResult::CmsError(kInvalidIndex);
    r.changed = mem->messages.remove(index) > 0;
    return r;
}

// Csca strips one leading "+" before applying this, so a "+" anywhere else is refused.
bool IsAddressChar(char c) {
    return (c >= '0' && c <= '9') || c == '*' || c == '#';
}

// Sets or reads the service centre number together with its type of number. The number must be
// quoted; the type is optional and defaults from the leading "+".
CommandResult Csca(const AtCommand& cmd, CommandContext& ctx) {
    PhoneState& st = ctx.state;
    if (cmd.form == Form::Test)
        return CommandResult::Ok();
    if (cmd.form == Form::Read)
        return CommandResult::Info("+CSCA: \"" + st.smsc.toLatin1() + "\"," +
                                   QByteArray::number(st.smscType));
    QVector<AtArg> args;
    if (cmd.form != Form::Set || !AtCommandLine::SplitArgs(cmd.args, &args) || args.isEmpty() ||
        args.size() > 2 || !args[0].quoted)
        return CommandResult::Error();
    QByteArray number = args[0].value;
    const bool plus = number.startsWith('+');
    const QByteArray digits = plus ? number.mid(1) : number;
    // The limit of 20 does not count the "+", and a lone "+" fails as empty.
    if (digits.isEmpty() || digits.size() > 20 ||
        !std::all_of(digits.begin(), digits.end(), IsAddressChar))
        return CommandResult::Error();
    int type = plus ? 145 : 129;
    // An explicit type overrides the one derived from the "+". It must have the top bit set, hence
    // 128 to 255.
    if (args.size() == 2 && (!AtCommandLine::ToInt(args[1], &type) || type < 128 || type > 255))
        return CommandResult::Error();
    // The number is kept as BCD with its type of number, so an international one reads
    // back with its "+".
    const bool international = (type & 0x70) == 0x10;
    // The type decides the sign, not what was typed: 145 is 0x91, whose type bits are 0x10, so
    // "4912",145 is stored as +4912, while "+4912",129 is stored as 4912.
    st.smsc = QString::fromLatin1(international ? '+' + digits : digits);
    st.smscType = type;
    CommandResult r;
    r.changed = true;
    return r;
}

// Phase 2+ (service 1) adds nothing this phone would do differently; both are offered.
CommandResult Csms(const AtCommand& cmd, CommandContext& ctx) {
    switch (cmd.form) {
    case Form::Test:
        return CommandResult::Info("+CSMS: (0,1)");
    case Form::Read:
        return CommandResult::Info("+CSMS: " + QByteArray::number(ctx.session.smsService) +
                                   ",1,1,1");
    case Form::Set:
        // The argument is compared as text, so 01 is refused, and the conversion below cannot
        // fail.
        if (cmd.args != "0" && cmd.args != "1")
            return CommandResult::CmsError(kOperationNotAllowed);
        ctx.session.smsService = cmd.args.toInt();
        return CommandResult::Info("+CSMS: 1,1,1");
    case Form::Execute:
        break;
    }
    return CommandResult::Error();
}

CommandResult Cmgf(const AtCommand& cmd, CommandContext& ctx) {
    SessionSettings& s = ctx.session;
    switch (cmd.form) {
    case Form::Test:
        return CommandResult::Info("+CMGF: (0)");
    case Form::Read:
        // Text mode cannot be set through this command, yet 1 is a possible answer because Cpms
        // switches it on in some dialects.
        return CommandResult::Info(s.textMode ? "+CMGF: 1" : "+CMGF: 0");
    case Form::Set:
        // A PDU-only handset: text mode is refused.
        if (cmd.args != "0")
            return CommandResult::Error();
        // Each AT+CMGF=0 is counted, refused or not, so such a dialect rejects the first one of
        // the session and accepts a repeat. The refusal leaves the mode unchanged.
        if (s.pduModeSets++ == 0 && ctx.Dialect().pduModeRefusedOnce)
            return CommandResult::Error();
        s.textMode = false;
        return CommandResult::Ok();
    case Form::Execute:
        return CommandResult::Ok();
    }
    return CommandResult::Error();
}

} // namespace

namespace SmsCommands {

// Names are matched exactly, and each handler judges the command form itself. When false is
// returned *result has not been written.
bool Run(const AtCommand& cmd, CommandContext& ctx, CommandResult* result) {
    const QByteArray& n = cmd.name;
    if (n == "+CMGF")
        *result = Cmgf(cmd, ctx);
    else if (n == "+CPMS")
        *result = Cpms(cmd, ctx);
    else if (n == "+CMGL")
        *result = Cmgl(cmd, ctx);
    else if (n == "+CMGR")
        *result = Cmgr(cmd, ctx);
    else if (n == "+CMGD")
        *result = Cmgd(cmd, ctx);
    else if (n == "+CSMS")
        *result = Csms(cmd, ctx);
    else if (n == "+CSCA")
        *result = Csca(cmd, ctx);
    else
        return false;
    return true;
}

} // namespace SmsCommands
