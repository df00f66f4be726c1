// SPDX-License-Identifier: GPL-3.0-or-later
#include "phone/NetworkCommands.h"

#include "phone/LineCharset.h"

namespace {

using Form = AtCommand::Form;

constexpr int kIncorrectParameters = 50;
constexpr int kNoNetworkService = 30;
constexpr int kAccessGsm = 0;
constexpr int kReadBinary = 176;
constexpr int kFileIccid = 0x2FE2;
constexpr int kFileSpn = 0x6F46;
constexpr int kFileAd = 0x6FAD;
constexpr int kSpnOctets = 16;

QByteArray Quoted(const QByteArray& text) {
    return '"' + text + '"';
}

const QString& OperatorName(const PhoneState& st, int format) {
    // Format 2 is the numeric code and 1 the short name; any other value gives the long name.
    return format == 2 ? st.operatorCode : format == 1 ? st.operatorShortName : st.operatorName;
}

// Names in the character set of AT+CSCS; the numeric form stays digits.
QByteArray OperatorIn(const CommandContext& ctx, int format) {
    const QString& name = OperatorName(ctx.state, format);
    return format == 2 ? name.toLatin1() : LineCharset::Encode(name, ctx.session.charset);
}

CommandResult CopsRead(const CommandContext& ctx) {
    const SessionSettings& s = ctx.session;
    // A phone told to leave the network has no operator to show, so the answer stops after the
    // mode.
    if (s.operatorMode == 2)
        return CommandResult::Info("+COPS: 2");
    return CommandResult::Info("+COPS: " + QByteArray::number(s.operatorMode) + ',' +
                               QByteArray::number(s.operatorFormat) + ',' +
                               Quoted(OperatorIn(ctx, s.operatorFormat)) + ',' +
                               QByteArray::number(kAccessGsm));
}

// The one network there is: automatic and manual selection both find it; "3" only picks the
// format later answers use.
CommandResult CopsSet(const AtCommand& cmd, CommandContext& ctx) {
    QVector<AtArg> args;
    int mode = 0, format = ctx.session.operatorFormat;
    // The mode is required and the rest optional: an omitted format, as in 1,,"NAME", keeps the
    // session's. All the checks run before the session is touched, so a malformed command changes
    // nothing.
    if (!AtCommandLine::SplitArgs(cmd.args, &args) || args.isEmpty() ||
        !AtCommandLine::ToInt(args[0], &mode) || mode < 0 || mode > 4 || args.size() > 4 ||
        (args.size() > 1 && args[1].present &&
         (!AtCommandLine::ToInt(args[1], &format) || format < 0 || format > 2)))
        return ctx.CmeError(kIncorrectParameters);
    ctx.session.operatorFormat = format;
    // Returns before operatorMode is written, so picking a format leaves the selection as it was.
    if (mode == 3)
        return CommandResult::Ok();
    if (mode == 1 || mode == 4) {
        QString given;
        // Undoes what OperatorIn does: names are decoded from the session's character set, while
        // the numeric form is plain digits in any set. Under UCS2, 1,0,"00410042" asks for the
        // long name AB, but 1,2,"00101" is compared as it stands.
        if (args.size() < 3 || !args[2].present ||
            !LineCharset::Decode(args[2].value, format == 2 ? "IRA" : ctx.session.charset, &given))
            return ctx.CmeError(kIncorrectParameters);
        // An exact match, letter case included, against the name in the format just given.
        const bool ours = given == OperatorName(ctx.state, format);
        if (!ours && mode == 1)
            return ctx.CmeError(kNoNetworkService);
        // Manual-then-automatic falls back to automatic when the network is not there.
        mode = ours ? 1 : 0;
    }
    // Only 0, 1 or 2 arrives here: 3 has returned and 4 has become 1 or 0.
    ctx.session.operatorMode = mode;
    return CommandResult::Ok();
}

CommandResult Cops(const AtCommand& cmd, CommandContext& ctx) {
    switch (cmd.form) {
    case Form::Test:
        // Lists the one network under its long, short and numeric names, then after an empty field
        // the modes and formats that CopsSet accepts.
        return CommandResult::Info("+COPS: (2," + Quoted(OperatorIn(ctx, 0)) + ',' +
                                   Quoted(OperatorIn(ctx, 1)) + ',' + Quoted(OperatorIn(ctx, 2)) +
                                   ',' + QByteArray::number(kAccessGsm) + "),,(0-4),(0-2)");
    case Form::Read:
        return CopsRead(ctx);
    case Form::Set:
        return CopsSet(cmd, ctx);
    case Form::Execute:
        // AT+COPS without "=" or "?" asks for nothing and ends in the error below.
        break;
    }
    return CommandResult::Error();
}

CommandResult Cnum(const AtCommand& cmd, const CommandContext& ctx) {
    if (cmd.form == Form::Test)
        return CommandResult::Ok();
    if (cmd.form != Form::Execute)
        return CommandResult::Error();
    const QString& number = ctx.state.ownNumber;
    // Without an own number the answer is a bare OK, with no +CNUM line.
    if (number.isEmpty())
        return CommandResult::Ok();
    // 145 marks an international number and 129 one of unknown type. The plus sign stays in the
    // quoted number as well.
    const int type = number.startsWith(QLatin1Char('+')) ? 145 : 129;
    return CommandResult::Info("+CNUM: \"\"," + Quoted(number.toLatin1()) + ',' +
                               QByteArray::number(type));
}

// Digits as a SIM keeps them: two to an octet, the first in the low nibble, F filling.
QByteArray SwappedDigits(const QString& digits) {
    // An odd count is filled up first so that each digit has a partner: "89621" becomes "89621F"
    // and, swapped in pairs, "9826F1". The result is already hex text and needs no further
    // encoding.
    QByteArray d = digits.toLatin1();
    if (d.size() % 2)
        d.append('F');
    for (int i = 0; i + 1 < d.size(); i += 2)
        std::swap(d[i], d[i + 1]);
    return d;
}

QByteArray SpnFile(const QString& name) {
    // A longer name is cut to 16 characters, which also keeps the padding count below from going
    // negative.
    QByteArray octets = name.toLatin1().left(kSpnOctets);
    octets.append(QByteArray(kSpnOctets - octets.size(), char(0xFF)));
    // One leading octet and 16 for the name: "AB" gives 00, 41, 42 and then fourteen FF, always 34
    // hex digits.
    return "00" + octets.toHex().toUpper();
}

QByteArray AdFile(const QString& operatorCode) {
    // The country code takes three digits and the rest is the network code: five digits give 2,
    // six give 3. A shorter code still yields 2. The length is the last of the four octets.
    const int mncLength = qMax(2, int(operatorCode.size()) - 3);
    return "000000" + QByteArray::number(mncLength).rightJustified(2, '0');
}

CommandResult SimAnswer(int sw1, int sw2, const QByteArray& data = {}) {
    // The status octets are printed in decimal: 0x90, 0x00 reads "+CRSM: 144,0" and 0x6A, 0x82
    // reads "+CRSM: 106,130".
    QByteArray line = "+CRSM: " + QByteArray::number(sw1) + ',' + QByteArray::number(sw2);
    if (!data.isEmpty())
        line += ',' + Quoted(data);
    return CommandResult::Info(line);
}

// READ BINARY of the few files a modem manager looks at; every other file is not there
// (status 6A82) and every other instruction is not supported (6D00).
CommandResult Crsm(const AtCommand& cmd, const CommandContext& ctx) {
    if (cmd.form == Form::Test)
        return CommandResult::Ok();
    QVector<AtArg> args;
    int command = 0, file = 0;
    if (cmd.form != Form::Set || !AtCommandLine::SplitArgs(cmd.args, &args) || args.isEmpty() ||
        !AtCommandLine::ToInt(args[0], &command))
        return ctx.CmeError(kIncorrectParameters);
    // Checked before the file argument, so an unsupported instruction gets its SIM status even
    // when it comes alone. A malformed command gets a +CME error instead.
    if (command != kReadBinary)
        return SimAnswer(0x6D, 0x00);
    if (args.size() < 2 || !AtCommandLine::ToInt(args[1], &file))
        return ctx.CmeError(kIncorrectParameters);
    // Arguments after the file identifier are not looked at: the whole file is returned whatever
    // offset or length was asked for.
    switch (file) {
    case kFileIccid:
        return SimAnswer(0x90, 0x00, SwappedDigits(ctx.state.iccid));
    case kFileSpn:
        return SimAnswer(0x90, 0x00, SpnFile(ctx.state.operatorName));
    case kFileAd:
        return SimAnswer(0x90, 0x00, AdFile(ctx.state.operatorCode));
    default:
        return SimAnswer(0x6A, 0x82);
    }
}

CommandResult Gcap(const AtCommand& cmd) {
    if (cmd.form == Form::Test)
        return CommandResult::Ok();
    if (cmd.form != Form::Execute)
        return CommandResult::Error();
    // Names the GSM command set as the only capability.
    return CommandResult::Info("+GCAP: +CGSM");
}

} // namespace

namespace NetworkCommands {

bool Run(const AtCommand& cmd, CommandContext& ctx, CommandResult* result) {
    // A name not listed returns false and leaves the result untouched.
    const QByteArray& n = cmd.name;
    if (n == "+GCAP")
        *result = Gcap(cmd);
    else if (n == "+COPS")
        *result = Cops(cmd, ctx);
    else if (n == "+CNUM")
        *result = Cnum(cmd, ctx);
    else if (n == "+CRSM")
        *result = Crsm(cmd, ctx);
    else
        return false;
    return true;
}

} // namespace NetworkCommands
