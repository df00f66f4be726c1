// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/SendOnWorker.h"

#include "app/CMarvosa_smsDoc.h"
#include "desktop/DesktopSession.h"
#include "desktop/LabelFromWorker.h"
#include "desktop/PhoneWorker.h"
#include "desktop/WindowUserInterface.h"
#include "link/operations/SendRoutineLink.h"
#include "profile/ProfileContext.h"
#include "settings/CNotify.h"

#include <QCoreApplication>
#include <QLabel>
#include <memory>

namespace SendOnWorker {

bool Start(DesktopSession& session, const SendRoutine::Compose& compose,
           const std::optional<CSMS>& source, QPointer<QLabel> status, QObject* context,
           std::function<void(const Outcome&)> done) {
    auto outcome = std::make_shared<Outcome>();
    return session.Worker().Start(
        QCoreApplication::translate("SendOnWorker", "Send"),
        [&session, compose, source, outcome, status](OperationControl& control) {
            PhoneSendLink link(session.Paths(), session.Ui(), session.GetClock(),
                               session.Profile().DeviceOverride());
            SendRoutine routine(session.Store(), session.Ui(), session.GetClock(), link);
            CNotify& notify = session.Notify();
            routine.SetSentHook([&notify] { notify.PlaySentSound(); });
            routine.SetProgressSink(LabelFromWorker(status));
            routine.SetControl(&control);
            SendRoutine::Compose c = compose;
            c.source = source ? &*source : nullptr;
            const bool ok = routine.SendInteractive(c);
            if (const std::optional<CSMS> kept = session.Store().Record(routine.KeptInOutbox());
                !ok && kept && routine.KeptInOutbox() != 0) {
                outcome->kept = true;
                outcome->keptRecord = *kept;
            }
            return ok;
        },
        context,
        [outcome, done = std::move(done)](bool ok) {
            outcome->ok = ok;
            done(*outcome);
        });
}

} // namespace SendOnWorker
