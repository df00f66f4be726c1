// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "VCardFile.h"

#include <QByteArray>
#include <QString>

// Reads vCard 2.1, 3.0 and 4.0 files: line folding, quoted-printable soft breaks, 2.1 base64
// blocks, grouped properties and both forms of TYPE. Pure: bytes in, cards or an error out.
class VCardReader {
public:
    // False with error set (naming the line) when the bytes are not a readable address book:
    // a NUL byte (a binary or UTF-16 file), or a card that is not closed. Stray lines outside
    // cards and lines inside a card that are not properties are kept but not read.
    static bool Read(const QByteArray& bytes, VCardFile* file, QString* error);
};
