// SPDX-License-Identifier: GPL-3.0-or-later
// The phone link from the command line: one retrieval, the service-centre number, the
// connection test and the dial.
#include "CliArgs.h"
#include "CliCommand.h"
#include "CliContext.h"
#include "RecordPrinter.h"
#include "StopOnSignal.h"

#include "link/at/CSMSConnection.h"
#include "link/operations/PhoneOperations.h"
#include "services/OperationControl.h"

#include <iterator>

namespace {

// False for a parsing error as well as for stray arguments, so callers look at Ok again to choose
// the right message.
bool NoArguments(const CliArgs& args) {
    return args.Ok() && args.Positional().isEmpty();
}

// The message boxes of the phone operations name no device; the reason line does.
void TellReason(CliContext& ctx, const QString& why) {
    // Text equal to the last error shown is left out, so one failure is not told twice.
    if (!why.isEmpty() && why != ctx.Ui().LastError()) {
        ctx.Err() << "mrsms-cli: " << why << Qt::endl;
    }
}

int RunReceive(CliContext& ctx, const QStringList& argv) {
    const CliArgs args(argv, {}, {});
    if (!NoArguments(args)) {
        return ctx.UsageError(args.Ok() ? QStringLiteral("receive takes no arguments")
                                        : args.Error());
    }
    // The phone is asked while the store is read; the retrieval waits for it only when it
    // files what it read.
    CMarvosa_smsDoc* store = ctx.StoreToChange(true);
    if (!store) {
        return kExitFailed;
    }
    ctx.ContactNames(); // an unreadable address book is named before the phone is asked
    const std::unique_ptr<CSMSConnection> link = ctx.Profile().NewReceiveConnection();
    // A signal ends the retrieval as a Stop does: what was read is stored and saved, nothing
    // more leaves the phone.
    OperationControl control;
    const StopOnSignal stop(control);
    link->SetControl(&control);
    int added = 0;
    const bool ok = link->ReadMessages(*store, &added);
    if (added > 0) {
        ctx.MarkStoreChanged();
    }
    if (!ok) {
        // The box names no device and no storage; the reason line does.
        const QString why = link->LastFailure();
        if (!why.isEmpty() && why != ctx.Ui().LastError()) {
            ctx.Err() << "mrsms-cli: " << why << Qt::endl;
        }
    }
    // A failed retrieval may still have stored what it read; "0 new SMS" is said only when
    // it is true.
    if (ok || added > 0) {
        ctx.Out() << added << " new SMS\n";
        auto it = store->Records().cend();
        std::advance(it, -qMin(added, store->Count()));
        for (; it != store->Records().cend(); ++it) {
            ctx.Out() << RecordPrinter::Line(*it) << "\n";
        }
    }
    return ok ? kExitOk : kExitFailed;
}

int RunSmsc(CliContext& ctx, const QStringList& argv) {
    const CliArgs args(argv, {}, {QStringLiteral("write")});
    // A bare word after smsc is refused too, so a number without --write is not mistaken for a
    // request to read.
    if (!NoArguments(args)) {
        return ctx.UsageError(args.Ok() ? QStringLiteral("smsc takes only --write NUMBER")
                                        : args.Error());
    }
    if (!ctx.EnsureDataFolder()) {
        return kExitFailed;
    }
    PhoneOperations phone(ctx.Paths(), ctx.Ui(), ctx.GetClock());
    phone.SetDevice(ctx.Device());
    OperationControl control;
    const StopOnSignal stop(control);
    phone.SetControl(&control);
    // Has is asked rather than Value because an empty value looks the same as none: --write= still
    // counts as a write and does not turn into a read.
    if (args.Has(QStringLiteral("write"))) {
        const QString number = args.Value(QStringLiteral("write"));
        if (!phone.WriteSmsc(number)) {
            TellReason(ctx, phone.LastFailure());
            return kExitFailed;
        }
        // The phone was given the number as typed; only the printed copy loses its plus signs, so
        // +491 shows as 491. The copy is needed because remove changes the string it is called on.
        ctx.Out() << QString(number).remove(QLatin1Char('+')) << "\n";
        return kExitOk;
    }
    QString number;
    // The number comes back through the reference argument and is printed as it was filled in,
    // with no change to plus signs.
    if (!phone.ReadSmsc(number)) {
        TellReason(ctx, phone.LastFailure());
        return kExitFailed;
    }
    ctx.Out() << number << "\n";
    return kExitOk;
}

int RunTestConnection(CliContext& ctx, const QStringList& argv) {
    const CliArgs args(argv, {}, {});
    if (!NoArguments(args)) {
        return ctx.UsageError(args.Ok() ? QStringLiteral("test-connection takes no arguments")
                                        : args.Error());
    }
    if (!ctx.EnsureDataFolder()) {
        return kExitFailed;
    }
    // Resolved once, so the device tested is the same one that the success line names.
    const QString device = ctx.Profile().Device();
    PhoneOperations phone(ctx.Paths(), ctx.Ui(), ctx.GetClock());
    OperationControl control;
    const StopOnSignal stop(control);
    phone.SetControl(&control);
    // The device goes in as an argument here, which is why SetDevice is not called as in the other
    // commands.
    if (!phone.TestConnection(device, device)) {
        TellReason(ctx, phone.LastFailure());
        return kExitFailed;
    }
    ctx.Out() << "connected to " << device << "\n";
    return kExitOk;
}

int RunDial(CliContext& ctx, const QStringList& argv) {
    const CliArgs args(argv, {}, {});
    if (!args.Ok()) {
        return ctx.UsageError(args.Error());
    }
    // An empty argument, as from an unset shell variable in quotes, is stopped here; one made of
    // spaces passes on to Dial.
    if (args.Positional().size() != 1 || args.Positional().first().isEmpty()) {
        return ctx.UsageError(QStringLiteral("dial needs one NUMBER"));
    }
    if (!ctx.EnsureDataFolder()) {
        return kExitFailed;
    }
    PhoneOperations phone(ctx.Paths(), ctx.Ui(), ctx.GetClock());
    phone.SetDevice(ctx.Device());
    OperationControl control;
    const StopOnSignal stop(control);
    phone.SetControl(&control);
    // Dial gets the number untrimmed; only the line printed below trims it.
    if (!phone.Dial(args.Positional().first())) {
        TellReason(ctx, phone.LastFailure());
        return kExitFailed;
    }
    ctx.Out() << "dialling " << args.Positional().first().trimmed() << "\n";
    return kExitOk;
}

// Each constant adds its command while the program's statics are set up, so they need no call from
// elsewhere.
const CliCommandRegistrar kReceive(QStringLiteral("receive"), QStringLiteral("receive"),
                                   RunReceive);
const CliCommandRegistrar kSmsc(QStringLiteral("smsc"), QStringLiteral("smsc [--write NUMBER]"),
                                RunSmsc);
const CliCommandRegistrar kTestConnection(QStringLiteral("test-connection"),
                                          QStringLiteral("test-connection"), RunTestConnection);
const CliCommandRegistrar kDial(QStringLiteral("dial"), QStringLiteral("dial NUMBER"), RunDial);

} // namespace
