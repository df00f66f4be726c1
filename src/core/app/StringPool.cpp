// SPDX-License-Identifier: GPL-3.0-or-later
#include "StringPool.h"

#include "CSMS.h"

#include <cstring>

namespace {

constexpr StringPool::Index kFirstTwoDigits = 1;
constexpr size_t kFirstSlots = 256;

// Units of a QString.
struct ViewUnits {
    QStringView view;
    qsizetype Count() const { return view.size(); }
    char16_t At(qsizetype i) const { return view[i].unicode(); }
    const uchar* Bytes() const { return reinterpret_cast<const uchar*>(view.utf16()); }
    QString Make() const { return view.toString(); }
};

// Little-endian units straight from the file's bytes, read a byte at a time: they need not be
// aligned.
struct FileUnits {
    const uchar* p;
    qsizetype count;
    qsizetype Count() const { return count; }
    char16_t At(qsizetype i) const { return char16_t(p[2 * i] | (p[2 * i + 1] << 8)); }
    const uchar* Bytes() const { return p; }
    QString Make() const {
        QString s(count, Qt::Uninitialized);
        QChar* out = s.data();
        for (qsizetype i = 0; i < count; ++i)
            out[i] = QChar(At(i));
        return s;
    }
};

// Picks a slot; equality is checked after. On a little-endian machine the units of a QString
// and of the file are the same bytes: taken eight at a time.
template <typename Units> quint32 Hash(const Units& units) {
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    const uchar* p = units.Bytes();
    size_t left = size_t(units.Count()) * 2;
    quint64 h = 0x9E3779B97F4A7C15ull ^ left;
    for (; left >= 8; left -= 8, p += 8) {
        quint64 word;
        std::memcpy(&word, p, 8);
        h = (h ^ word) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 29;
    }
    if (left > 0) {
        quint64 word = 0;
        std::memcpy(&word, p, left);
        h = (h ^ word) * 0xFF51AFD7ED558CCDull;
    }
    h ^= h >> 32;
    return quint32(h);
#else
    quint32 h = 2166136261u;
    for (qsizetype i = 0; i < units.Count(); ++i)
        h = (h ^ units.At(i)) * 16777619u;
    return h ^ (h >> 15);
#endif
}

template <typename Units> bool Holds(const QString& text, const Units& units) {
    if (text.size() != units.Count())
        return false;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    return std::memcmp(text.utf16(), units.Bytes(), size_t(units.Count()) * 2) == 0;
#else
    const QChar* s = text.constData();
    for (qsizetype i = 0; i < units.Count(); ++i) {
        if (s[i].unicode() != units.At(i))
            return false;
    }
    return true;
#endif
}

template <typename Units> int TwoDigits(const Units& units) {
    if (units.Count() != 2)
        return -1;
    const char16_t a = units.At(0);
    const char16_t b = units.At(1);
    if (a < u'0' || a > u'9' || b < u'0' || b > u'9')
        return -1;
    return (a - u'0') * 10 + (b - u'0');
}

} // namespace

StringPool::StringPool() : m_slots(kFirstSlots) {
    m_texts.reserve(128);
    m_texts.emplace_back();
    for (int n = 0; n < 100; ++n)
        m_texts.push_back(QString::number(n).rightJustified(2, QLatin1Char('0')));
    // Every store holds these; as literals they cost no allocation.
    for (const QString& folder :
         {Folder::Inbox(), Folder::Outbox(), Folder::Sent(), Folder::Drafts()})
        Intern(folder);
}

StringPool::Index StringPool::Intern(QStringView text) {
    return Find(ViewUnits{text}, true);
}

StringPool::Index StringPool::InternUnits(const uchar* units, qsizetype count) {
    return Find(FileUnits{units, count}, true);
}

StringPool::Index StringPool::Lookup(QStringView text) const {
    return const_cast<StringPool*>(this)->Find(ViewUnits{text}, false);
}

template <typename Units> StringPool::Index StringPool::Find(const Units& units, bool add) {
    if (units.Count() == 0)
        return kEmpty;
    const int digits = TwoDigits(units);
    if (digits >= 0)
        return kFirstTwoDigits + Index(digits);
    const quint32 hash = Hash(units);
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = m_slots[i];
        if (slot.index == kEmpty) {
            if (!add)
                return kAbsent;
            const Index index = Index(m_texts.size());
            m_texts.push_back(units.Make());
            slot = Slot{hash, index};
            if ((m_texts.size() - kFirstTwoDigits - 100) * 2 > m_slots.size())
                Grow();
            return index;
        }
        if (slot.hash == hash && Holds(m_texts[slot.index], units))
            return slot.index;
    }
}

void StringPool::Grow() {
    std::vector<Slot> old(m_slots.size() * 2);
    old.swap(m_slots);
    const size_t mask = m_slots.size() - 1;
    for (const Slot& s : old) {
        if (s.index == kEmpty)
            continue;
        size_t i = s.hash & mask;
        while (m_slots[i].index != kEmpty)
            i = (i + 1) & mask;
        m_slots[i] = s;
    }
}
