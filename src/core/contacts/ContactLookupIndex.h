// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CContactEntry.h"

#include <QHash>
#include <QString>
#include <vector>

// Answers LookupContactName over a fixed table without walking it: an exact-number map for the
// whole number and for short keys, and a map of five-digit pieces for the substring rule. Its
// answers are those of the linear rule (LinearLookupContactName), first row in table order
// winning.
class ContactLookupIndex {
public:
    ContactLookupIndex() = default;
    explicit ContactLookupIndex(const std::vector<CContactEntry>& rows);

    QString Lookup(const QString& number) const;

private:
    static constexpr int kGram = 5; // the shortest key the substring rule applies to
    int FirstContaining(const QString& key) const;

    std::vector<QString> m_names;
    std::vector<QString> m_numbers;           // without "+"
    QHash<QString, int> m_exact;              // number -> first row with it
    QHash<QString, std::vector<int>> m_grams; // piece -> rows holding it, ascending
};

// The rule itself, walking the rows in order: the reference the index must agree with. A row
// whose number equals the normalised number ("+" aside) wins first, so that a number too short
// for the key rule still finds its own contact; then the key rule below.
QString LinearLookupContactName(const std::vector<CContactEntry>& rows, const QString& number);

// Keeps every "+" and every digit 0-9, in order.
QString NormalizeNumber(const QString& number);

// The lookup key of a number: normalised, "+" removed, and when longer than four characters
// its first three dropped. substring tells whether the key is long enough to be looked for
// inside numbers (more than four characters left) rather than compared whole.
QString LookupKey(const QString& number, bool* substring);
