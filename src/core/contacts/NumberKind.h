// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <array>

// The eleven telephone numbers an address-book contact can hold, in the order the contact
// table lists them. The code ends a table row; the label is what the write operations take.
enum class NumberKind {
    BusinessFax,
    Pager,
    Business,
    Mobile,
    Home,
    Home2,
    HomeFax,
    Car,
    Assistant,
    Business2,
    Radio,
};

constexpr int kNumberKindCount = 11;

namespace NumberKinds {

// All kinds in table order.
const std::array<NumberKind, kNumberKindCount>& All();
inline int Index(NumberKind kind) {
    return static_cast<int>(kind);
}

QString Code(NumberKind kind);  // "BFX", "PGR", ...
QString Label(NumberKind kind); // "Business Fax", "Pager", ...
// The kind with this label (exact), or false.
bool FromLabel(const QString& label, NumberKind* kind);
// The labels in the order the add-contact form lists them.
QStringList Labels();

// The lower-case vCard TEL types that mark the kind ("work", "fax").
QStringList VCardTypes(NumberKind kind);
// Kinds that share one TEL type set: the first TEL of the set is the first kind, the second
// TEL the other (Business and Business2, Home and Home2).
bool IsSecondOfPair(NumberKind kind);
NumberKind FirstOfPair(NumberKind kind);

// Which kind a TEL with these types (lower case) stands for before slots are taken: fax,
// pager, cell, car, assistant and radio come before the plain work and home numbers, so a
// work mobile is a mobile. Returns false for a TEL that fits none (a bare voice number).
bool ClassifyTelTypes(const QStringList& lowerTypes, NumberKind* kind);

} // namespace NumberKinds
