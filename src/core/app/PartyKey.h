// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The other party of a message as one key, so that the forms one person's number takes
// ("0812...", "+62812...", "62 812-...") compare equal: the digits of a number, and of a long
// one only its last nine (what is left once any country or trunk prefix is dropped); a short
// number (a service code) and an alphanumeric sender compare whole.
namespace PartyKey {

// The key of an address (a number or a sender name); empty for an empty address.
QString Of(const QString& address);

// The two addresses name the same party.
bool Same(const QString& a, const QString& b);

} // namespace PartyKey
