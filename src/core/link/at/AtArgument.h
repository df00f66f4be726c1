// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Reduces text that comes from the user, a file, the address book or the store to what an AT
// command argument may hold, so that nothing from outside can end a command early or start
// another one (CR, LF, Ctrl-Z, ESC, a stray quote).
namespace AtArgument {

// Longest number accepted for AT+CMGS, AT+CSCA, ATD and the phone book.
constexpr int kMaxNumberDigits = 32;

// A phone number: an optional leading "+" and digits only, at least one. Spaces at either end
// are trimmed; anything else (letters, "-", spaces inside, control characters) is refused with
// a reason in error. out is set only on success.
bool Number(const QString& text, QString& out, QString* error = nullptr);

// A message or phone-book index as listed by the phone: digits only (1 to 6 of them), spaces
// at either end trimmed. Refused otherwise.
bool Index(const QString& text, QString& out, QString* error = nullptr);

// Text for a quoted string argument (a phone-book name): double quotes, backslashes (the
// escape character of AT string arguments) and control characters removed, then cut to
// maxLength characters when maxLength >= 0.
QString QuotedText(const QString& text, int maxLength = -1);

// True when the text holds no control character (below 0x20, 0x7F, or 0x80-0x9F). The port
// refuses to send a command that fails this.
bool IsPlainCommandText(const QString& text);

// The text with control characters shown as "?", for a log line or a message that quotes
// outside input.
QString Printable(const QString& text);

} // namespace AtArgument
