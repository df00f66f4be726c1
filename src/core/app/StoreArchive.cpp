// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoreArchive.h"

#include "ArchiveReader.h"
#include "ArchiveWriter.h"
#include "Cp1252.h"
#include "RecordIndex.h"
#include "RecordTable.h"
#include "SlotChains.h"
#include "StoreRecords.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <vector>

namespace {

constexpr quint16 kNewClassTag = 0xFFFF;
constexpr quint16 kClassTag = 0x8000;
constexpr quint16 kBigObjectTag = 0x7FFF;
constexpr quint32 kBigClassTag = 0x80000000;
const char kClassName[] = "CSMS";

// Body order in the file; it differs from the declaration order.
struct StringField {
    QString CSMS::*member;
    const char* name;
};
const StringField kStrings[] = {
    {&CSMS::m_strDay, "day"},
    {&CSMS::m_strMonth, "month"},
    {&CSMS::m_strYear, "year"},
    {&CSMS::m_strHour, "hour"},
    {&CSMS::m_strMinute, "minute"},
    {&CSMS::m_strSecond, "second"},
    {&CSMS::m_strFrom, "sender"},
    {&CSMS::m_strText, "text"},
    {&CSMS::m_strFolder, "folder"},
    {&CSMS::m_strFromNumber, "sender number"},
    {&CSMS::m_strToNumber, "recipient number"},
    {&CSMS::m_strToName, "recipient name"},
};
constexpr int kStringCount = sizeof(kStrings) / sizeof(kStrings[0]);

struct IntField {
    qint32 CSMS::*member;
    const char* name;
};
const IntField kInts[] = {
    {&CSMS::m_bRead, "read flag"},     {&CSMS::m_nLinkRef, "link reference"},
    {&CSMS::m_bLinked, "linked flag"}, {&CSMS::m_nLinkSeq, "link sequence"},
    {&CSMS::m_bFlash, "flash flag"},
};
constexpr int kIntCount = sizeof(kInts) / sizeof(kInts[0]);

// The smallest record a file can hold: a known-class tag, twelve empty 8-bit strings and the
// sixteen bytes of a schema-1 body. Bounds the count before anything is allocated.
constexpr qint64 kMinRecordBytes = 2 + kStringCount * 1 + (kIntCount - 1) * 4;

QString WideText(const uchar* p, qsizetype units) {
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    return QString(reinterpret_cast<const QChar*>(p), units);
#else
    QString out(units, Qt::Uninitialized);
    for (qsizetype i = 0; i < units; ++i)
        out[i] = QChar(quint16(p[2 * i] | (p[2 * i + 1] << 8)));
    return out;
#endif
}

// Names, numbers, folders and two-digit times repeat across a store: equal short strings share
// one copy (implicit sharing) instead of costing an allocation each. The table grows with the
// distinct values up to a bound, past which a new value takes the place of the one in its slot.
class ShortStringTable {
public:
    // A value every record may hold, such as a folder name, shared from the start.
    void Seed(const QString& value) {
        const auto* p = reinterpret_cast<const uchar*>(value.utf16());
        Get(p, value.size()) = value;
    }

    QString Find(const uchar* p, qsizetype units) {
        if (units == 0)
            return QString();
        if (units > kMaxUnits || Q_BYTE_ORDER != Q_LITTLE_ENDIAN)
            return WideText(p, units);
        if (units == 2 && IsDigit(p) && IsDigit(p + 2)) {
            // Six fields of every record are two digits: found without hashing.
            QString& digits = m_twoDigits[(p[0] - '0') * 10 + (p[2] - '0')];
            if (digits.isNull())
                digits = WideText(p, units);
            return digits;
        }
        QString& slot = Get(p, units);
        if (slot.isNull())
            slot = WideText(p, units);
        return slot;
    }

private:
    // The slot holding these units, or the empty slot they belong in.
    QString& Get(const uchar* p, qsizetype units) {
        if (m_used * 2 >= qsizetype(m_slots.size()) && m_slots.size() < kMaxSlots)
            Grow();
        const size_t mask = m_slots.size() - 1;
        size_t i = Hash(p, units) & mask;
        for (int probe = 0; probe < kMaxProbes; ++probe, i = (i + 1) & mask) {
            QString& slot = m_slots[i];
            if (slot.isNull()) {
                ++m_used;
                return slot;
            }
            if (Holds(slot, p, units))
                return slot;
        }
        // Full around here (only past the bound): the newcomer replaces the first slot tried.
        QString& slot = m_slots[Hash(p, units) & mask];
        slot = QString();
        return slot;
    }

    void Grow() {
        std::vector<QString> old(m_slots.size() * 2);
        old.swap(m_slots);
        m_used = 0;
        for (QString& value : old) {
            if (!value.isNull())
                Get(reinterpret_cast<const uchar*>(value.utf16()), value.size()) = std::move(value);
        }
    }

    // A slot only needs to be picked well; equality is checked after. One step per UTF-16
    // unit keeps the loop in registers (the strings here are short).
    static quint32 Hash(const uchar* p, qsizetype units) {
        quint32 h = 2166136261u;
        for (qsizetype i = 0; i < units; ++i)
            h = (h ^ (p[2 * i] | (quint32(p[2 * i + 1]) << 8))) * 16777619u;
        return h ^ (h >> 16);
    }

    // A plain loop: for a few units a call to memcmp costs more than the comparing.
    static bool Holds(const QString& slot, const uchar* p, qsizetype units) {
        if (slot.size() != units)
            return false;
        const QChar* s = slot.constData();
        for (qsizetype i = 0; i < units; ++i) {
            if (s[i].unicode() != (p[2 * i] | (p[2 * i + 1] << 8)))
                return false;
        }
        return true;
    }

    static bool IsDigit(const uchar* unit) {
        return unit[1] == 0 && unit[0] >= '0' && unit[0] <= '9';
    }

    static constexpr qsizetype kMaxUnits = 40;
    static constexpr size_t kMaxSlots = size_t(1) << 16;
    static constexpr int kMaxProbes = 16;
    std::vector<QString> m_slots = std::vector<QString>(256);
    qsizetype m_used = 0;
    QString m_twoDigits[100];
};

// The archive numbers what it reads: index 0 is no object, then each class and each object
// takes the next index. A class tag may only name a class, so only the classes are kept, in
// index order; an object just uses up its index.
class LoadTable {
public:
    void AddObject() { ++m_next; }
    void AddClass(int schema) { m_classes.push_back({m_next++, schema}); }
    // The schema of the class at index, or -1 when no class has that index.
    int SchemaOf(quint32 index) const {
        const auto it =
            std::lower_bound(m_classes.begin(), m_classes.end(), index,
                             [](const ClassEntry& c, quint32 i) { return c.index < i; });
        return it != m_classes.end() && it->index == index ? it->schema : -1;
    }

private:
    struct ClassEntry {
        quint32 index;
        int schema;
    };
    quint32 m_next = 1;
    std::vector<ClassEntry> m_classes;
};

// Reads the archive's structure and hands each record's fields, as they are read, to a target:
// Begin(), Wide(field, units, count) or Narrow(field, bytes, size) for each of the twelve
// strings in file order (the pointers last until the next read), Int(field, value) for each
// number, End().
class StoreReader {
public:
    explicit StoreReader(ArchiveReader&& in) : m_in(std::move(in)) {}

    template <typename Target>
    bool ReadAll(Target& target, quint32& count, QString* error,
                 StoreArchive::Layout* layout = nullptr);

private:
    bool ReadCount(quint32& count);
    bool ReadClassTag(int& schema);
    bool ReadNewClass(int& schema);
    bool ReadLength(quint32& length, bool& wide, const char* what);
    template <typename Target> bool ReadString(Target& target, int field);
    template <typename Target> bool ReadRecord(Target& target);
    QString Where() const { return QStringLiteral("record %1: ").arg(m_record); }

    ArchiveReader m_in;
    LoadTable m_table;
    quint32 m_record = 0;
};

bool StoreReader::ReadCount(quint32& count) {
    quint16 word = 0;
    if (!m_in.U16(word, "record count"))
        return false;
    count = word;
    if (word == 0xFFFF && !m_in.U32(count, "record count"))
        return false;
    if (count > m_in.Remaining() / kMinRecordBytes) {
        m_in.Fail(
            QStringLiteral("the record count (%1) is larger than the file can hold").arg(count));
        return false;
    }
    return true;
}

bool StoreReader::ReadNewClass(int& schema) {
    quint16 fileSchema = 0;
    quint16 nameLength = 0;
    if (!m_in.U16(fileSchema, "class schema") || !m_in.U16(nameLength, "class name length"))
        return false;
    const uchar* name = m_in.Take(nameLength, "class name");
    if (!name)
        return false;
    const QByteArray className(reinterpret_cast<const char*>(name), nameLength);
    if (className != kClassName) {
        m_in.Fail(QStringLiteral("unknown class name \"%1\"")
                      .arg(QString::fromLatin1(className.left(64))));
        return false;
    }
    if (fileSchema > StoreArchive::kSchema) {
        m_in.Fail(QStringLiteral("schema %1 is newer than this program reads (%2)")
                      .arg(fileSchema)
                      .arg(StoreArchive::kSchema));
        return false;
    }
    schema = fileSchema;
    m_table.AddClass(schema);
    return true;
}

bool StoreReader::ReadClassTag(int& schema) {
    quint16 tag = 0;
    if (!m_in.U16(tag, "class tag"))
        return false;
    if (tag == kNewClassTag)
        return ReadNewClass(schema);
    quint32 index = 0;
    if (tag == kBigObjectTag) {
        quint32 big = 0;
        if (!m_in.U32(big, "class tag"))
            return false;
        if (!(big & kBigClassTag)) {
            m_in.Fail(QStringLiteral("a reference to an earlier object (%1) where a "
                                     "record was expected")
                          .arg(big));
            return false;
        }
        index = big & ~kBigClassTag;
    } else if (tag & kClassTag) {
        index = tag & ~kClassTag;
    } else {
        m_in.Fail(QStringLiteral("a reference to an earlier object (%1) where a "
                                 "record was expected")
                      .arg(tag));
        return false;
    }
    schema = m_table.SchemaOf(index);
    if (schema < 0) {
        m_in.Fail(QStringLiteral("unknown class tag 0x%1 (class %2)")
                      .arg(tag, 4, 16, QLatin1Char('0'))
                      .arg(index));
        return false;
    }
    return true;
}

// 8-bit or wide, then the length in one, three or seven bytes.
bool StoreReader::ReadLength(quint32& length, bool& wide, const char* what) {
    wide = false;
    quint8 b = 0;
    if (!m_in.U8(b, what))
        return false;
    length = b;
    if (b < 0xFF)
        return true;
    quint16 w = 0;
    if (!m_in.U16(w, what))
        return false;
    if (w == 0xFFFE) {
        wide = true;
        if (!m_in.U8(b, what))
            return false;
        length = b;
        if (b < 0xFF)
            return true;
        if (!m_in.U16(w, what))
            return false;
    }
    length = w;
    if (w < 0xFFFF)
        return true;
    return m_in.U32(length, what);
}

template <typename Target> bool StoreReader::ReadString(Target& target, int field) {
    const char* what = kStrings[field].name;
    quint32 length = 0;
    bool wide = false;
    if (!ReadLength(length, wide, what))
        return false;
    const qint64 bytes = wide ? qint64(length) * 2 : qint64(length);
    if (bytes > m_in.Remaining()) {
        m_in.Fail(QStringLiteral("the length of the %1 (%2) is larger than the file "
                                 "can hold")
                      .arg(QLatin1String(what))
                      .arg(length));
        return false;
    }
    const uchar* p = m_in.Take(bytes, what);
    if (!p)
        return false; // checked above; a device that delivers less than it holds ends here
    if (wide)
        target.Wide(field, p, qsizetype(length));
    else
        target.Narrow(field, reinterpret_cast<const char*>(p), qsizetype(bytes));
    return true;
}

template <typename Target> bool StoreReader::ReadRecord(Target& target) {
    int schema = 0;
    if (!ReadClassTag(schema))
        return false;
    m_table.AddObject(); // the record itself takes an index
    target.Begin();
    for (int i = 0; i < kStringCount; ++i) {
        if (!ReadString(target, i))
            return false;
    }
    const int ints = schema >= 2 ? kIntCount : kIntCount - 1;
    for (int i = 0; i < ints; ++i) {
        qint32 value = 0;
        if (!m_in.I32(value, kInts[i].name))
            return false;
        target.Int(i, value);
    }
    target.End();
    return true;
}

template <typename Target>
bool StoreReader::ReadAll(Target& target, quint32& count, QString* error,
                          StoreArchive::Layout* layout) {
    count = 0;
    qint64 countBytes = 0;
    if (ReadCount(count)) {
        countBytes = m_in.Offset();
        target.Reserve(count);
        for (m_record = 1; m_record <= count; ++m_record) {
            if (!ReadRecord(target))
                break;
        }
    }
    if (!m_in.Ok()) {
        if (error)
            *error = (m_record >= 1 && m_record <= count ? Where() : QString()) + m_in.Error();
        return false;
    }
    target.Finish();
    if (layout) {
        layout->count = count;
        layout->countBytes = countBytes;
        layout->schema = m_table.SchemaOf(1); // the index the first record's class takes
        layout->recordsEnd = m_in.Offset();
    }
    return true;
}

// Records as CSMS values in a list, with their keys set; equal short strings shared.
class ListTarget {
public:
    ListTarget(std::list<CSMS>& records, RecordId firstId) : m_records(records), m_id(firstId) {
        // The four folders share the program's own names and cost no allocation at all.
        for (int i = 0; i < kStringCount; ++i) {
            if (kStrings[i].member != &CSMS::m_strFolder)
                continue;
            for (const QString& folder :
                 {Folder::Inbox(), Folder::Outbox(), Folder::Sent(), Folder::Drafts()})
                m_shared[i].Seed(folder);
        }
    }
    void Reserve(quint32) {}
    void Begin() {
        m_current = &m_records.emplace_back();
        // Numbered while the record is still in the cache.
        if (m_id)
            m_current->m_nId = m_id++;
    }
    void Wide(int field, const uchar* p, qsizetype units) {
        m_current->*kStrings[field].member = m_shared[field].Find(p, units);
    }
    void Narrow(int field, const char* p, qsizetype size) {
        m_current->*kStrings[field].member = Cp1252::ToUnicode(p, size);
    }
    void Int(int field, qint32 value) { m_current->*kInts[field].member = value; }
    void End() { m_current->SetKey(); }
    void Finish() {}

private:
    std::list<CSMS>& m_records;
    RecordId m_id;
    CSMS* m_current = nullptr;
    ShortStringTable m_shared[kStringCount];
};

// Keeps nothing: for the check of a file.
struct NoTarget {
    void Reserve(quint32) {}
    void Begin() {}
    void Wide(int, const uchar*, qsizetype) {}
    void Narrow(int, const char*, qsizetype) {}
    void Int(int, qint32) {}
    void End() {}
    void Finish() {}
};

// Packed records into a table, each short string interned straight from the file's bytes, and
// the identity of each into the duplicate index as it is read.
class TableTarget {
public:
    TableTarget(RecordTable& table, SlotChains* identity, RecordId firstId)
        : m_table(table), m_identity(identity), m_id(firstId) {}
    void Reserve(quint32 count) {
        m_table.Reserve(m_table.Slots() + count);
        if (m_identity)
            m_identity->Reserve(m_table.Slots() + count);
    }
    void Begin() { m_current = &m_table.AppendBlank(); }
    void Wide(int field, const uchar* p, qsizetype units) {
        if (field == kTextField) {
            m_current->text = WideText(p, units);
        } else {
            const int f = PackedField(field);
            m_current->fields[f] = m_table.Pool().InternUnits(p, units, m_last[f]);
        }
    }
    void Narrow(int field, const char* p, qsizetype size) {
        QString text = Cp1252::ToUnicode(p, size);
        if (field == kTextField)
            m_current->text = std::move(text);
        else
            m_current->fields[PackedField(field)] = m_table.Pool().Intern(text);
    }
    void Int(int field, qint32 value) { m_current->*kPackedInts[field] = value; }
    void End() {
        m_current->id = m_id++;
        m_current->key = PackedRecord::Key::Made;
        if (m_identity)
            Index(RecordIndex::IdentityHash(m_current->fields[PackedRecord::From], m_current->text),
                  quint32(m_table.Slots() - 1));
    }
    void Finish() {
        for (; m_waiting > 0; --m_waiting) {
            const Pending& p = m_pending[(m_next + kPending - m_waiting) % kPending];
            m_identity->Insert(p.hash, p.slot);
        }
    }

private:
    // Each identity goes into the index a few records after its place there was asked for,
    // so that the index (larger than the caches) is not waited for record by record.
    void Index(quint32 hash, quint32 slot) {
        m_identity->Prefetch(hash);
        Pending& p = m_pending[m_next];
        if (m_waiting == kPending)
            m_identity->Insert(p.hash, p.slot);
        else
            ++m_waiting;
        p = Pending{hash, slot};
        m_next = (m_next + 1) % kPending;
    }

    static constexpr int kTextField = 7;
    // File order to the packed fields, which hold the text apart.
    static int PackedField(int field) { return field < kTextField ? field : field - 1; }
    static constexpr qint32 PackedRecord::*kPackedInts[kIntCount] = {
        &PackedRecord::read, &PackedRecord::linkRef, &PackedRecord::linked, &PackedRecord::linkSeq,
        &PackedRecord::flash};

    struct Pending {
        quint32 hash;
        quint32 slot;
    };
    static constexpr int kPending = 16;

    RecordTable& m_table;
    SlotChains* m_identity;
    RecordId m_id;
    PackedRecord* m_current = nullptr;                    // the table's last, being read
    StringPool::Index m_last[PackedRecord::kFields] = {}; // each field's text of the record before
    Pending m_pending[kPending] = {};
    int m_next = 0;    // where the next one goes
    int m_waiting = 0; // how many wait, the oldest at m_next - m_waiting
};

bool ReadList(StoreReader&& reader, std::list<CSMS>& out, QString* error, RecordId firstId,
              StoreArchive::Layout* layout = nullptr) {
    std::list<CSMS> records;
    ListTarget target(records, firstId);
    quint32 count = 0;
    if (!reader.ReadAll(target, count, error, layout))
        return false;
    out.splice(out.end(), records);
    return true;
}

} // namespace

bool StoreArchive::Read(const QByteArray& bytes, std::list<CSMS>& records, QString* error) {
    return ReadList(StoreReader(ArchiveReader(bytes)), records, error, 0);
}

bool StoreArchive::Read(QIODevice& device, qint64 size, std::list<CSMS>& records, QString* error,
                        RecordId firstId, Layout* layout) {
    return ReadList(StoreReader(ArchiveReader(device, size)), records, error, firstId, layout);
}

bool StoreArchive::Read(QIODevice& device, qint64 size, RecordTable& table, SlotChains* identity,
                        RecordId firstId, QString* error, Layout* layout) {
    TableTarget target(table, identity, firstId);
    quint32 count = 0;
    return StoreReader(ArchiveReader(device, size)).ReadAll(target, count, error, layout);
}

bool StoreArchive::Check(QIODevice& device, qint64 size, quint32& count, QString* error,
                         Layout* layout) {
    NoTarget target;
    return StoreReader(ArchiveReader(device, size)).ReadAll(target, count, error, layout);
}

namespace {

// The twelve strings and five numbers of one record, in file order.
struct Body {
    QStringView strings[kStringCount];
    qint32 ints[kIntCount];
};

Body BodyOf(const CSMS& r) {
    Body b;
    for (int i = 0; i < kStringCount; ++i)
        b.strings[i] = r.*kStrings[i].member;
    for (int i = 0; i < kIntCount; ++i)
        b.ints[i] = r.*kInts[i].member;
    return b;
}

Body BodyOf(const RecordTable& t, const PackedRecord& r) {
    using F = PackedRecord::Field;
    return Body{{t.Text(r, F::Day), t.Text(r, F::Month), t.Text(r, F::Year), t.Text(r, F::Hour),
                 t.Text(r, F::Minute), t.Text(r, F::Second), t.Text(r, F::From), r.text,
                 t.Text(r, F::Folder), t.Text(r, F::FromNumber), t.Text(r, F::ToNumber),
                 t.Text(r, F::ToName)},
                {r.read, r.linkRef, r.linked, r.linkSeq, r.flash}};
}

// The class tag (head: the declaration of the class first), then the body, straight into the
// writer's buffer.
void WriteRecord(ArchiveWriter& out, const Body& b, bool declare) {
    qsizetype size = declare ? 6 + qsizetype(sizeof(kClassName) - 1) : 2;
    for (const QStringView& s : b.strings)
        size += ArchiveWriter::WideSize(s.size());
    size += 4 * kIntCount;
    char* p = out.Room(size);
    if (!p) {
        // Larger than the buffer (a text of many thousand characters): item by item.
        if (declare) {
            out.U16(kNewClassTag);
            out.U16(StoreArchive::kSchema);
            out.U16(sizeof(kClassName) - 1);
            for (const char* c = kClassName; *c; ++c)
                out.U8(static_cast<quint8>(*c));
        } else {
            out.U16(kClassTag | 1);
        }
        for (const QStringView& s : b.strings)
            out.WideString(s);
        for (const qint32 v : b.ints)
            out.I32(v);
        return;
    }
    if (declare) {
        p = ArchiveWriter::PutU16(p, kNewClassTag);
        p = ArchiveWriter::PutU16(p, StoreArchive::kSchema);
        p = ArchiveWriter::PutU16(p, sizeof(kClassName) - 1);
        std::memcpy(p, kClassName, sizeof(kClassName) - 1);
        p += sizeof(kClassName) - 1;
    } else {
        // Every record after the first names the class the first one declared (index 1).
        p = ArchiveWriter::PutU16(p, kClassTag | 1);
    }
    for (const QStringView& s : b.strings)
        p = ArchiveWriter::PutWide(p, s);
    for (const qint32 v : b.ints)
        p = ArchiveWriter::PutI32(p, v);
    out.Used(size);
}

bool WriteAll(const std::list<CSMS>& records, ArchiveWriter& out) {
    bool first = true;
    for (const CSMS& r : records) {
        WriteRecord(out, BodyOf(r), first);
        first = false;
        if (!out.Ok())
            return false;
    }
    return out.Finish();
}

bool WriteSlots(const RecordTable& table, size_t from, bool declareFirst, ArchiveWriter& out) {
    bool declare = declareFirst;
    for (size_t slot = from; slot < table.Slots(); ++slot) {
        const PackedRecord& r = table.At(slot);
        if (!r.alive)
            continue;
        WriteRecord(out, BodyOf(table, r), declare);
        declare = false;
        if (!out.Ok())
            return false;
    }
    return out.Finish();
}

template <typename Records>
bool WriteWhole(const Records& records, quint32 count, ByteSink& sink,
                StoreArchive::Layout* layout) {
    // Large writes: a whole store is hundreds of megabytes, and each write costs a call.
    ArchiveWriter out(sink, 1024 * 1024);
    out.Count(count);
    const qint64 countBytes = out.Written();
    bool written;
    if constexpr (std::is_same_v<Records, RecordTable>)
        written = WriteSlots(records, 0, true, out);
    else
        written = WriteAll(records, out);
    if (!written)
        return false;
    if (layout)
        *layout = StoreArchive::Layout{count, countBytes,
                                       count == 0 ? -1 : int(StoreArchive::kSchema), out.Written()};
    return true;
}

// Room enough for every record of these sizes, so that the bytes are never moved.
template <typename Sizes> qsizetype EncodedSize(Sizes forEachRecord) {
    qsizetype size = 6 + 10;
    forEachRecord([&size](const Body& b) {
        size += 2 + 4 * kIntCount;
        for (const QStringView& s : b.strings)
            size += ArchiveWriter::WideSize(s.size());
    });
    return size;
}

} // namespace

bool StoreArchive::Write(const std::list<CSMS>& records, ByteSink& sink, Layout* layout) {
    return WriteWhole(records, quint32(records.size()), sink, layout);
}

bool StoreArchive::Write(const RecordTable& table, ByteSink& sink, Layout* layout) {
    return WriteWhole(table, quint32(table.Count()), sink, layout);
}

bool StoreArchive::WriteFollowing(const RecordTable& table, size_t fromSlot, ByteSink& sink,
                                  qint64* written) {
    ArchiveWriter out(sink);
    if (!WriteSlots(table, fromSlot, false, out))
        return false;
    if (written)
        *written = out.Written();
    return true;
}

QByteArray StoreArchive::CountBytes(quint32 count) {
    ByteArraySink sink;
    ArchiveWriter out(sink);
    out.Count(count);
    out.Finish();
    return sink.Bytes();
}

QByteArray StoreArchive::Encode(const std::list<CSMS>& records) {
    ByteArraySink sink;
    sink.Reserve(EncodedSize([&records](auto visit) {
        for (const CSMS& r : records)
            visit(BodyOf(r));
    }));
    Write(records, sink);
    return sink.Bytes();
}

QByteArray StoreArchive::EncodeRecords(const StoreRecords& records) {
    const RecordTable& table = records.Table();
    ByteArraySink sink;
    sink.Reserve(EncodedSize([&table](auto visit) {
        for (size_t slot = 0; slot < table.Slots(); ++slot) {
            if (table.Alive(slot))
                visit(BodyOf(table, table.At(slot)));
        }
    }));
    Write(table, sink);
    return sink.Bytes();
}
