// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CSMS.h"
#include "link/operations/SendRoutine.h"

#include <QPointer>
#include <functional>
#include <optional>

class DesktopSession;
class QLabel;
class QObject;

// A message the user wrote, sent as the compose dialog sends it: the core's send routine on the
// session's worker (Outbox first, Sent after), its progress in a label of the window.
namespace SendOnWorker {

struct Outcome {
    bool ok = false;
    // The Outbox record a send that did not reach everyone kept for the rest.
    bool kept = false;
    CSMS keptRecord;
};

// Starts the send (compose.source is not used: source is the draft or Outbox record sent, if
// any). False when another operation runs and nothing started. done runs on the interface
// thread when the send ends, as long as context lives.
bool Start(DesktopSession& session, const SendRoutine::Compose& compose,
           const std::optional<CSMS>& source, QPointer<QLabel> status, QObject* context,
           std::function<void(const Outcome&)> done);

} // namespace SendOnWorker
