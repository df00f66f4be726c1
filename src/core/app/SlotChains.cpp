// SPDX-License-Identifier: GPL-3.0-or-later
#include "SlotChains.h"

namespace {
constexpr size_t kFirstPlaces = 64;

size_t PlacesFor(size_t hashes) {
    size_t places = kFirstPlaces;
    while (places < hashes * 2)
        places *= 2;
    return places;
}
} // namespace

void SlotChains::Clear() {
    m_heads = Array<Head>();
    m_places = 0;
    m_used = 0;
    m_older = Array<quint32>();
    m_newer = Array<quint32>();
}

void SlotChains::Reserve(size_t slots) {
    if (PlacesFor(slots / 4) > m_places)
        Rehash(PlacesFor(slots / 4));
    m_older.reserve(slots);
    m_newer.reserve(slots);
}

size_t SlotChains::PlaceOf(quint32 hash) const {
    const size_t mask = m_places - 1;
    size_t i = hash & mask;
    while (m_heads[i].slot != kNone && m_heads[i].hash != hash)
        i = (i + 1) & mask;
    return i;
}

quint32 SlotChains::NewestUnder(quint32 hash) const {
    return m_places == 0 ? kNone : m_heads[PlaceOf(hash)].slot;
}

void SlotChains::Rehash(size_t places) {
    Array<Head> old(places);
    std::swap(old, m_heads);
    const size_t oldPlaces = m_places;
    m_places = places;
    for (size_t i = 0; i < oldPlaces; ++i) {
        if (old[i].slot != kNone)
            m_heads[PlaceOf(old[i].hash)] = old[i];
    }
}

void SlotChains::Insert(quint32 hash, quint32 slot) {
    if (slot >= m_older.size()) {
        m_older.resize(size_t(slot) + 1, kNone);
        m_newer.resize(size_t(slot) + 1, kNone);
    }
    if ((m_used + 1) * 2 > m_places)
        Rehash(PlacesFor(m_used + 1));
    Head& head = m_heads[PlaceOf(hash)];
    m_newer[slot] = kNone;
    if (head.slot == kNone) {
        head = Head{hash, slot};
        m_older[slot] = kNone;
        ++m_used;
        return;
    }
    m_older[slot] = head.slot;
    m_newer[head.slot] = slot;
    head.slot = slot;
}

void SlotChains::Remove(quint32 hash, quint32 slot) {
    const quint32 older = m_older[slot];
    const quint32 newer = m_newer[slot];
    if (older != kNone)
        m_newer[older] = newer;
    if (newer != kNone) {
        m_older[newer] = older;
    } else {
        // The newest of its chain: the head names the next one, or goes with the chain.
        const size_t place = PlaceOf(hash);
        if (older != kNone)
            m_heads[place].slot = older;
        else
            Unplace(place);
    }
    m_older[slot] = m_newer[slot] = kNone;
}

// Each follower up to the next free place moves back into the hole unless its own home lies
// (cyclically) after the hole, where a lookup from that home would not pass the hole.
void SlotChains::Unplace(size_t hole) {
    const size_t mask = m_places - 1;
    for (size_t j = (hole + 1) & mask; m_heads[j].slot != kNone; j = (j + 1) & mask) {
        const size_t home = m_heads[j].hash & mask;
        const bool homeInHoleToJ =
            hole <= j ? (home > hole && home <= j) : (home > hole || home <= j);
        if (homeInHoleToJ)
            continue;
        m_heads[hole] = m_heads[j];
        hole = j;
    }
    m_heads[hole] = Head{0, kNone};
    --m_used;
}
