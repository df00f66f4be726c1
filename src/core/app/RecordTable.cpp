// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordTable.h"

#include <algorithm>

namespace {

using Field = PackedRecord::Field;

// The CSMS member of each short field.
QString CSMS::*const kMembers[PackedRecord::kFields] = {
    &CSMS::m_strDay,        &CSMS::m_strMonth,    &CSMS::m_strYear,   &CSMS::m_strHour,
    &CSMS::m_strMinute,     &CSMS::m_strSecond,   &CSMS::m_strFrom,   &CSMS::m_strFolder,
    &CSMS::m_strFromNumber, &CSMS::m_strToNumber, &CSMS::m_strToName,
};

// Whether key is what MakeKey gives for record, without making it.
bool IsMadeKey(const CSMS& record, const QString& key) {
    const QStringView pieces[] = {record.m_strDay,
                                  record.m_strMonth,
                                  record.m_strYear,
                                  record.m_strHour,
                                  record.m_strMinute,
                                  record.m_strSecond,
                                  QStringView(record.m_strText).left(20)};
    QStringView rest(key);
    for (const QStringView& piece : pieces) {
        if (!rest.startsWith(piece))
            return false;
        rest = rest.mid(piece.size());
    }
    return rest.isEmpty();
}

} // namespace

size_t RecordTable::NextLive(size_t slot) const {
    while (slot < m_records.size() && !m_records[slot].alive)
        ++slot;
    return slot;
}

ptrdiff_t RecordTable::PreviousLive(size_t slot) const {
    ptrdiff_t s = ptrdiff_t(slot) - 1;
    while (s >= 0 && !m_records[size_t(s)].alive)
        --s;
    return s;
}

CSMS RecordTable::Value(size_t slot) const {
    const PackedRecord& p = m_records[slot];
    CSMS r;
    for (int f = 0; f < PackedRecord::kFields; ++f)
        r.*kMembers[f] = m_pool.At(p.fields[f]);
    r.m_strText = p.text;
    r.m_bRead = p.read;
    r.m_nLinkRef = p.linkRef;
    r.m_bLinked = p.linked;
    r.m_nLinkSeq = p.linkSeq;
    r.m_bFlash = p.flash;
    r.m_nId = p.id;
    r.m_strKey = KeyOf(p);
    return r;
}

QString RecordTable::KeyOf(const PackedRecord& r) const {
    switch (r.key) {
    case PackedRecord::Key::None:
        return QString();
    case PackedRecord::Key::Other:
        return m_otherKeys.value(r.id);
    case PackedRecord::Key::Made:
        break;
    }
    qsizetype size = 0;
    ForEachKeyPiece(*this, r, [&size](QStringView piece) { size += piece.size(); });
    QString key(size, Qt::Uninitialized);
    QChar* out = key.data();
    ForEachKeyPiece(
        *this, r, [&out](QStringView piece) { out = std::copy(piece.begin(), piece.end(), out); });
    return key;
}

bool RecordTable::KeyEquals(const PackedRecord& r, QStringView key) const {
    switch (r.key) {
    case PackedRecord::Key::None:
        return key.isEmpty();
    case PackedRecord::Key::Other:
        return m_otherKeys.value(r.id) == key;
    case PackedRecord::Key::Made:
        break;
    }
    QStringView rest = key;
    bool equal = true;
    ForEachKeyPiece(*this, r, [&](QStringView piece) {
        equal = equal && rest.startsWith(piece);
        if (equal)
            rest = rest.mid(piece.size());
    });
    return equal && rest.isEmpty();
}

void RecordTable::SetKey(PackedRecord& into, const QString& key) {
    m_otherKeys.remove(into.id);
    if (key.isEmpty()) {
        into.key = PackedRecord::Key::None;
    } else {
        into.key = PackedRecord::Key::Other;
        m_otherKeys.insert(into.id, key);
    }
}

void RecordTable::Pack(const CSMS& record, PackedRecord& into) {
    for (int f = 0; f < PackedRecord::kFields; ++f)
        into.fields[f] = m_pool.Intern(record.*kMembers[f]);
    into.text = record.m_strText;
    into.read = record.m_bRead;
    into.linkRef = record.m_nLinkRef;
    into.linked = record.m_bLinked;
    into.linkSeq = record.m_nLinkSeq;
    into.flash = record.m_bFlash;
    if (!record.m_strKey.isEmpty() && IsMadeKey(record, record.m_strKey)) {
        m_otherKeys.remove(into.id);
        into.key = PackedRecord::Key::Made;
    } else {
        SetKey(into, record.m_strKey);
    }
}

void RecordTable::Append(const CSMS& record, RecordId id) {
    PackedRecord packed;
    packed.id = id;
    Pack(record, packed);
    m_records.push_back(std::move(packed));
    ++m_live;
}

void RecordTable::Append(PackedRecord&& packed) {
    packed.alive = true;
    m_records.push_back(std::move(packed));
    ++m_live;
}

void RecordTable::Assign(size_t slot, const CSMS& record) {
    Pack(record, m_records[slot]);
}

bool RecordTable::Find(RecordId id, size_t& slot) const {
    const auto it =
        std::lower_bound(m_records.begin(), m_records.end(), id,
                         [](const PackedRecord& r, RecordId wanted) { return r.id < wanted; });
    if (it == m_records.end() || it->id != id || !it->alive)
        return false;
    slot = size_t(it - m_records.begin());
    return true;
}

void RecordTable::Erase(size_t slot) {
    PackedRecord& r = m_records[slot];
    if (!r.alive)
        return;
    if (r.key == PackedRecord::Key::Other)
        m_otherKeys.remove(r.id);
    r.alive = false;
    r.text = QString();
    --m_live;
}

bool RecordTable::CompactIfSparse() {
    const size_t dead = m_records.size() - size_t(m_live);
    if (dead == 0 || dead < size_t(m_live))
        return false;
    m_records.erase(std::remove_if(m_records.begin(), m_records.end(),
                                   [](const PackedRecord& r) { return !r.alive; }),
                    m_records.end());
    m_records.shrink_to_fit();
    return true;
}

void RecordTable::Clear() {
    m_records = decltype(m_records)();
    m_pool = StringPool();
    m_otherKeys.clear();
    m_live = 0;
}
