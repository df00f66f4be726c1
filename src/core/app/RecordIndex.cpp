// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordIndex.h"

void RecordIndex::Clear() {
    m_idsBuilt = m_identityBuilt = m_keysBuilt = false;
    m_byId.clear();
    m_byIdentity.clear();
    m_keyCounts.clear();
}

size_t RecordIndex::IdentityHash(const CSMS& r) {
    return qHashMulti(0, r.m_strFrom, r.m_strText);
}

void RecordIndex::Added(Iter it) {
    if (m_idsBuilt)
        m_byId.insert(it->m_nId, it);
    if (m_identityBuilt)
        AddIdentity(*it);
    if (m_keysBuilt)
        ++m_keyCounts[it->m_strKey];
}

void RecordIndex::Removing(const CSMS& record) {
    if (m_idsBuilt)
        m_byId.remove(record.m_nId);
    Changing(record);
}

void RecordIndex::Changing(const CSMS& record) {
    if (m_identityBuilt)
        RemoveIdentity(record);
    if (m_keysBuilt)
        RemoveKey(record.m_strKey);
}

void RecordIndex::Changed(const CSMS& record) {
    if (m_identityBuilt)
        AddIdentity(record);
    if (m_keysBuilt)
        ++m_keyCounts[record.m_strKey];
}

RecordIndex::Iter RecordIndex::Find(RecordId id) {
    BuildIds();
    const auto it = m_byId.constFind(id);
    return it == m_byId.constEnd() ? m_records.end() : it.value();
}

bool RecordIndex::HasKey(const QString& key) {
    BuildKeys();
    return m_keyCounts.contains(key);
}

void RecordIndex::BuildIds() {
    if (m_idsBuilt)
        return;
    m_byId.reserve(qsizetype(m_records.size()));
    for (Iter it = m_records.begin(); it != m_records.end(); ++it)
        m_byId.insert(it->m_nId, it);
    m_idsBuilt = true;
}

void RecordIndex::BuildIdentity() {
    if (m_identityBuilt)
        return;
    m_byIdentity.reserve(m_records.size());
    for (const CSMS& r : m_records)
        AddIdentity(r);
    m_identityBuilt = true;
}

void RecordIndex::BuildKeys() {
    if (m_keysBuilt)
        return;
    m_keyCounts.reserve(qsizetype(m_records.size()));
    for (const CSMS& r : m_records)
        ++m_keyCounts[r.m_strKey];
    m_keysBuilt = true;
}

void RecordIndex::AddIdentity(const CSMS& r) {
    m_byIdentity.emplace(IdentityHash(r), &r);
}

void RecordIndex::RemoveIdentity(const CSMS& r) {
    const auto range = m_byIdentity.equal_range(IdentityHash(r));
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second == &r) {
            m_byIdentity.erase(it);
            return;
        }
    }
}

void RecordIndex::RemoveKey(const QString& key) {
    const auto it = m_keyCounts.find(key);
    if (it != m_keyCounts.end() && --it.value() == 0)
        m_keyCounts.erase(it);
}
