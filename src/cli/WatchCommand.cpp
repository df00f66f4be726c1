// SPDX-License-Identifier: GPL-3.0-or-later
// mrsms-cli watch: stores messages as they come until stopped. For a modem that ModemManager
// holds, the moment ModemManager says one was received; for a serial device, by a retrieval
// at the scheduler's period.
#include "CliArgs.h"
#include "CliCommand.h"
#include "CliContext.h"
#include "RecordPrinter.h"
#include "StopOnSignal.h"

#include "link/at/CSMSConnection.h"
#include "link/mm/MmDeviceName.h"
#include "link/mm/MmMessageWatcher.h"
#include "services/OperationControl.h"
#include "settings/CSetting.h"

#include <QEventLoop>
#include <QTimer>
#include <iterator>

namespace {

constexpr int kLockWaitMs = 60 * 1000;
constexpr int kStopPollMs = 100;

// Between retrievals the store is left to other runs (the window, a send from cron): each
// retrieval takes the lock, reads the store as it is now, files, saves and lets go.
class Watch {
public:
    Watch(CliContext& ctx, OperationControl& control) : m_ctx(ctx), m_control(control) {}

    void ReceiveNow() {
        if (m_control.Cancelled()) {
            return;
        }
        const StoreLock::Result lock = m_ctx.Profile().Lock().Acquire(kLockWaitMs);
        if (!lock.Held()) {
            m_ctx.Err() << "mrsms-cli: the message store is in use (" << lock.message
                        << "); trying again at the next message" << Qt::endl;
            return;
        }
        CMarvosa_smsDoc store(m_ctx.Paths(), m_ctx.Ui());
        store.LoadStore();
        const std::unique_ptr<CSMSConnection> link = m_ctx.Profile().NewReceiveConnection();
        link->SetControl(&m_control);
        int added = 0;
        const bool ok = link->ReadMessages(store, &added);
        m_ctx.Profile().ReleaseStoreLock();
        if (!ok && !link->LastFailure().isEmpty() &&
            link->LastFailure() != m_ctx.Ui().LastError()) {
            m_ctx.Err() << "mrsms-cli: " << link->LastFailure() << Qt::endl;
        }
        if (added > 0) {
            m_ctx.Out() << added << " new SMS\n";
            auto it = store.Records().cend();
            std::advance(it, -qMin(added, store.Count()));
            for (; it != store.Records().cend(); ++it) {
                m_ctx.Out() << RecordPrinter::Line(*it) << "\n";
            }
            m_ctx.Out().flush();
        }
    }

private:
    CliContext& m_ctx;
    OperationControl& m_control;
};

int RunWatch(CliContext& ctx, const QStringList& argv) {
    const CliArgs args(argv, {}, {});
    if (!args.Ok() || !args.Positional().isEmpty()) {
        return ctx.UsageError(args.Ok() ? QStringLiteral("watch takes no arguments")
                                        : args.Error());
    }
    // Refuses as every command that changes the store does (no lock to be had, another run).
    if (!ctx.StoreToChange()) {
        return kExitFailed;
    }
    ctx.ContactNames();
    ctx.Profile().ReleaseStoreLock();
    OperationControl control;
    const StopOnSignal stop(control);
    Watch watch(ctx, control);
    QEventLoop loop;
    QTimer stopCheck;
    QObject::connect(&stopCheck, &QTimer::timeout, &loop, [&] {
        if (control.Cancelled()) {
            loop.quit();
        }
    });
    stopCheck.start(kStopPollMs);

    const QString device = ctx.Profile().Device();
    int code = kExitOk;
    MmMessageWatcher arrivals;
    QTimer poll;
    if (MmDeviceName::IsModemManager(device)) {
        QObject::connect(&arrivals, &MmMessageWatcher::listening, &loop,
                         [&](bool ok, const QString& why) {
                             if (!ok) {
                                 ctx.Err() << "mrsms-cli: " << why << Qt::endl;
                                 code = kExitFailed;
                                 loop.quit();
                             }
                         });
        QObject::connect(&arrivals, &MmMessageWatcher::arrived, &loop,
                         [&watch] { watch.ReceiveNow(); });
        arrivals.Start();
        ctx.Out() << "watching " << device
                  << " through ModemManager: messages are stored as they come (Ctrl-C ends)\n";
    } else {
        const CSetting setting(ctx.Paths());
        const int minutes = qMax(1, setting.GetSchedulerHour() * 60 + setting.GetSchedulerMinute());
        QObject::connect(&poll, &QTimer::timeout, &loop, [&watch] { watch.ReceiveNow(); });
        poll.start(minutes * 60 * 1000);
        ctx.Out() << device << " is no ModemManager modem: retrieving every " << minutes
                  << " minute(s), the scheduler's period (Ctrl-C ends)\n";
    }
    ctx.Out().flush();
    // What came while nobody watched.
    QTimer::singleShot(0, &loop, [&watch] { watch.ReceiveNow(); });
    loop.exec();
    return code;
}

const CliCommandRegistrar kWatch(QStringLiteral("watch"), QStringLiteral("watch"), RunWatch);

} // namespace
