// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the store archive reader. Besides not crashing: a refused file names
// its reason and adds no record, the chunked reader agrees with the whole-buffer one, and what
// was read writes back to bytes that read as the same records and write back identically; the
// store's packed table reads the same records and writes the same bytes.
#include "app/RecordTable.h"
#include "app/SlotChains.h"
#include "app/StoreArchive.h"
#include "app/StoreRecords.h"

#include <QBuffer>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "store archive invariant broken: %s\n", what);
        std::abort();
    }
}

bool SameRecord(const CSMS& a, const CSMS& b) {
    return a.m_strMinute == b.m_strMinute && a.m_strKey == b.m_strKey &&
           a.m_strHour == b.m_strHour && a.m_strSecond == b.m_strSecond &&
           a.m_strDay == b.m_strDay && a.m_strMonth == b.m_strMonth && a.m_strYear == b.m_strYear &&
           a.m_strFrom == b.m_strFrom && a.m_strText == b.m_strText &&
           a.m_strFolder == b.m_strFolder && a.m_strFromNumber == b.m_strFromNumber &&
           a.m_strToNumber == b.m_strToNumber && a.m_strToName == b.m_strToName &&
           a.m_nLinkRef == b.m_nLinkRef && a.m_bLinked == b.m_bLinked && a.m_bFlash == b.m_bFlash &&
           a.m_nLinkSeq == b.m_nLinkSeq && a.m_bRead == b.m_bRead;
}

bool SameRecords(const std::list<CSMS>& a, const std::list<CSMS>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SameRecord);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const CSMS marker; // a record already held: a failed read must leave it alone
    std::list<CSMS> records{marker};
    QString error;
    const bool read = StoreArchive::Read(bytes, records, &error);

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    std::list<CSMS> chunked{marker};
    QString chunkedError;
    const bool readChunked = StoreArchive::Read(buffer, bytes.size(), chunked, &chunkedError);
    Require(read == readChunked, "the chunked reader agrees on success");
    if (!read) {
        Require(!error.isEmpty() && !chunkedError.isEmpty(), "a refused file names its reason");
        Require(records.size() == 1 && chunked.size() == 1, "a refused file adds no record");
        return 0;
    }
    Require(SameRecords(records, chunked), "the chunked reader reads the same records");

    buffer.seek(0);
    RecordTable table;
    SlotChains identities;
    Require(StoreArchive::Read(buffer, bytes.size(), table, &identities, 1, &chunkedError),
            "the packed table reads what the list reads");
    const StoreRecords packed(table);
    Require(
        SameRecords(packed.ToList(), std::list<CSMS>(std::next(records.begin()), records.end())),
        "the packed table reads the same records");
    records.pop_front();
    for (const CSMS& r : records)
        Require(r.m_strKey == r.MakeKey(), "every record read has its key");

    const QByteArray once = StoreArchive::Encode(records);
    std::list<CSMS> back;
    Require(StoreArchive::Read(once, back, &error), "what was written reads");
    Require(SameRecords(back, records), "what was written reads as the same records");
    Require(StoreArchive::Encode(back) == once, "writing again gives the same bytes");
    Require(StoreArchive::Encode(packed) == once, "the packed table writes the same bytes");
    return 0;
}
