// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "NumberKind.h"
#include "VCardFile.h"

#include <QString>
#include <array>

// What the program reads of one address-book contact.
struct AddressBookContact {
    QString fileAs;                                // X-FILE-AS, else FN
    QString categories;                            // CATEGORIES as one text
    std::array<QString, kNumberKindCount> numbers; // by NumberKinds::Index; empty = none

    const QString& Number(NumberKind kind) const { return numbers[NumberKinds::Index(kind)]; }
};

// What a new contact is made of.
struct NewContact {
    QString firstName;
    QString lastName;
    QString fileAs;
    QString category; // empty: none
    NumberKind kind = NumberKind::Mobile;
    QString number;
};

namespace ContactCard {

// For each kind, the index in card.properties of the TEL that holds it, or -1. The first TEL
// of a type set takes the first kind, the second one the second kind of a pair; later ones are
// not read. A TEL with an empty value still takes its place.
std::array<int, kNumberKindCount> TelSlots(const VCardCard& card);

// The TEL's number: its text, without the "tel:" of a 4.0 URI and its parameters.
QString TelNumber(const VCardProperty& tel, const VCardCard& card);

AddressBookContact Read(const VCardCard& card);

} // namespace ContactCard
