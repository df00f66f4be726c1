// SPDX-License-Identifier: GPL-3.0-or-later
#include "phone/GeneralCommands.h"

namespace {

using Form = AtCommand::Form;

// Back to the stored profile: echo as at power-on.
void ResetSession(const CommandContext& ctx) {
    // The dialect decides how echo starts, so ATZ does not turn it on for a phone set up without
    // it. The operator selection mode is not among the settings reset here.
    ctx.session.echo = !ctx.Dialect().echoOff;
    ctx.session.cmee = 0;
    ctx.session.charset = "IRA";
    ctx.session.operatorFormat = 0;
    ctx.session.cnmi = CnmiSettings();
}

// Commands that only print one identity text.
CommandResult Identity(const AtCommand& cmd, const QString& value) {
    // The test form gets a bare OK, the plain command prints the value, and the read and set forms
    // are errors.
    if (cmd.form == Form::Test)
        return CommandResult::Ok();
    if (cmd.form != Form::Execute)
        return CommandResult::Error();
    return CommandResult::Info(value.toLatin1());
}

CommandResult Echo(const AtCommand& cmd, SessionSettings& s) {
    // A bare ATE counts as ATE0. A value other than 0 or 1 leaves the setting as it was.
    if (cmd.args.isEmpty() || cmd.args == "0")
        s.echo = false;
    else if (cmd.args == "1")
        s.echo = true;
    else
        return CommandResult::Error();
    return CommandResult::Ok();
}

CommandResult Cmee(const AtCommand& cmd, SessionSettings& s) {
    switch (cmd.form) {
    case Form::Test:
        return CommandResult::Info("+CMEE: (0-2)");
    case Form::Read:
        return CommandResult::Info("+CMEE: " + QByteArray::number(s.cmee));
    case Form::Set:
        // Compared as text before the conversion, so "3", "01" or an empty value is refused and
        // the old level stays.
        if (cmd.args == "0" || cmd.args == "1" || cmd.args == "2") {
            s.cmee = cmd.args.toInt();
            return CommandResult::Ok();
        }
        return CommandResult::Error();
    case Form::Execute:
        // AT+CMEE without a value selects level 0, the same as AT+CMEE=0.
        s.cmee = 0;
        return CommandResult::Ok();
    }
    return CommandResult::Error();
}

bool IsDialDigit(char c) {
    return (c >= '0' && c <= '9') || QByteArray("*#+ABCDabcd").contains(c);
}

// V.250 and TS 27.007 dial modifiers: tone, pulse, pause, wait, flash, quiet answer, and
// the CLIR / closed-user-group letters. They steer the call; they are not digits of it.
bool IsDialModifier(char c) {
    return QByteArray("TtPpWw,!@IiGg").contains(c);
}

// ATD: a voice call (";" at the end) is accepted and logged with its digits only; the
// phone has no data service.
CommandResult Dial(const AtCommand& cmd, CommandContext& ctx) {
    // Works on a copy, strips the closing ";" and then sorts each character into digit, modifier
    // or error. The arguments "T0812,34;" give a voice call to 081234: T and the comma are
    // skipped.
    QByteArray dialled = cmd.args;
    const bool voice = dialled.endsWith(';');
    if (voice)
        dialled.chop(1);
    QByteArray number;
    for (char c : dialled) {
        if (IsDialDigit(c))
            number.append(c);
        else if (!IsDialModifier(c))
            return ctx.CmeError(27);
    }
    // Reached with nothing left when the arguments were empty or held modifiers only.
    if (number.isEmpty())
        return CommandResult::Error();
    // Counts the digits kept, not the characters typed: 40 pass, 41 are refused.
    if (number.size() > 40)
        return ctx.CmeError(26);
    // Comes after the checks on the number, so a malformed data call reports its error instead of
    // NO CARRIER. Data calls are not logged.
    if (!voice)
        return CommandResult::Final("NO CARRIER");
    ctx.state.calls.append(QString::fromLatin1(number));
    CommandResult r;
    // The call list has just grown; no other command here alters the phone state.
    r.changed = true;
    return r;
}

CommandResult BasicKnown(const AtCommand& cmd, CommandContext& ctx) {
    const QByteArray& n = cmd.name;
    // Accepted whatever their arguments, and without any effect on the session.
    if (n.isEmpty() || n == "Q" || n == "&C" || n == "&D" || n == "&K" || n == "S" || n == "X" ||
        n == "H")
        return CommandResult::Ok();
    if (n == "E")
        return Echo(cmd, ctx.session);
    // Only the bare command and value 1 pass; ATV0 is an error.
    if (n == "V")
        return cmd.args.isEmpty() || cmd.args == "1" ? CommandResult::Ok() : CommandResult::Error();
    if (n == "Z" || n == "&F") {
        ResetSession(ctx);
        return CommandResult::Ok();
    }
    if (n == "I") {
        CommandResult r;
        // One entry of three lines, not three entries.
        r.entries.append(QByteArrayList{ctx.state.manufacturer.toLatin1(),
                                        ctx.state.model.toLatin1(), ctx.state.revision.toLatin1()});
        return r;
    }
    if (n == "A")
        return CommandResult::Final("NO CARRIER");
    // Only "D" gets this far, because Basic filters the names first. A name added to kKnown
    // without a branch above would be treated as a dial command.
    return Dial(cmd, ctx);
}

// False for a command this phone does not know.
bool Basic(const AtCommand& cmd, CommandContext& ctx, CommandResult* result) {
    // Must list the same names as the branches of BasicKnown; a name missing here never reaches
    // its branch. The empty name is a command line with nothing after AT.
    static const QByteArrayList kKnown{"",  "Q", "&C", "&D", "&K", "S", "X", "H",
                                       "E", "V", "Z",  "&F", "I",  "A", "D"};
    if (!kKnown.contains(cmd.name))
        return false;
    *result = BasicKnown(cmd, ctx);
    return true;
}

// Writes the result only for a command it knows. The signal quality is a fixed reading, given for
// every form except the test form.
bool Extended(const AtCommand& cmd, CommandContext& ctx, CommandResult* result) {
    const QByteArray& n = cmd.name;
    const PhoneState& st = ctx.state;
    if (n == "+CGMI" || n == "+GMI")
        *result = Identity(cmd, st.manufacturer);
    else if (n == "+CGMM" || n == "+GMM")
        *result = Identity(cmd, st.model);
    else if (n == "+CGMR" || n == "+GMR")
        *result = Identity(cmd, st.revision);
    else if (n == "+CGSN" || n == "+GSN")
        *result = Identity(cmd, st.imei);
    else if (n == "+CMEE")
        *result = Cmee(cmd, ctx.session);
    else if (n == "+CSQ")
        *result = cmd.form == Form::Test ? CommandResult::Info("+CSQ: (0-31,99),(0-7,99)")
                                         : CommandResult::Info("+CSQ: 20,99");
    else
        return false;
    return true;
}

} // namespace

namespace GeneralCommands {

bool Run(const AtCommand& cmd, CommandContext& ctx, CommandResult* result) {
    // The prefix picks the table. Extended knows only names with "+", so one starting with "^" or
    // "%" returns false without being tried as a basic command.
    if (cmd.name.startsWith('+') || cmd.name.startsWith('^') || cmd.name.startsWith('%'))
        return Extended(cmd, ctx, result);
    return Basic(cmd, ctx, result);
}

} // namespace GeneralCommands
