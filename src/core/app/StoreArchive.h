// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ByteSink.h"
#include "CSMS.h"

#include <QByteArray>
#include <QString>
#include <list>
#include <type_traits>

class SlotChains;
class QIODevice;
class RecordTable;
class StoreRecords;

// The bytes of the store file "MarvosaSms.dat": the object-archive layout of a list of CSMS
// records (count, class tag, record bodies). Bytes or an open device in, records out; opening,
// replacing and setting files aside is the document's business.
namespace StoreArchive {

constexpr quint16 kSchema = 2;

// How a store file lays out its records: what a save that only appends has to match.
struct Layout {
    quint32 count = 0;
    qint64 countBytes = 0; // the count's own bytes: 2, or 6 in the long form
    int schema = -1;       // of the class the records after the first name; -1 without records
    qint64 recordsEnd = 0; // where the last record ends; the file may hold more after it
};

// Parses a whole store file and appends its records, with their keys set, to records. On
// failure records is left as it was and error names what is wrong and where.
bool Read(const QByteArray& bytes, std::list<CSMS>& records, QString* error = nullptr);
// The same from a device holding size bytes, read in chunks rather than as a whole. With a
// firstId, the records read are numbered (m_nId) from it on, in order.
bool Read(QIODevice& device, qint64 size, std::list<CSMS>& records, QString* error = nullptr,
          RecordId firstId = 0, Layout* layout = nullptr);
// The same into a table of packed records (appended to what it holds), numbered from firstId on;
// with identity (empty, for a table that starts empty), each record's sender and text go into
// that duplicate index under its slot as it is read.
bool Read(QIODevice& device, qint64 size, RecordTable& table, SlotChains* identity,
          RecordId firstId, QString* error = nullptr, Layout* layout = nullptr);
// Reads every record as Read does but keeps none: memory stays the same whatever the size of
// the file. Gives the number of records in count.
bool Check(QIODevice& device, qint64 size, quint32& count, QString* error = nullptr,
           Layout* layout = nullptr);

// Writes the records, head to tail, with schema 2. False when the sink refused a write.
bool Write(const std::list<CSMS>& records, ByteSink& sink, Layout* layout = nullptr);
bool Write(const RecordTable& table, ByteSink& sink, Layout* layout = nullptr);
// The live records from fromSlot on as they follow the first record of a file written by Write
// (the class declared, schema 2): the bytes an append adds after the last record.
bool WriteFollowing(const RecordTable& table, size_t fromSlot, ByteSink& sink,
                    qint64* written = nullptr);
// The bytes of a record count as Write puts them at the head of the file.
QByteArray CountBytes(quint32 count);

// The whole file's bytes in memory.
QByteArray Encode(const std::list<CSMS>& records);
QByteArray EncodeRecords(const StoreRecords& records);
// Encode of a store's records (a template, so that Encode({...}) means a list).
template <typename Records, typename = std::enable_if_t<std::is_same_v<Records, StoreRecords>>>
QByteArray Encode(const Records& records) {
    return EncodeRecords(records);
}

} // namespace StoreArchive
