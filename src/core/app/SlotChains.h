// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <vector>

// Slots of the record table under a 32-bit hash of some of their fields, any number of slots to
// one hash: the distinct hashes in an open-addressed table (8 bytes a place, at most half
// full), each naming the newest slot under it, and the slots of one hash linked both ways (8
// bytes a slot). Adding or removing a slot costs the same however many share its hash, as
// thousands do where one short text was sent again and again.
class SlotChains {
public:
    static constexpr quint32 kNone = 0xFFFFFFFFu;

    void Clear();
    // Room for this many table slots, and for a quarter as many distinct hashes (a table as
    // large as the store would be reached at random all over; it grows when needed).
    void Reserve(size_t slots);
    // Asks the processor for the place of hash, for an Insert soon after.
    void Prefetch(quint32 hash) const {
        if (m_places != 0)
            __builtin_prefetch(&m_heads[hash & (m_places - 1)], 1);
    }
    // slot, in no chain now, under hash.
    void Insert(quint32 hash, quint32 slot);
    // slot out of the chain of hash, where Insert put it.
    void Remove(quint32 hash, quint32 slot);
    // Calls visit(slot) for each slot under hash until it gives true; gives whether one did.
    template <typename Visit> bool Any(quint32 hash, Visit visit) const {
        for (quint32 slot = NewestUnder(hash); slot != kNone; slot = m_older[slot]) {
            if (visit(slot))
                return true;
        }
        return false;
    }

private:
    struct Head {
        quint32 hash = 0;
        quint32 slot = kNone; // kNone: a free place
    };
    template <typename T> using Array = std::vector<T>;
    quint32 NewestUnder(quint32 hash) const;
    size_t PlaceOf(quint32 hash) const; // where hash is, or the free place it belongs in
    void Rehash(size_t places);
    void Unplace(size_t place);

    Array<Head> m_heads;
    size_t m_places = 0; // a power of two, or 0
    size_t m_used = 0;
    Array<quint32> m_older; // per slot: the next older slot of its chain
    Array<quint32> m_newer; // per slot: the next newer one
};
