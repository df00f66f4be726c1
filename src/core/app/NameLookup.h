// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

// Turns a number into the contact name shown for it, or gives the number back. The decoder and
// the send routine take one; the contact table provides it.
using NameLookup = std::function<QString(const QString& number)>;

inline QString NoLookup(const QString& number) {
    return number;
}
