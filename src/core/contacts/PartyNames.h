// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CContactEntry.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

// The address book's names by party key (PartyKey), so that a conversation is named whatever
// form its number takes in the book: of two contacts with one key the first in table order.
class PartyNames {
public:
    PartyNames() = default;
    explicit PartyNames(const std::vector<CContactEntry>& rows);

    // The name for the key, or an empty text.
    QString Name(const QString& key) const { return m_names.value(key); }
    // The keys of every number of the contacts with that name (any case), in table order.
    QStringList KeysOf(const QString& name) const;
    bool IsEmpty() const { return m_names.isEmpty(); }

private:
    QHash<QString, QString> m_names;
    std::vector<std::pair<QString, QString>> m_rows; // name, key
};
