// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVector>

// One addressee of an outgoing message as the To text names it.
struct Recipient {
    QString entry;  // the recipient as written in the To text (kept in the history)
    QString name;   // shown name; the number itself for a bare number
    QString number; // as typed, not yet checked
};

// Cuts a recipient text ("Ann<0811>;0812") into its recipients. Each piece between ";" (outside
// angle brackets) is either a name followed by "<number>" or a bare number; a piece whose first
// four characters are digits is always a bare number. Blank pieces (a trailing ";") are skipped.
QVector<Recipient> ParseRecipients(const QString& text);

// The To text for a names list and a numbers list, both ";"-separated: a name equal to its
// number (but for a leading "+") shown once, with the "+" when either has it; a "+" is kept, as
// it makes the number international. Lists of unequal length pair by position.
QString BuildRecipientText(const QString& names, const QString& numbers);

// The number a reply goes to: the sender's number, with the "+" its shown name has when the
// phone gave it as an international number and no contact named it.
QString ReplyNumber(const QString& fromName, const QString& fromNumber);

// Reduces a typed number to what AT+CMGS and the PDU address allow: digits, with an optional
// leading "+", at most 20 digits. Spaces, hyphens, dots and brackets are dropped as formatting;
// anything else (letters, control characters, other signs) makes the number unusable and the
// result false, with the reason in error.
bool NormalizeSendNumber(const QString& typed, QString& number, QString& error);
