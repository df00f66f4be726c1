// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The checks the send routine makes before the phone is asked anything, as pure functions, so
// that whatever shows what a send would do (encode-pdu) refuses what sending refuses, with the
// same reason.
namespace SendRoutineRules {

// A linked part numbers itself and its message in one octet each.
constexpr int kMaxParts = 255;

// The parts text goes in, from the codec's one splitter. False, with the reason in error,
// when it would need more than kMaxParts.
bool SplitForSending(const QString& text, QStringList& parts, QString& error);

// One destination as typed, reduced as NormalizeSendNumber does (a leading "+" kept: it makes
// the number international). False, with the reason, when it cannot be
// sent to.
bool Destination(const QString& typed, QString& number, QString& error);

// The message the routine shows when typed cannot be sent to.
QString CannotSendTo(const QString& typed, const QString& reason);

// Where a send that stopped part-way left the message.
struct Stopped {
    QString who;      // the recipient it stopped at, "Ann (0811)" or the number
    int accepted = 0; // parts the phone took for them
    int parts = 1;
    bool unanswered = false; // the next part may have gone: the phone did not say
    QStringList sentTo;      // the recipients who got every part
    QStringList rest;        // the recipients it stays in the Outbox for
};
// Who has the message, who has part of it, and that it waits in the Outbox for the rest.
QString PartialReport(const Stopped& stopped);

} // namespace SendRoutineRules
