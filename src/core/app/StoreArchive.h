#pragma once

#include "ByteSink.h"
#include "CSMS.h"

#include <QByteArray>
#include <QString>
#include <list>

class QIODevice;

// The bytes of the store file "MarvosaSms.dat": the object-archive layout of a list of CSMS
// records (count, class tag, record bodies). Bytes or an open device in, records out; opening,
// replacing and setting files aside is the document's business.
namespace StoreArchive {

constexpr quint16 kSchema = 2;

// Parses a whole store file and appends its records, with their keys set, to records. On
// failure records is left as it was and error names what is wrong and where.
bool Read(const QByteArray& bytes, std::list<CSMS>& records, QString* error = nullptr);
// The same from a device holding size bytes, read in chunks rather than as a whole. With a
// firstId, the records read are numbered (m_nId) from it on, in order.
bool Read(QIODevice& device, qint64 size, std::list<CSMS>& records, QString* error = nullptr,
          RecordId firstId = 0);
// Reads every record as Read does but keeps none: memory stays the same whatever the size of
// the file. Gives the number of records in count.
bool Check(QIODevice& device, qint64 size, quint32& count, QString* error = nullptr);

// Writes the records, head to tail, with schema 2. False when the sink refused a write.
bool Write(const std::list<CSMS>& records, ByteSink& sink);

QByteArray Encode(const std::list<CSMS>& records);

} // namespace StoreArchive
