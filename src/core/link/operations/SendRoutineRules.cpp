// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/operations/SendRoutineRules.h"

#include "link/at/AtArgument.h"
#include "link/operations/RecipientParser.h"
#include "pdu/MessageSplitter.h"

bool SendRoutineRules::SplitForSending(const QString& text, QStringList& parts, QString& error) {
    parts = SplitMessageText(text);
    // Even an empty split yields one part, so success means at least one entry.
    if (parts.isEmpty()) {
        parts.append(text);
    }
    if (parts.size() <= kMaxParts) {
        return true;
    }
    error = QStringLiteral("The message is too long: it would need %1 SMS, at most %2 can be "
                           "linked.")
                .arg(parts.size())
                .arg(kMaxParts);
    // Cleared only after its size went into the error; 256 parts are refused and the caller gets
    // none.
    parts.clear();
    return false;
}

bool SendRoutineRules::Destination(const QString& typed, QString& number, QString& error) {
    return NormalizeSendNumber(typed, number, error);
}

QString SendRoutineRules::CannotSendTo(const QString& typed, const QString& reason) {
    // Both values go into one arg call, so a "%2" typed by the user is not taken for the reason's
    // placeholder.
    return QStringLiteral("Cannot send to \"%1\": %2.").arg(AtArgument::Printable(typed), reason);
}

QString SendRoutineRules::PartialReport(const Stopped& s) {
    const QString who = AtArgument::Printable(s.who);
    QStringList sentences;
    if (s.parts > 1 && s.accepted > 0) {
        sentences << QStringLiteral("%1 got %2 of %3 parts of the message.")
                         .arg(who)
                         .arg(s.accepted)
                         .arg(s.parts);
    } else if (!s.unanswered) {
        // Left out when the phone gave no answer, since the message may have arrived.
        sentences << QStringLiteral("%1 did not get the message.").arg(who);
    }
    if (s.unanswered) {
        // Parts are counted from 1: with 1 of 3 accepted, the doubtful one is part 2.
        sentences << QStringLiteral("The phone did not say whether %1 went.")
                         .arg(s.parts > 1 ? QStringLiteral("part %1").arg(s.accepted + 1)
                                          : QStringLiteral("the message to %1").arg(who));
    }
    if (!s.sentTo.isEmpty()) {
        sentences << QStringLiteral("It was sent to %1.")
                         .arg(AtArgument::Printable(s.sentTo.join(QStringLiteral(", "))));
    }
    sentences << QStringLiteral("It stays in the Outbox for %1 so that it can be sent again.")
                     .arg(AtArgument::Printable(s.rest.join(QStringLiteral(", "))));
    return sentences.join(QLatin1Char(' '));
}
