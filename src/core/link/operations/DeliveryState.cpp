// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/operations/DeliveryState.h"

#include "pdu/CSMSDecoder.h"

#include <QStringList>

namespace {

using State = DeliveryState::State;

// OfStatus counts this status as delivered, but it is carried up through Recipient and Of so that
// Note can word it differently from a confirmed delivery.
constexpr int kForwardedUnconfirmed = 0x01;

// Folds the parts sent to one number into one outcome: the first pass looks for a failure and the
// latest report, the later ones check that no part is left undelivered. With no parts, or none
// reported on, r keeps its defaults: Sent, no time, status -1.
DeliveryState::Recipient RecipientState(const QString& number,
                                        const QVector<const DeliveryLog::Part*>& parts) {
    DeliveryState::Recipient r;
    r.number = number;
    const auto take = [&r](State state, const DeliveryLog::Part& p) {
        r.state = state;
        r.time = p.reported;
        r.status = p.status;
    };
    int total = 0;
    QVector<bool> delivered;
    const DeliveryLog::Part* latest = nullptr;
    for (const DeliveryLog::Part* p : parts) {
        if (p->status < 0) {
            continue;
        }
        const State s = DeliveryState::OfStatus(p->status);
        // One failed part spoils the whole message, so the first one in log order decides,
        // whatever the other parts report.
        if (s == State::Failed) {
            take(State::Failed, *p);
            return r;
        }
        if (!latest || p->reported > latest->reported) {
            latest = p;
        }
    }
    if (!latest) {
        return r;
    }
    for (const DeliveryLog::Part* p : parts) {
        // The size comes from the count stored in the parts, not from how many the log holds: with
        // 2 of 3 parts logged and delivered, the third slot stays false and the message is
        // Pending.
        total = qMax(total, p->parts);
    }
    delivered.fill(false, total);
    const DeliveryLog::Part* unconfirmed = nullptr;
    for (const DeliveryLog::Part* p : parts) {
        if (p->status >= 0 && DeliveryState::OfStatus(p->status) == State::Delivered) {
            delivered[p->part - 1] = true;
            if (p->status == kForwardedUnconfirmed) {
                unconfirmed = p;
            }
        }
    }
    const bool all = !delivered.contains(false);
    take(all ? State::Delivered : State::Pending, *latest);
    if (all && unconfirmed) {
        // Just the status is swapped and the time stays that of the latest report, so one
        // unconfirmed part marks the message even when a later report says 0x00.
        r.status = unconfirmed->status;
    }
    return r;
}

} // namespace

// A negative status falls through to Pending here, so RecipientState tests for a part without a
// report before it asks.
DeliveryState::State DeliveryState::OfStatus(int status) {
    if (status >= 0x00 && status <= 0x1F) {
        return State::Delivered;
    }
    if (status >= 0x40 && status <= 0x7F) {
        return State::Failed;
    }
    return State::Pending;
}

QString DeliveryState::Name(State state) {
    switch (state) {
    case State::Pending:
        return QStringLiteral("pending");
    case State::Delivered:
        return QStringLiteral("delivered");
    case State::Failed:
        return QStringLiteral("failed");
    default:
        return QStringLiteral("sent");
    }
}

QString DeliveryState::RecordStamp(const CSMS& r) {
    return r.m_strYear + r.m_strMonth + r.m_strDay + r.m_strHour + r.m_strMinute + r.m_strSecond;
}

// Groups the log's parts by the record's numbers, has RecipientState judge each group, then folds
// those outcomes into the record's. A part belongs when stamp, number and text are exactly equal;
// empty entries between semicolons give no recipient.
DeliveryState DeliveryState::Of(const CSMS& record, const QVector<DeliveryLog::Part>& parts) {
    DeliveryState d;
    const QString stamp = RecordStamp(record);
    const QStringList numbers = record.m_strToNumber.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& number : numbers) {
        QVector<const DeliveryLog::Part*> own;
        for (const DeliveryLog::Part& p : parts) {
            if (p.stamp == stamp && p.recipient == number && p.text == record.m_strText) {
                own.append(&p);
            }
        }
        d.known = d.known || !own.isEmpty();
        d.recipients.append(RecipientState(number, own));
    }
    // The recipients are filled in even now, but the state stays Sent; known is what lets Describe
    // tell this from a record still waiting for its first report.
    if (!d.known) {
        return d;
    }
    const Recipient* failed = nullptr;
    const Recipient* latest = nullptr;
    bool unconfirmed = false;
    for (const Recipient& r : d.recipients) {
        if (r.state == State::Delivered) {
            ++d.delivered;
            unconfirmed = unconfirmed || r.status == kForwardedUnconfirmed;
        }
        if (r.state == State::Failed && !failed) {
            failed = &r;
        }
        if (r.state != State::Sent && (!latest || r.time > latest->time)) {
            latest = &r;
        }
    }
    const Recipient* deciding = failed ? failed : latest;
    // A known record has at least one recipient, so 0 of 0 cannot pass as delivered. Outcomes
    // Delivered, Failed, Sent make the record Failed with the failed one's time; Delivered, Sent
    // make it Pending with the delivered one's time.
    if (d.delivered == d.recipients.size()) {
        d.state = State::Delivered;
        deciding = latest;
    } else if (failed) {
        d.state = State::Failed;
    } else if (latest) {
        d.state = State::Pending;
    }
    if (deciding) {
        d.time = deciding->time;
        d.status =
            d.state == State::Delivered && unconfirmed ? kForwardedUnconfirmed : deciding->status;
    }
    return d;
}

QString DeliveryState::Summary() const {
    if (recipients.size() < 2) {
        return QString();
    }
    return QStringLiteral("delivered to %1 of %2").arg(delivered).arg(recipients.size());
}

QString DeliveryState::Describe(const QTimeZone& zone) const {
    if (!known) {
        return QString();
    }
    const QString when = time.isValid()
                             ? time.toTimeZone(zone).toString(QStringLiteral("dd/MM HH:mm:ss"))
                             : QString();
    const QString note = Note(state, status);
    QString line;
    switch (state) {
    case State::Delivered:
        line = QStringLiteral("Delivered");
        if (!note.isEmpty()) {
            line += QStringLiteral(" (%1)").arg(note);
        }
        if (!when.isEmpty()) {
            line += QLatin1Char(' ') + when;
        }
        break;
    case State::Failed:
        line = QStringLiteral("Not delivered: ") + note;
        break;
    case State::Pending:
        line = QStringLiteral("Waiting for delivery");
        break;
    default:
        line = QStringLiteral("Sent, no delivery report yet");
    }
    // With one of three delivered and one failed this gives "Delivered to 1 of 3; not delivered:
    // ...". A delivered record needs no count, since that state already means every recipient.
    if (recipients.size() > 1 && state != State::Delivered) {
        QString summary = Summary();
        summary[0] = summary.at(0).toUpper();
        line = summary + QStringLiteral("; ") + line.at(0).toLower() + line.mid(1);
    }
    return line;
}

QString DeliveryState::Note(State state, int status) {
    if (state == State::Delivered && status == kForwardedUnconfirmed) {
        return QStringLiteral("forwarded, not confirmed");
    }
    if (state == State::Failed) {
        // The status is looked up as two upper-case hex digits: 74 becomes "4A", and without a
        // text for it the note reads "status 4A".
        const QString hex = QStringLiteral("%1").arg(status, 2, 16, QLatin1Char('0')).toUpper();
        const QString text = CSMSDecoder::GetStatusText(hex);
        return text.isEmpty() ? QStringLiteral("status %1").arg(hex) : text;
    }
    return QString();
}
