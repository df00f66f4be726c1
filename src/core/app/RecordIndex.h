// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RecordTable.h"
#include "SlotChains.h"

#include <QStringView>

// The store's lookups over its records besides the one by id (the table's own): by identity
// (sender and text: the retrieval's duplicate test and the search for a shown record), kept
// with the store from its load on, and by key (the import's duplicate test), built when first
// asked and then kept up to date. Both hold slots under a hash; a candidate is checked against
// its record, so a hash shared by chance finds nothing false. Slots move only when the table is
// compacted, after which Rebuild is called.
class RecordIndex {
public:
    explicit RecordIndex(const RecordTable& records) : m_records(records) {}

    // The hash a record's identity is kept under: its sender's pool index and its text.
    static quint32 IdentityHash(StringPool::Index from, QStringView text);

    // Every record may have changed: the identities are built again now, the keys when next
    // asked.
    void Rebuild();
    // Identities read with the records of a load (the table holds exactly those).
    void TakeIdentities(SlotChains&& identities);
    void Added(size_t slot);
    void Removing(size_t slot);
    // A record's sender, text or key is about to change / has changed.
    void Changing(size_t slot);
    void Changed(size_t slot);

    // Calls visit(slot) for each live record whose sender and text are these, in no order,
    // until it gives true; gives whether it did.
    template <typename Visit> bool AnyLike(QStringView from, QStringView text, Visit visit) const {
        const StringPool::Index sender = m_records.Pool().Lookup(from);
        if (sender == StringPool::kAbsent)
            return false; // no record has this sender
        return m_identities.Any(IdentityHash(sender, text), [&](quint32 slot) {
            const PackedRecord& r = m_records.At(slot);
            return r.alive && r.fields[PackedRecord::From] == sender && r.text == text &&
                   visit(size_t(slot));
        });
    }
    bool HasKey(QStringView key);

private:
    void AddIdentity(size_t slot);
    void BuildKeys();
    quint32 KeyHash(const PackedRecord& r) const;

    const RecordTable& m_records;
    SlotChains m_identities;
    SlotChains m_keys;
    bool m_keysBuilt = false;
};
