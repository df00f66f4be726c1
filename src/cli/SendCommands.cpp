// Sending from the command line: one message now, or the whole Outbox.
#include "CliArgs.h"
#include "CliCommand.h"
#include "CliContext.h"

#include "link/operations/OutboxSender.h"
#include "link/operations/SendRoutine.h"
#include "link/operations/SendRoutineLink.h"
#include "settings/CNotify.h"

namespace {

// The send routine as both commands run it: over the run's device, with the sent sound.
struct Sending {
    Sending(CliContext& ctx, CMarvosa_smsDoc& store)
        : notify(ctx.Profile().Notify()), link(ctx.Paths(), ctx.Ui(), ctx.GetClock(), ctx.Device()),
          routine(store, ctx.Ui(), ctx.GetClock(), link) {
        routine.SetSentHook([this] { notify.PlaySentSound(); });
    }
    CNotify& notify;
    PhoneSendLink link;
    SendRoutine routine;
};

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
    CMarvosa_smsDoc* store = ctx.Store();
    if (!store) {
        return kExitFailed;
    }
    Sending sending(ctx, *store);
    SendRoutine::Compose compose;
    compose.toText = args.Value(QStringLiteral("to"));
    compose.text = args.Value(QStringLiteral("text"));
    compose.flash = args.Has(QStringLiteral("flash"));
    // The routine files the message as it goes, in the Outbox first; a failure changes it too.
    const bool sent = sending.routine.SendInteractive(compose);
    ctx.MarkStoreChanged();
    if (!sent) {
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
    CMarvosa_smsDoc* store = ctx.Store();
    if (!store) {
        return kExitFailed;
    }
    Sending sending(ctx, *store);
    OutboxSender outbox(*store, ctx.Ui(), ctx.GetClock(), sending.routine);
    outbox.SetStartHook([&sending] { sending.notify.PlayRecSound(); });

    const OutboxSender::Result result = outbox.SendOutbox();
    if (result.tried > 0) {
        ctx.MarkStoreChanged();
    }
    if (result.tried == 0) {
        ctx.Out() << "there's no SMS in outbox\n";
        return kExitOk;
    }
    ctx.Out() << QStringLiteral("%1 of %2 SMS sent\n")
                     .arg(result.tried - result.failed)
                     .arg(result.tried);
    return result.failed == 0 ? kExitOk : kExitFailed;
}

const CliCommandRegistrar sendCommand(QStringLiteral("send"),
                                      QStringLiteral("send --to RECIPIENTS --text TEXT [--flash]"),
                                      RunSend);
const CliCommandRegistrar outboxCommand(QStringLiteral("outbox"), QStringLiteral("outbox"),
                                        RunOutbox);

} // namespace
