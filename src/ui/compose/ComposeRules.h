// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CSMS.h"

#include <QString>
#include <QStringList>
#include <functional>

// What the compose dialog puts into its boxes and shows, as pure functions over the settings
// and the record it was opened on, so that they can be checked without a window.
namespace ComposeRules {

// The settings the boxes are filled from.
struct Options {
    bool prefixOn = false; // IsSmsPrefix
    QString prefix;        // SmsPrefix
    QString signature;     // Signature
    bool cutQuote = false; // IsCutQuotedSms
    int cutLength = 0;     // NumCutQuotedSms
};

// How the dialog opens.
struct Request {
    QString mode; // "Baru", "Reply", "Forward", "ReCompose", "RubahDraft"
    const CSMS* source = nullptr;
    bool quote = false;
    bool showSender = false;
    bool signature = false;
};

struct Filling {
    QString to;
    QString text;
    int caret = -1;           // caret position in the message box; -1: where the box leaves it
    bool focusText = false;   // focus to the message box, else to the To box
    bool lastMessage = false; // show the read-only box with the replied text
    QString lastText;
    bool flash = false; // "Flash SMS" ticked
};

// The prefix when it is switched on and not empty, else "".
QString ActivePrefix(const Options& options);
// The boxes for a mode. Line breaks are "\n", as the message box keeps them.
Filling Fill(const Request& request, const Options& options);

// The names and numbers lists ("a;b") of a To text, as the save buttons store them: each piece
// between ";" (an empty one too) is "name<number>" or a number named by lookup.
struct Split {
    QString names;
    QString numbers;
};
Split SplitRecipients(const QString& toText, const std::function<QString(const QString&)>& lookup);

// The counter: characters typed (UTF-16 units) and the parts the message goes out in, from the
// splitter sending uses, the alphabet it goes in (naming what forces Unicode) and the
// characters still free in the last part; past the most parts a message can have it says it
// is too long. With modemManager the parts are those ModemManager cuts the text into (153
// septets or 67 UCS2 units a part).
QString CounterText(const QString& text, bool modemManager = false);
// The characters of text that the GSM alphabet lacks, each once, in order.
QStringList NotInGsm(const QString& text);

} // namespace ComposeRules
