// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "main/MirrorRow.h"

#include <QString>

// What the SMS list shows and how it sorts: pure rules over one record and the folder shown.
namespace SmsListRules {

enum Column { ColDate = 0, ColHour = 1, ColParty = 2, ColMessage = 3, ColumnCount = 4 };

// "+" before a text longer than 6 characters whose first three are digits and whose first is
// not "0" (a number written without its "+"); anything else unchanged. Display only.
QString WithPlus(const QString& text);
// The other party as every place shows it (the list, its sort and search, the notification):
// the sender's name in the Inbox, the recipients' names elsewhere, with WithPlus applied.
QString PartyName(const MirrorRow& record, const QString& folder);
// The sender of a received message as shown: its name, else its number.
QString SenderName(const QString& name, const QString& number);
// A field shown beside others, isolated so that its own direction (a right-to-left text, an
// override character in it) stays inside it: first-strong isolation, or left to right for
// numbers. The field's own isolates are closed within it.
QString Isolated(const QString& text);
QString LeftToRight(const QString& text);
// The title of the third column: "From" for the Inbox, "To" elsewhere.
QString PartyTitle(const QString& folder);
// The text of one cell, isolated. textLimit < 0: the message is not cut.
QString CellText(const MirrorRow& record, int column, const QString& folder, int textLimit);
// What the preview shows: the number of the other party, ": " and the text, each isolated.
QString PreviewText(const MirrorRow& record, const QString& folder);
// Whether a record belongs in the list of folder under the filter and the search.
// field: 0 the name as shown, 1 the text, 2 the number as shown; an empty search takes all.
bool Matches(const MirrorRow& record, const QString& folder, bool unreadOnly, int field,
             const QString& search);
// True when a goes before b under the sort key (1..4 first direction, -1..-4 the other; any
// other key: never, the fill order stands).
bool Before(const MirrorRow& a, const MirrorRow& b, int key, const QString& folder);
// The sort key after a click on the header of column (0-based).
int KeyAfterClick(int key, int column);

} // namespace SmsListRules
