// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/SendOnWorker.h"

#include "app/CMarvosa_smsDoc.h"
#include "desktop/CollectingUserInterface.h"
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

// Sends a composed message through the general StartRoutine(), which builds the link and the send
// routine on the worker thread, runs the given function with them and hands an Outcome to done on
// the interface thread. The Outcome is shared by both steps: the work fills in boxes and the kept
// record, then the finishing call adds ok and passes it on. They never touch it at the same time,
// so it has no lock. The session is captured by reference and must outlive the operation.
bool Start(DesktopSession& session, const SendRoutine::Compose& compose,
           const std::optional<CSMS>& source, QPointer<QLabel> status, QObject* context,
           std::function<void(const Outcome&)> done) {
    Reporting reporting;
    reporting.status = std::move(status);
    return StartRoutine(
        session, QCoreApplication::translate("SendOnWorker", "Send"), reporting, context,
        [compose, source](SendRoutine& routine) {
            SendRoutine::Compose c = compose;
            // Points at the copy of the record held by this closure, not at whatever the caller's
            // compose.source named, which may be gone by the time the worker runs. Without a
            // source it is null.
            c.source = source ? &*source : nullptr;
            return routine.SendInteractive(c);
        },
        std::move(done));
}

bool StartRoutine(DesktopSession& session, const QString& name, const Reporting& reporting,
                  QObject* context, std::function<bool(SendRoutine& routine)> send,
                  std::function<void(const Outcome&)> done) {
    auto outcome = std::make_shared<Outcome>();
    const QPointer<QLabel> status = reporting.status;
    // Decided on the calling thread, before the work starts; a label destroyed later does not
    // change the choice.
    const bool toLabel = !status.isNull();
    const bool collect = reporting.collectBoxes;
    return session.Worker().Start(
        name,
        [&session, send = std::move(send), outcome, status, toLabel,
         collect](OperationControl& control) {
            // Declared before link and routine, which are given ui: locals are destroyed in
            // reverse order, so the collector outlives both. It stays empty when boxes are shown
            // over the window.
            std::optional<CollectingUserInterface> collecting;
            UserInterface& ui = collect
                                    ? static_cast<UserInterface&>(collecting.emplace(session.Ui()))
                                    : session.Ui();
            PhoneSendLink link(session.Paths(), ui, session.GetClock(),
                               session.Profile().DeviceOverride());
            SendRoutine routine(session.Store(), ui, session.GetClock(), link);
            CNotify& notify = session.Notify();
            routine.SetSentHook([&notify] { notify.PlaySentSound(); });
            if (toLabel) {
                routine.SetProgressSink(LabelFromWorker(status));
            }
            // Ties the routine to the operation's control, through which
            // PhoneWorker::RequestStop() cancels.
            routine.SetControl(&control);
            const bool ok = send(routine);
            if (collecting) {
                outcome->boxes = collecting->Boxes();
            }
            // A record counts as kept only when the send failed and the routine names a nonzero id
            // that the store still finds. With ok true, or with id 0, outcome->kept stays false.
            // The record is copied, so done need not read the store.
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
            // Called without a test for an empty function, so callers must pass a done that can be
            // called.
            done(*outcome);
        });
}

} // namespace SendOnWorker
