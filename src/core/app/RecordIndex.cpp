// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordIndex.h"

#include <QHashFunctions>

namespace {

// FNV-1a over the units of one or more pieces in turn, so that a made key is hashed from its
// pieces as it would be whole.
struct UnitHash {
    quint32 h = 2166136261u;
    void Add(QStringView s) {
        for (const QChar c : s)
            h = (h ^ c.unicode()) * 16777619u;
    }
    quint32 Value() const { return h ^ (h >> 15); }
};

} // namespace

quint32 RecordIndex::IdentityHash(StringPool::Index from, QStringView text) {
    quint64 h = qHash(text, 0);
    h ^= quint64(from) * 0x9E3779B97F4A7C15ull;
    return quint32(h ^ (h >> 32));
}

void RecordIndex::AddIdentity(size_t slot) {
    const PackedRecord& r = m_records.At(slot);
    m_identities.Insert(IdentityHash(r.fields[PackedRecord::From], r.text), quint32(slot));
}

quint32 RecordIndex::KeyHash(const PackedRecord& r) const {
    UnitHash h;
    if (r.key == PackedRecord::Key::Made)
        ForEachKeyPiece(m_records, r, [&h](QStringView piece) { h.Add(piece); });
    else if (r.key == PackedRecord::Key::Other)
        h.Add(m_records.KeyOf(r));
    return h.Value();
}

void RecordIndex::Rebuild() {
    m_identities.Clear();
    m_keys.Clear();
    m_keysBuilt = false;
    m_identities.Reserve(m_records.Slots());
    for (size_t slot = 0; slot < m_records.Slots(); ++slot) {
        if (m_records.Alive(slot))
            AddIdentity(slot);
    }
}

void RecordIndex::TakeIdentities(SlotChains&& identities) {
    m_identities = std::move(identities);
    m_keys.Clear();
    m_keysBuilt = false;
}

void RecordIndex::Added(size_t slot) {
    Changed(slot);
}

void RecordIndex::Removing(size_t slot) {
    Changing(slot);
}

void RecordIndex::Changing(size_t slot) {
    const PackedRecord& r = m_records.At(slot);
    m_identities.Remove(IdentityHash(r.fields[PackedRecord::From], r.text), quint32(slot));
    if (m_keysBuilt)
        m_keys.Remove(KeyHash(r), quint32(slot));
}

void RecordIndex::Changed(size_t slot) {
    AddIdentity(slot);
    if (m_keysBuilt)
        m_keys.Insert(KeyHash(m_records.At(slot)), quint32(slot));
}

void RecordIndex::BuildKeys() {
    if (m_keysBuilt)
        return;
    m_keys.Reserve(m_records.Slots());
    for (size_t slot = 0; slot < m_records.Slots(); ++slot) {
        if (m_records.Alive(slot))
            m_keys.Insert(KeyHash(m_records.At(slot)), quint32(slot));
    }
    m_keysBuilt = true;
}

bool RecordIndex::HasKey(QStringView key) {
    BuildKeys();
    UnitHash h;
    h.Add(key);
    return m_keys.Any(h.Value(), [&](quint32 slot) {
        return m_records.Alive(slot) && m_records.KeyEquals(m_records.At(slot), key);
    });
}
