// SPDX-License-Identifier: GPL-3.0-or-later
#include "contacts/PartyNames.h"

#include "app/PartyKey.h"

// Holds the address book by party key, as one name for each key plus a list of name and key rows
// for finding keys by name. The constructor fills both and leaves out rows whose number gives no
// key.
PartyNames::PartyNames(const std::vector<CContactEntry>& rows) {
    m_rows.reserve(rows.size());
    for (const CContactEntry& row : rows) {
        const QString key = PartyKey::Of(row.Number());
        const QString name = row.Name();
        if (key.isEmpty()) {
            continue;
        }
        m_rows.emplace_back(name, key);
        if (!name.isEmpty() && !m_names.contains(key)) {
            m_names.insert(key, name);
        }
    }
}

QStringList PartyNames::KeysOf(const QString& name) const {
    QStringList keys;
    const QString wanted = name.trimmed();
    for (const auto& [rowName, key] : m_rows) {
        // A key that stands on several rows of that name is returned once.
        if (rowName.compare(wanted, Qt::CaseInsensitive) == 0 && !keys.contains(key)) {
            keys.append(key);
        }
    }
    return keys;
}
