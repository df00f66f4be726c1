// SPDX-License-Identifier: GPL-3.0-or-later
#include "AddressBookContact.h"

namespace ContactCard {

std::array<int, kNumberKindCount> TelSlots(const VCardCard& card) {
    std::array<int, kNumberKindCount> slots;
    // Slots hold indexes into card.properties, where 0 is valid, so -1 marks a free one.
    slots.fill(-1);
    for (size_t i = 0; i < card.properties.size(); ++i) {
        const VCardProperty& p = card.properties[i];
        NumberKind kind;
        if (p.name != "TEL" || !NumberKinds::ClassifyTelTypes(p.Types(), &kind))
            continue;
        int& first = slots[NumberKinds::Index(kind)];
        if (first < 0) {
            first = static_cast<int>(i);
            continue;
        }
        // Only Business and Home have a second slot. With Home numbers at properties 2, 5 and 7,
        // Home gets 2, Home2 gets 5 and 7 is dropped.
        int* second = nullptr;
        if (kind == NumberKind::Business)
            second = &slots[NumberKinds::Index(NumberKind::Business2)];
        else if (kind == NumberKind::Home)
            second = &slots[NumberKinds::Index(NumberKind::Home2)];
        if (second && *second < 0)
            *second = static_cast<int>(i);
    }
    return slots;
}

QString TelNumber(const VCardProperty& tel, const VCardCard& card) {
    QString text = DecodePropertyText(tel, card).trimmed();
    // The value may be a tel URI: "tel:+123;ext=5" loses its scheme and parameters and leaves
    // "+123".
    if (text.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive)) {
        text = text.mid(4);
        const qsizetype semicolon = text.indexOf(QLatin1Char(';'));
        if (semicolon >= 0)
            text.truncate(semicolon);
    }
    return text;
}

AddressBookContact Read(const VCardCard& card) {
    AddressBookContact c;
    c.fileAs = card.Text("X-FILE-AS");
    // The formatted name stands in when the card has no filing name.
    if (c.fileAs.isEmpty())
        c.fileAs = card.Text("FN");
    c.categories = card.Text("CATEGORIES");
    const std::array<int, kNumberKindCount> slots = TelSlots(card);
    for (int k = 0; k < kNumberKindCount; ++k) {
        if (slots[k] >= 0)
            c.numbers[k] = TelNumber(card.properties[slots[k]], card);
    }
    return c;
}

} // namespace ContactCard
