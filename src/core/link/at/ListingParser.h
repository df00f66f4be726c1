// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CSMS.h"

#include <QString>
#include <QVector>

// Pure helpers over the phone's answers during a retrieval.
namespace ListingParser {

// One message of an AT+CMGL listing: the index as listed and the PDU hex text.
struct Entry {
    QString header; // text after "+CMGL:" up to the line end
    QString index;  // between the header's first blank and first ","; trimmed
    QString pdu;
    int length = -1; // the header's last field: octets after the service-centre part; -1: none
};

// Splits a listing as CIrdaPort::ReadListing collects it (lines separated by "<CR><LF>") into
// its entries. Text before the first "+CMGL:" is ignored; unsolicited result codes (RING,
// +CMTI: and the like) between the lines of an entry are skipped.
QVector<Entry> ParseListing(const QString& listing);

// The length field of an entry's header (" 3,1,,24" gives 24): its last field when it has at
// least three; -1 when there is none or it is no number.
int LengthField(const QString& header);

// True when an entry of the listing is in text-mode form (+CMGL: 1,"REC READ",...): the phone
// is not in PDU mode, whatever it was told.
bool InTextMode(const QVector<Entry>& entries);

// The final error that ends a refused listing as CIrdaPort::ReadListing collects it ("ERROR",
// "+CMS ERROR: 500", "+CME ERROR: 10"; the echo may stand in front of it), or empty.
QString FinalError(const QString& listing);

// A listing that was cut short without the text after its last line end (a line that never
// ended).
QString CompleteLines(const QString& listing);

// The used count of a +CPMS answer ("+CPMS: 3,30,..." gives "3"): the text after the first 7
// characters, cut before its first ",".
QString StorageCount(const QString& cpmsLine);

// Unsolicited result codes a phone may send at any time.
bool IsUnsolicited(const QString& line);

// Sorts by sender number (UTF-16 code units), then link reference, then sequence.
void SortForJoin(QVector<CSMS>& records);

// Joins the parts of linked messages in sorted records: consecutive linked records of the
// same sender and reference become one record with the texts in order, keeping the fields of
// the last part. A missing part leaves a shorter text; a lone part stays on its own.
QVector<CSMS> JoinLinkedParts(const QVector<CSMS>& sorted);

} // namespace ListingParser
