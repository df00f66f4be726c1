// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

// What one line of a phone's answer is. Every place that looks at answer lines asks this one
// classifier instead of comparing texts itself:
//
//     const AtReply::Reply r = AtReply::Classify(line, AtReply::Mode::Answer, command);
//     if (r.kind == AtReply::Kind::Unsolicited) continue;  // RING, +CMTI: ... : not the answer
//     if (AtReply::IsFinal(r.kind)) ...                     // OK, ERROR, +CMS/+CME ERROR: n
//     if (r.kind == AtReply::Kind::CmsError && r.code == 321) ...  // empty memory
//
// Pass the command that was sent where it is known: its echo is then recognised exactly, and
// an answer that carries the command's own name (+CREG: to AT+CREG?) is its information line,
// not an unsolicited one. In Mode::Prompt the text collected so far, even without a line end
// (a prompt right after the echo), is a prompt when it ends in ">" or "> ".
namespace AtReply {

enum class Kind {
    Empty,       // nothing but blanks
    Ok,          // final: success
    Error,       // final: plain ERROR
    CmsError,    // final: +CMS ERROR: n (TS 27.005)
    CmeError,    // final: +CME ERROR: n (TS 27.007)
    Prompt,      // the send prompt of AT+CMGS (Mode::Prompt only)
    Unsolicited, // a result code the phone sends on its own: RING, +CMTI:, NO CARRIER, ...
    Echo,        // the command as the phone echoed it
    Noise,       // no letter or digit in it: junk the line picked up (high bytes, "~#%")
    Information, // anything else: an answer line of the command
};

enum class Mode { Answer, Prompt };

struct Reply {
    Kind kind = Kind::Empty;
    // The number of +CMS/+CME ERROR; -1 when the phone gave a text instead (AT+CMEE=2) or
    // the line is not a coded error.
    int code = -1;
    // +CMT:, +CDS: and +CBM: carry their message on the next line (a PDU in PDU mode), which
    // belongs to the unsolicited code and not to the answer.
    bool lineFollows = false;
};

Reply Classify(QStringView line, Mode mode = Mode::Answer, QStringView command = {});

// OK or one of the error results: nothing more comes for the command.
bool IsFinal(Kind kind);
// ERROR, +CMS ERROR, +CME ERROR.
bool IsFinalError(Kind kind);

// A readable name of a kind, for logs and test messages.
const char* KindName(Kind kind);

} // namespace AtReply
