// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CSMS.h"
#include "StringPool.h"

#include <QHash>
#include <QString>
#include <vector>

// One record as the store holds it: the text as an implicitly shared string, every other text
// field as an index into the table's StringPool, the numbers by value. About 100 bytes and
// one heap block (the text) where a CSMS takes thirteen.
struct PackedRecord {
    // The short text fields, in the order the store file writes them (the text, between From
    // and Folder there, is held apart).
    enum Field : int {
        Day,
        Month,
        Year,
        Hour,
        Minute,
        Second,
        From,
        Folder,
        FromNumber,
        ToNumber,
        ToName,
        kFields
    };
    // What m_strKey of the record was when it was stored: the key MakeKey gives (as loading
    // sets it), none, or another text kept beside the table.
    enum class Key : quint8 { Made, None, Other };

    QString text;
    StringPool::Index fields[kFields] = {};
    qint32 read = 0;
    qint32 linkRef = 0;
    qint32 linked = 0;
    qint32 linkSeq = 0;
    qint32 flash = 0;
    RecordId id = 0;
    Key key = Key::None;
    bool alive = true;
};

// The store's records, oldest first, in one contiguous array. A removed record leaves a dead
// slot behind (so that removing one of a million moves nothing) until Compact drops them; ids
// grow from slot to slot, dead ones included, so a record is found by its id in log time.
class RecordTable {
public:
    using Field = PackedRecord::Field;

    size_t Slots() const { return m_records.size(); }
    int Count() const { return m_live; }
    const PackedRecord& At(size_t slot) const { return m_records[slot]; }
    bool Alive(size_t slot) const { return m_records[slot].alive; }
    // The first live slot at or after slot (Slots() when none), the last one before it (-1).
    size_t NextLive(size_t slot) const;
    ptrdiff_t PreviousLive(size_t slot) const;

    const QString& Text(const PackedRecord& r, Field f) const { return m_pool.At(r.fields[f]); }
    const StringPool& Pool() const { return m_pool; }
    StringPool& Pool() { return m_pool; }

    // The record as a CSMS value, with its id and key.
    CSMS Value(size_t slot) const;
    // m_strKey of the record as a CSMS value would hold it.
    QString KeyOf(const PackedRecord& r) const;
    // Whether the record's key equals key, without making it.
    bool KeyEquals(const PackedRecord& r, QStringView key) const;

    // A copy of record at the tail with this id, which must be above every id held.
    void Append(const CSMS& record, RecordId id);
    // A record packed with this table's pool (as the store reader makes them).
    void Append(PackedRecord&& packed);
    // A blank live record at the tail, for the store reader to fill in place; a table whose
    // reading failed is dropped whole.
    PackedRecord& AppendBlank() {
        ++m_live;
        return m_records.emplace_back();
    }
    // Every stored field of the slot's record (not its id) from record.
    void Assign(size_t slot, const CSMS& record);
    void SetField(size_t slot, Field f, QStringView value) {
        m_records[slot].fields[f] = m_pool.Intern(value);
    }
    void SetRead(size_t slot, qint32 read) { m_records[slot].read = read; }

    // The slot of the live record with this id; false when there is none.
    bool Find(RecordId id, size_t& slot) const;
    // Leaves the slot dead: its text is let go at once, the slot by Compact.
    void Erase(size_t slot);
    // Drops the dead slots when they are at least as many as the live ones (slots move; ids
    // stay). True when it did.
    bool CompactIfSparse();
    void Clear();
    void Reserve(size_t records) { m_records.reserve(records); }

private:
    void Pack(const CSMS& record, PackedRecord& into);
    void SetKey(PackedRecord& into, const QString& key);

    std::vector<PackedRecord> m_records;
    StringPool m_pool;
    QHash<RecordId, QString> m_otherKeys; // the key of each record whose key is Other
    int m_live = 0;
};

// Calls visit with each piece of a record's made key in turn (the date, the time and the first
// 20 characters of the text), as CSMS::MakeKey joins them.
template <typename Visit>
void ForEachKeyPiece(const RecordTable& t, const PackedRecord& r, Visit visit) {
    using F = PackedRecord::Field;
    for (const F f : {F::Day, F::Month, F::Year, F::Hour, F::Minute, F::Second})
        visit(QStringView(t.Text(r, f)));
    visit(QStringView(r.text).left(20));
}
