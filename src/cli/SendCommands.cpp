// SPDX-License-Identifier: GPL-3.0-or-later
// Sending from the command line: one message now, or the whole Outbox.
#include "CliArgs.h"
#include "CliCommand.h"
#include "CliContext.h"
#include "StopOnSignal.h"

#include "link/operations/OutboxSender.h"
#include "link/operations/SendRoutine.h"
#include "link/operations/SendRoutineLink.h"
#include "services/OperationControl.h"
#include "settings/CNotify.h"

namespace {

// The send routine as both commands run it: over the run's device, with the sent sound, and
// stopped by a signal between parts.
struct Sending {
    // Members are built in the order they are declared: link before the routine that sends through
    // it, control before stop. The hook keeps this object's address, so the struct must stay where
    // it was built; StopOnSignal, which cannot be copied, sees to that.
    Sending(CliContext& ctx, CMarvosa_smsDoc& store)
        : notify(ctx.Profile().Notify()), link(ctx.Paths(), ctx.Ui(), ctx.GetClock(), ctx.Device()),
          routine(store, ctx.Ui(), ctx.GetClock(), link), stop(control) {
        routine.SetSentHook([this] { notify.PlaySentSound(); });
        routine.SetControl(&control);
    }
    CNotify& notify;
    PhoneSendLink link;
    SendRoutine routine;
    OperationControl control;
    // Declared last so that it is destroyed first: the earlier signal handlers are back before
    // control goes.
    StopOnSignal stop;
};

// The link's boxes name no device; the reason line does.
void TellReason(CliContext& ctx, const Sending& sending) {
    const QString why = sending.link.Connection().LastFailure();
    // Left out when the Ui's last error is the same text, so that the user does not read it twice.
    if (!why.isEmpty() && why != ctx.Ui().LastError()) {
        ctx.Err() << "mrsms-cli: " << why << Qt::endl;
    }
}

// All arguments are checked before StoreToChange is called, so a usage error leaves store and
// phone alone.
int RunSend(CliContext& ctx, const QStringList& argv) {
    const CliArgs args(argv, {QStringLiteral("flash")},
                       {QStringLiteral("to"), QStringLiteral("text")});
    if (!args.Ok()) {
        return ctx.UsageError(args.Error());
    }
    if (!args.Positional().isEmpty()) {
        // Most often a text that the shell split because it was not quoted.
        return ctx.UsageError(QStringLiteral("send takes no argument besides its options: ") +
                              args.Positional().join(QLatin1Char(' ')));
    }
    if (!args.Has(QStringLiteral("to")) || !args.Has(QStringLiteral("text"))) {
        return ctx.UsageError(QStringLiteral("send needs --to RECIPIENTS and --text TEXT"));
    }
    CMarvosa_smsDoc* store = ctx.StoreToChange();
    if (!store) {
        return kExitFailed;
    }
    Sending sending(ctx, *store);
    SendRoutine::Compose compose;
    compose.toText = args.Value(QStringLiteral("to"));
    compose.text = args.Value(QStringLiteral("text"));
    compose.flash = args.Has(QStringLiteral("flash"));
    // The routine files the message as it goes, in the Outbox first, and saves the store.
    const bool sent = sending.routine.SendInteractive(compose);
    // Asked before the result is looked at, because a failed send may have filed the message too.
    // Without this mark a change the routine did not save itself would go unnoticed by the
    // context.
    if (sending.routine.UnsavedChanges()) {
        ctx.MarkStoreChanged();
    }
    if (!sent) {
        TellReason(ctx, sending);
        if (sending.control.Cancelled()) {
            ctx.Err() << "mrsms-cli: send cancelled" << Qt::endl;
        }
        return kExitFailed;
    }
    ctx.Out() << "SMS has been sent\n";
    return kExitOk;
}

int RunOutbox(CliContext& ctx, const QStringList& argv) {
    const CliArgs args(argv, {}, {});
    if (!args.Ok()) {
        return ctx.UsageError(args.Error());
    }
    if (!args.Positional().isEmpty()) {
        return ctx.UsageError(QStringLiteral("outbox takes no arguments"));
    }
    CMarvosa_smsDoc* store = ctx.StoreToChange();
    if (!store) {
        return kExitFailed;
    }
    Sending sending(ctx, *store);
    OutboxSender outbox(*store, ctx.Ui(), ctx.GetClock(), sending.routine);
    outbox.SetStartHook([&sending] { sending.notify.PlayRecSound(); });
    // The outbox gets the same control as the routine, so one signal is seen by both.
    outbox.SetControl(&sending.control);

    const OutboxSender::Result result = outbox.SendOutbox();
    if (sending.routine.UnsavedChanges()) {
        ctx.MarkStoreChanged();
    }
    // tried can also be 0 when the run was cancelled before its first message. The Outbox need not
    // be empty then, so that case goes on to the count and the cancel line.
    if (result.tried == 0 && !result.cancelled) {
        ctx.Out() << "there's no SMS in outbox\n";
        return kExitOk;
    }
    // Failures are taken off the tries: 5 tried with 2 failed prints "3 of 5 SMS sent".
    ctx.Out() << QStringLiteral("%1 of %2 SMS sent\n")
                     .arg(result.tried - result.failed)
                     .arg(result.tried);
    if (result.failed > 0) {
        TellReason(ctx, sending);
    }
    if (result.cancelled) {
        ctx.Err() << "mrsms-cli: outbox cancelled; the rest stays in the Outbox" << Qt::endl;
    }
    // A cancelled run counts as failed even if every message it tried went out, so a script can
    // tell that the Outbox was not worked through.
    return result.failed == 0 && !result.cancelled ? kExitOk : kExitFailed;
}

const CliCommandRegistrar sendCommand(QStringLiteral("send"),
                                      QStringLiteral("send --to RECIPIENTS --text TEXT [--flash]"),
                                      RunSend);
const CliCommandRegistrar outboxCommand(QStringLiteral("outbox"), QStringLiteral("outbox"),
                                        RunOutbox);

} // namespace
