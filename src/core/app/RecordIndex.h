// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CSMS.h"

#include <QHash>
#include <QString>
#include <list>
#include <unordered_map>

// The store's lookups over its records: by id, by identity (sender and text: the retrieval's
// duplicate test and the search for a shown record) and by key (the import's duplicate test).
// Each is built when first asked and then kept up to date by the store, so that a run that never
// asks pays nothing for it and one that does pays once, not per question.
class RecordIndex {
public:
    using Iter = std::list<CSMS>::iterator;

    explicit RecordIndex(std::list<CSMS>& records) : m_records(records) {}

    // Every record may have changed: the indexes are dropped and built again when next asked.
    void Clear();
    void Added(Iter it);
    void Removing(const CSMS& record);
    // A record's sender, text or key is about to change / has changed.
    void Changing(const CSMS& record);
    void Changed(const CSMS& record);

    // The record with this id, or end() of the records.
    Iter Find(RecordId id);
    // Calls visit for every record whose sender and text equal those of like, in no order.
    template <typename Visit> void ForEachLike(const CSMS& like, Visit visit) {
        BuildIdentity();
        const auto range = m_byIdentity.equal_range(IdentityHash(like));
        for (auto it = range.first; it != range.second; ++it) {
            if (it->second->m_strFrom == like.m_strFrom && it->second->m_strText == like.m_strText)
                visit(*it->second);
        }
    }
    bool HasKey(const QString& key);

private:
    static size_t IdentityHash(const CSMS& r);
    void BuildIds();
    void BuildIdentity();
    void BuildKeys();
    void AddIdentity(const CSMS& r);
    void RemoveIdentity(const CSMS& r);
    void RemoveKey(const QString& key);

    std::list<CSMS>& m_records;
    bool m_idsBuilt = false;
    bool m_identityBuilt = false;
    bool m_keysBuilt = false;
    QHash<RecordId, Iter> m_byId;
    std::unordered_multimap<size_t, const CSMS*> m_byIdentity;
    QHash<QString, int> m_keyCounts; // records holding each key
};
