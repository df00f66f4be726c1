// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CSMS.h"
#include "app/NameLookup.h"

#include <QString>
#include <optional>

// The three kinds of message file the import reads: our own export, "Simple SMS" text (the same
// layout) and the "MPhone" CSV export.
enum class ImportFormat { Own, Simple, MPhone };

// Turns one line of a message file into a record. Pure: no file, no store.
class ImportLineParser {
public:
    // Longer lines are not messages: the longest SMS a phone can join is far shorter.
    static constexpr int kMaxLineLength = 65536;

    // "own", "simple" or "mphone" (any case).
    static std::optional<ImportFormat> FormatFromName(const QString& name);
    // The own and Simple SMS files are UTF-16; MPhone files are 8-bit.
    static bool IsUnicode(ImportFormat format) { return format != ImportFormat::MPhone; }

    // Why this line cannot be a line of the format (binary data, broken UTF-16, too long, no
    // field separator); empty when it can be parsed.
    static QString WhyUnreadable(const QString& line, ImportFormat format);

    // A line of the own or Simple SMS format: folder, date and time, number, name and text
    // separated by TABs. Fields missing at the end are empty.
    static CSMS ParseTabLine(const QString& line);
    // A line of an MPhone file: text, unused, sender number, "yyyy/mm/dd hh:mm:ss". Header
    // lines (holding "Head:") give nothing. The sender's name comes from lookup.
    static std::optional<CSMS> ParseMPhoneLine(const QString& line, const NameLookup& lookup);
    static std::optional<CSMS> Parse(const QString& line, ImportFormat format,
                                     const NameLookup& lookup);
};
