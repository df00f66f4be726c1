// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CSMS.h"
#include "link/operations/SendRoutine.h"

#include <QPointer>
#include <QStringList>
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
    // The texts of the boxes a send with collected boxes did not show, in their order.
    QStringList boxes;
};

// Where a send tells how it goes: its progress in status (none: the status line), its boxes
// shown over the window or, when collected, kept for the outcome and their questions answered
// as nobody could answer them (the outcome is told elsewhere).
struct Reporting {
    QPointer<QLabel> status;
    bool collectBoxes = false;
};

// Starts the send (compose.source is not used: source is the draft or Outbox record sent, if
// any). False when another operation runs and nothing started. done runs on the interface
// thread when the send ends, as long as context lives.
bool Start(DesktopSession& session, const SendRoutine::Compose& compose,
           const std::optional<CSMS>& source, QPointer<QLabel> status, QObject* context,
           std::function<void(const Outcome&)> done);

// Starts the operation name that runs send with a routine over the session's phone link, which
// plays the sent sound and stops when the operation is stopped. False when another operation
// runs and nothing started.
bool StartRoutine(DesktopSession& session, const QString& name, const Reporting& reporting,
                  QObject* context, std::function<bool(SendRoutine& routine)> send,
                  std::function<void(const Outcome&)> done);

} // namespace SendOnWorker
