// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AddressBookContact.h"
#include "VCardFile.h"

#include <QByteArray>

// Changes to an address-book file. Each gives the whole new file: every byte that the change
// does not concern is copied from the file as read.
namespace VCardWriter {

// The bytes of a new card in the given version (2.1, 3.0 or 4.0) with the file's line end.
QByteArray NewCard(const NewContact& contact, const QByteArray& version, const QByteArray& eol);

// The file with a new card added after the last byte.
QByteArray AppendCard(const VCardFile& file, const NewContact& contact);

// The file with the number of that kind on card cardIndex set: the TEL that holds the kind is
// rewritten in place with its group and parameters, or a new TEL is added after the card's
// last TEL. A second number of a pair gets an empty first one so that it reads back as second.
QByteArray SetNumber(const VCardFile& file, size_t cardIndex, NumberKind kind,
                     const QString& number);

// The version a new card takes: that of the file's last card, else 3.0.
QByteArray VersionForNewCard(const VCardFile& file);

} // namespace VCardWriter
