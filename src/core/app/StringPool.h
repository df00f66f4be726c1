// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>
#include <cstring>
#include <vector>

// The short texts of the store's records (date and time parts, names, numbers, folders), each
// distinct one kept once: a record holds a 4-byte index for each instead of a string of its
// own. Index 0 is the empty text and 1 to 100 are "00" to "99" (six fields of nearly every
// record), found without hashing. A text stays until the pool is dropped.
class StringPool {
public:
    using Index = quint32;
    static constexpr Index kEmpty = 0;
    static constexpr Index kAbsent = 0xFFFFFFFFu; // what Lookup gives for a text not held

    StringPool();

    Index Intern(QStringView text);
    // The same from little-endian UTF-16 units as the store file holds them, at any address.
    Index InternUnits(const uchar* units, qsizetype count);
    // InternUnits where the text is often the one of hint (the same field of the record
    // before): that is checked first; hint becomes the index.
    Index InternUnits(const uchar* units, qsizetype count, Index& hint) {
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        const QString& last = m_texts[hint];
        if (count > 2 && last.size() == count &&
            std::memcmp(last.utf16(), units, size_t(count) * 2) == 0)
            return hint;
#endif
        hint = InternUnits(units, count);
        return hint;
    }
    // The index of a text held already, else kAbsent.
    Index Lookup(QStringView text) const;

    const QString& At(Index index) const {
        return m_texts[index];
    }
    qsizetype Size() const {
        return qsizetype(m_texts.size());
    }

private:
    struct Slot {
        quint32 hash = 0;
        Index index = kEmpty; // kEmpty: a free slot (the empty text is never hashed)
    };
    template <typename Units> Index Find(const Units& units, bool add);
    void Grow();

    std::vector<QString> m_texts;
    std::vector<Slot> m_slots;
};
