// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoreArchive.h"

#include "ArchiveReader.h"
#include "ArchiveWriter.h"
#include "Cp1252.h"

#include <algorithm>
#include <iterator>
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

class StoreReader {
public:
    explicit StoreReader(ArchiveReader&& in) : m_in(std::move(in)) {
        // The four folders share the program's own names and cost no allocation at all.
        for (int i = 0; i < kStringCount; ++i) {
            if (kStrings[i].member != &CSMS::m_strFolder)
                continue;
            for (const QString& folder :
                 {Folder::Inbox(), Folder::Outbox(), Folder::Sent(), Folder::Drafts()})
                m_shared[i].Seed(folder);
        }
    }

    // next() gives the record to read into, each time a fresh one.
    template <typename Next>
    bool ReadAll(Next next, quint32& count, QString* error, StoreArchive::Layout* layout = nullptr);

private:
    bool ReadCount(quint32& count);
    bool ReadClassTag(int& schema);
    bool ReadNewClass(int& schema);
    bool ReadLength(quint32& length, bool& wide, const char* what);
    bool ReadString(QString& out, int field);
    bool ReadRecord(CSMS& r);
    QString Where() const { return QStringLiteral("record %1: ").arg(m_record); }

    ArchiveReader m_in;
    LoadTable m_table;
    quint32 m_record = 0;
    ShortStringTable m_shared[kStringCount];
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

bool StoreReader::ReadString(QString& out, int field) {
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
    if (!wide) {
        out = Cp1252::ToUnicode(reinterpret_cast<const char*>(p), bytes);
        return true;
    }
    out = m_shared[field].Find(p, length);
    return true;
}

bool StoreReader::ReadRecord(CSMS& r) {
    int schema = 0;
    if (!ReadClassTag(schema))
        return false;
    m_table.AddObject(); // the record itself takes an index
    for (int i = 0; i < kStringCount; ++i) {
        if (!ReadString(r.*kStrings[i].member, i))
            return false;
    }
    const int ints = schema >= 2 ? kIntCount : kIntCount - 1;
    for (int i = 0; i < ints; ++i) {
        if (!m_in.I32(r.*kInts[i].member, kInts[i].name))
            return false;
    }
    r.SetKey();
    return true;
}

template <typename Next>
bool StoreReader::ReadAll(Next next, quint32& count, QString* error, StoreArchive::Layout* layout) {
    count = 0;
    qint64 countBytes = 0;
    if (ReadCount(count)) {
        countBytes = m_in.Offset();
        for (m_record = 1; m_record <= count; ++m_record) {
            if (!ReadRecord(next()))
                break;
        }
    }
    if (!m_in.Ok()) {
        if (error)
            *error = (m_record >= 1 && m_record <= count ? Where() : QString()) + m_in.Error();
        return false;
    }
    if (layout) {
        layout->count = count;
        layout->countBytes = countBytes;
        layout->schema = m_table.SchemaOf(1); // the index the first record's class takes
        layout->recordsEnd = m_in.Offset();
    }
    return true;
}

bool ReadList(StoreReader&& reader, std::list<CSMS>& out, QString* error, RecordId firstId,
              StoreArchive::Layout* layout = nullptr) {
    std::list<CSMS> records;
    quint32 count = 0;
    // Numbered while each record is still in the cache.
    RecordId id = firstId;
    const auto next = [&records, &id, firstId]() -> CSMS& {
        CSMS& r = records.emplace_back();
        if (firstId)
            r.m_nId = id++;
        return r;
    };
    if (!reader.ReadAll(next, count, error, layout))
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

bool StoreArchive::Check(QIODevice& device, qint64 size, quint32& count, QString* error,
                         Layout* layout) {
    CSMS scratch;
    const auto next = [&scratch]() -> CSMS& {
        scratch = CSMS();
        return scratch;
    };
    return StoreReader(ArchiveReader(device, size)).ReadAll(next, count, error, layout);
}

namespace {
void WriteBody(ArchiveWriter& out, const CSMS& r) {
    for (const StringField& f : kStrings)
        out.WideString(r.*f.member);
    for (const IntField& f : kInts)
        out.I32(r.*f.member);
}

// Every record after the first names the class the first one declared (index 1).
bool WriteFollowingRecords(ArchiveWriter& out, std::list<CSMS>::const_iterator first,
                           std::list<CSMS>::const_iterator last) {
    for (auto it = first; it != last; ++it) {
        out.U16(kClassTag | 1);
        WriteBody(out, *it);
        if (!out.Ok())
            return false;
    }
    return out.Finish();
}
} // namespace

bool StoreArchive::Write(const std::list<CSMS>& records, ByteSink& sink, Layout* layout) {
    ArchiveWriter out(sink);
    const quint32 count = static_cast<quint32>(records.size());
    out.Count(count);
    const qint64 countBytes = out.Written();
    if (!records.empty()) {
        out.U16(kNewClassTag);
        out.U16(kSchema);
        out.U16(sizeof(kClassName) - 1);
        for (const char* c = kClassName; *c; ++c)
            out.U8(static_cast<quint8>(*c));
        WriteBody(out, records.front());
    }
    const auto following = std::next(records.begin(), records.empty() ? 0 : 1);
    if (!WriteFollowingRecords(out, following, records.end()))
        return false;
    if (layout)
        *layout = Layout{count, countBytes, records.empty() ? -1 : int(kSchema), out.Written()};
    return true;
}

bool StoreArchive::WriteFollowing(std::list<CSMS>::const_iterator first,
                                  std::list<CSMS>::const_iterator last, ByteSink& sink,
                                  qint64* written) {
    ArchiveWriter out(sink);
    if (!WriteFollowingRecords(out, first, last))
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
    qsizetype size = 6 + 10;
    for (const CSMS& r : records) {
        size += 2 + 20;
        for (const StringField& f : kStrings)
            size += 10 + (r.*f.member).size() * 2;
    }
    ByteArraySink sink;
    sink.Reserve(size);
    Write(records, sink);
    return sink.Bytes();
}
