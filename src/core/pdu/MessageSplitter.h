// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The one place where a text is cut into message parts.
//
// A text that fits one SMS (160 septets in the GSM alphabet, 70 UTF-16 units in UCS2) is one
// part. A longer GSM text goes in parts of 152 characters, shortened where extension characters
// would take a part past 153 septets; a longer UCS2 text goes in parts of 67 units, never
// splitting a surrogate pair. An empty text is one empty part.
QStringList SplitMessageText(const QString& text);

// True when the text holds a character that neither the GSM default table nor its extension
// table has, so that it must be sent as UCS2.
bool NeedsUcs2(const QString& text);

// Septets the text takes in the GSM alphabet (an extension character counts two); only
// meaningful when NeedsUcs2 is false.
int GsmSeptetCount(const QString& text);
