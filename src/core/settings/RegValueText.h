// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RegDocument.h"

#include <QString>
#include <QStringList>

#include <optional>

// The text form of one value entry of a .reg file: "name"="text", "name"=dword:0000000a,
// "name"=hex(n):00,01,... (continued over lines ending in a backslash), @ for the default value.
namespace RegValueText {

// Reads one entry (continuation lines already joined). Nothing when the line is not a value
// entry this format knows (comments, deletions "name"=-, broken lines).
std::optional<RegValue> Parse(const QString& entry);
// The lines of an entry for the value: a plain string when it is a clean REG_SZ, a dword, else
// hex bytes (so a text with a line break cannot break the file's structure).
QStringList Format(const RegValue& value);
// True when the line is a hex entry that goes on in the next line.
bool ContinuesOnNextLine(const QString& line);
// Whether a value name can be written at all (no line breaks, no zero character).
bool IsValidName(const QString& name);
QString Escape(const QString& text);

} // namespace RegValueText
