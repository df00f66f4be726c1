// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CSMS.h"
#include "link/operations/DeliveryLog.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <QVector>

// What became of a Sent record's parts, from the status reports noted in the delivery log.
// A recipient's message is delivered when every part is, failed when any part failed, pending
// when a report came but not all parts are delivered, and sent while no report came; the
// record's state is delivered when every recipient's is, else failed when one failed, else
// pending when any report came.
class DeliveryState {
public:
    enum class State { Sent, Pending, Delivered, Failed };

    struct Recipient {
        QString number;
        State state = State::Sent;
        QDateTime time;  // UTC, of the report that decided the state; invalid for Sent
        int status = -1; // TP-ST of that report
    };

    bool known = false; // the log holds parts of the record
    State state = State::Sent;
    QDateTime time;
    int status = -1;
    QVector<Recipient> recipients; // each of the record's numbers, in its order
    int delivered = 0;             // recipients whose message is delivered

    // parts: the log's parts (those of other records are passed over).
    static DeliveryState Of(const CSMS& record, const QVector<DeliveryLog::Part>& parts);
    // The state one report gives its part: delivered for TP-ST 0x00-0x1F, pending for
    // 0x20-0x3F (and the reserved values from 0x80), failed for 0x40-0x7F.
    static State OfStatus(int status);
    // "sent", "pending", "delivered", "failed".
    static QString Name(State state);
    // The Sent record's stored time, as the log names records: YYMMDDhhmmss.
    static QString RecordStamp(const CSMS& record);

    // "delivered to 2 of 3" for a record with several recipients, else empty.
    QString Summary() const;
    // One line for the window: "Delivered 12/01 10:31:07" (the time in zone), "Delivered
    // (forwarded, not confirmed) ...", "Not delivered: <reason>", "Waiting for delivery",
    // "Sent, no delivery report yet"; with several recipients "Delivered to 2 of 3" before it.
    // Empty when the state is not known.
    QString Describe(const QTimeZone& zone) const;
    // What the status adds: "forwarded, not confirmed" for 0x01, the reason of a failure
    // (the status text of the report), else empty.
    static QString Note(State state, int status);
};
