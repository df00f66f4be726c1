// SPDX-License-Identifier: GPL-3.0-or-later
#include "phone/DeviceCommands.h"

#include <QRegularExpression>

#include <cstdlib>

namespace {

using Form = AtCommand::Form;

constexpr int kNotAllowed = 3;

// Checks the first parameter against max and leaves the full list in args, so that each caller
// decides how many parameters it accepts. The empty check has to come before at(0).
bool OneNumber(const AtCommand& cmd, int max, int* value, QVector<AtArg>* args) {
    return AtCommandLine::SplitArgs(cmd.args, args) && !args->isEmpty() &&
           AtCommandLine::ToInt(args->at(0), value) && *value <= max;
}

CommandResult Cfun(const AtCommand& cmd, CommandContext& ctx) {
    switch (cmd.form) {
    case Form::Test:
        return CommandResult::Info("+CFUN: (0,1,4),(0,1)");
    case Form::Read:
        return CommandResult::Info("+CFUN: " + QByteArray::number(ctx.session.fun));
    case Form::Set: {
        QVector<AtArg> args;
        int fun = 0, reset = 0;
        // The limit of 4 still lets 2 and 3 through, hence the explicit list. A second parameter
        // must be a number no greater than 1, but it is only validated: "AT+CFUN=1,1" stores 1 and
        // resets nothing.
        if (!OneNumber(cmd, 4, &fun, &args) || (fun != 0 && fun != 1 && fun != 4) ||
            args.size() > 2 ||
            (args.size() == 2 && (!AtCommandLine::ToInt(args[1], &reset) || reset > 1)))
            return CommandResult::Error();
        ctx.session.fun = fun;
        return CommandResult::Ok();
    }
    case Form::Execute:
        break;
    }
    return CommandResult::Error();
}

// No PIN is asked: the SIM is ready, and entering one is not allowed.
CommandResult Cpin(const AtCommand& cmd, CommandContext& ctx) {
    if (cmd.form == Form::Read)
        return CommandResult::Info("+CPIN: READY");
    if (cmd.form == Form::Test)
        return CommandResult::Ok();
    // Set and Execute both end here. The wording follows AT+CMEE, unlike the plain ERROR other
    // handlers in this file give for a bad form.
    return ctx.CmeError(kNotAllowed);
}

// Registered on the home network; <n> only says how much of it to tell.
CommandResult Creg(const AtCommand& cmd, CommandContext& ctx) {
    switch (cmd.form) {
    case Form::Test:
        return CommandResult::Info("+CREG: (0-2)");
    case Form::Read: {
        QByteArray line = "+CREG: " + QByteArray::number(ctx.session.cregMode) + ",1";
        // Mode 2 adds two quoted codes to the answer: +CREG: 2,1,"00A1","1B2C". Modes 0 and 1 stop
        // after the status.
        if (ctx.session.cregMode == 2)
            line += ",\"00A1\",\"1B2C\"";
        return CommandResult::Info(line);
    }
    case Form::Set: {
        QVector<AtArg> args;
        int n = 0;
        if (!OneNumber(cmd, 2, &n, &args) || args.size() != 1)
            return CommandResult::Error();
        ctx.session.cregMode = n;
        return CommandResult::Ok();
    }
    case Form::Execute:
        // AT+CREG without a value acts as AT+CREG=0.
        ctx.session.cregMode = 0;
        return CommandResult::Ok();
    }
    return CommandResult::Error();
}

CommandResult Cimi(const AtCommand& cmd, CommandContext& ctx) {
    if (cmd.form == Form::Test)
        return CommandResult::Ok();
    if (cmd.form != Form::Execute)
        return CommandResult::Error();
    return CommandResult::Info(ctx.state.imsi.toLatin1());
}

QByteArray ClockText(const CommandContext& ctx) {
    const int quarters = ctx.session.clockZoneQuarters;
    // The offset corrects the phone's clock in UTC and the zone is added on top, 900 seconds a
    // quarter. With offset 0 and zone 28, 05:00:00 UTC is shown as 12:00:00+28.
    const QDateTime local = ctx.now.toUTC().addSecs(ctx.session.clockOffsetSecs + quarters * 900);
    // The sign is written apart from the digits so that padding lands between them: -4 quarters
    // becomes "-04".
    const QByteArray zone =
        (quarters < 0 ? "-" : "+") + QByteArray::number(std::abs(quarters)).rightJustified(2, '0');
    return "\"" + local.toString(QStringLiteral("yy/MM/dd,HH:mm:ss")).toLatin1() + zone + "\"";
}

// "yy/MM/dd,hh:mm:ss±zz" (the zone in quarter hours) as TS 27.007 writes it.
bool ReadClock(const QByteArray& text, QDateTime* local, int* quarters) {
    // Checks the shape only; "26/02/30" passes here and is turned down by isValid() below. The
    // zone may be left out, and its empty captures then convert to 0.
    static const QRegularExpression form(QStringLiteral(
        "^(\\d\\d)/(\\d\\d)/(\\d\\d),(\\d\\d):(\\d\\d):(\\d\\d)(?:([+-])(\\d\\d))?$"));
    const auto m = form.match(QString::fromLatin1(text));
    if (!m.hasMatch())
        return false;
    // Two year digits always mean 2000 to 2099.
    const QDate date(2000 + m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    *quarters = m.captured(8).toInt() * (m.captured(7) == QLatin1String("-") ? -1 : 1);
    *local = QDateTime(date, time, Qt::UTC);
    // Both outputs are already written when this returns false, so callers must not use them then.
    // The zone limit of 96 quarters is 24 hours either way.
    return date.isValid() && time.isValid() && std::abs(*quarters) <= 96;
}

CommandResult Cclk(const AtCommand& cmd, CommandContext& ctx) {
    if (cmd.form == Form::Test)
        return CommandResult::Ok();
    if (cmd.form == Form::Read)
        return CommandResult::Info("+CCLK: " + ClockText(ctx));
    QVector<AtArg> args;
    QDateTime local;
    int quarters = 0;
    // Execute is refused here too, since Test and Read have returned above. Nothing in the session
    // changes until the whole text has been accepted.
    if (cmd.form != Form::Set || !AtCommandLine::SplitArgs(cmd.args, &args) || args.size() != 1 ||
        !args[0].quoted || !ReadClock(args[0].value, &local, &quarters))
        return CommandResult::Error();
    ctx.session.clockZoneQuarters = quarters;
    // ReadClock() labels the local time as UTC, so the zone must come off again. At 05:00:00 UTC,
    // setting 12:00:10+28 gives 25210 - 28 * 900 = 10 seconds, and ClockText() adds both parts
    // back.
    ctx.session.clockOffsetSecs = ctx.now.toUTC().secsTo(local) - quarters * 900;
    return CommandResult::Ok();
}

// Used for the Test answer and for checking Set, so what is offered and what is accepted cannot
// drift apart. Names must be upper case here, as Cscs() compares after toUpper().
const QByteArrayList& Charsets() {
    static const QByteArrayList names{"GSM", "IRA", "8859-1", "UCS2"};
    return names;
}

CommandResult Cscs(const AtCommand& cmd, CommandContext& ctx) {
    switch (cmd.form) {
    case Form::Test:
        return CommandResult::Info("+CSCS: (\"" + Charsets().join("\",\"") + "\")");
    case Form::Read:
        return CommandResult::Info("+CSCS: \"" + ctx.session.charset + '"');
    case Form::Set: {
        QVector<AtArg> args;
        if (!AtCommandLine::SplitArgs(cmd.args, &args) || args.size() != 1 || !args[0].quoted ||
            !Charsets().contains(args[0].value.toUpper()))
            return CommandResult::Error();
        // Stored in upper case: "ucs2" is accepted and read back as "UCS2".
        ctx.session.charset = args[0].value.toUpper();
        return CommandResult::Ok();
    }
    case Form::Execute:
        break;
    }
    return CommandResult::Error();
}

} // namespace

namespace DeviceCommands {

// The return value tells only whether the name belongs here; a refused command still returns true,
// with the error in *result. On false, *result is untouched.
bool Run(const AtCommand& cmd, CommandContext& ctx, CommandResult* result) {
    const QByteArray& n = cmd.name;
    if (n == "+CFUN")
        *result = Cfun(cmd, ctx);
    else if (n == "+CPIN")
        *result = Cpin(cmd, ctx);
    else if (n == "+CREG")
        *result = Creg(cmd, ctx);
    else if (n == "+CIMI")
        *result = Cimi(cmd, ctx);
    else if (n == "+CCLK")
        *result = Cclk(cmd, ctx);
    else if (n == "+CHUP")
        *result = cmd.form == Form::Execute || cmd.form == Form::Test ? CommandResult::Ok()
                                                                      : CommandResult::Error();
    else if (n == "+CSCS")
        *result = Cscs(cmd, ctx);
    else
        return false;
    return true;
}

} // namespace DeviceCommands
