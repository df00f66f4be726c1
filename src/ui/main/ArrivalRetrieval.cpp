// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/ArrivalRetrieval.h"

#include "desktop/DesktopSession.h"
#include "desktop/PhoneWorker.h"
#include "link/mm/MmDeviceName.h"
#include "link/mm/MmMessageWatcher.h"
#include "main/CMarvosa_smsView.h"
#include "main/CommandIds.h"
#include "profile/ProfileContext.h"

// Turns message arrivals into retrievals. An arrival sets m_pending, and RunIfFree emits the
// scheduled receive command through the view when the worker is idle; otherwise the worker's
// change to idle calls RunIfFree again. Several arrivals during one operation therefore lead to a
// single retrieval. Start must be called before the watcher reports anything.
ArrivalRetrieval::ArrivalRetrieval(DesktopSession& session, CMarvosa_smsView& view, QObject* parent)
    : QObject(parent), m_session(session), m_view(view),
      m_watcher(std::make_unique<MmMessageWatcher>()) {
    connect(m_watcher.get(), &MmMessageWatcher::arrived, this, &ArrivalRetrieval::OnArrived);
    connect(m_watcher.get(), &MmMessageWatcher::listening, this,
            [this](bool ok) { m_listening = ok; });
    connect(&m_session.Worker(), &PhoneWorker::busyChanged, this, [this](bool busy) {
        if (!busy) {
            RunIfFree();
        }
    });
}

ArrivalRetrieval::~ArrivalRetrieval() = default;

void ArrivalRetrieval::Start() {
    m_watcher->Start();
}

void ArrivalRetrieval::OnArrived() {
    // The device is read now: the connection page may have changed it since the start.
    if (!MmDeviceName::IsModemManager(m_session.Profile().Device())) {
        return;
    }
    m_pending = true;
    RunIfFree();
}

void ArrivalRetrieval::RunIfFree() {
    if (!m_pending || m_session.Worker().IsBusy()) {
        return;
    }
    // Cleared before the signal, so that a busyChanged raised while the command runs doesn't start
    // a second retrieval.
    m_pending = false;
    ++m_started;
    Q_EMIT m_view.commandRequested(CommandId::ScheduledReceive);
}
