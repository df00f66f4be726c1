// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CSMS.h"
#include "app/NameLookup.h"

#include <QDateTime>
#include <QString>

class PduReader;

// The three kinds of PDU a phone lists: received, stored for sending or sent, delivery report.
enum class PduType { Deliver, Submit, StatusReport };

// What a status report says of the message it reports on, for matching it to that message.
struct ReportFields {
    int reference = -1;   // TP-MR; -1 when the PDU is no status report or ended before it
    QString recipient;    // TP-RA
    int status = -1;      // TP-ST
    QDateTime submitted;  // TP-SCTS, in UTC (its own zone applied)
    QDateTime discharged; // TP-DT, in UTC
};

// What DecodePdu found besides the record. A malformed PDU gives ok false and an error that
// names the field that was wrong; the record then holds whatever could be read, so that the
// retrieval can keep it.
struct DecodeResult {
    bool ok = true;
    QString error;
    PduType type = PduType::Deliver;
    int linkTotal = 0; // number of parts of the linked message this part belongs to; 0 if single
    // An address or more was read, so that the record is worth showing even when ok is false.
    bool anythingRead = false;
    // What a readable PDU lacked that its record does without (a status report's tail cut
    // short), or what of it was left unread (padding); empty when there is nothing to say.
    QString note;
    ReportFields report; // a status report's fields, once all of them were read
};

// Decodes the PDUs of a phone's message list (hex text, service-centre part included) into
// records. Stateless apart from the name lookup and the local time given to it, which stands
// for the moment a sent message was found in the phone.
class CSMSDecoder {
public:
    CSMSDecoder(NameLookup lookup, QDateTime localNow);

    // listedLength: the length field of the listing's entry (octets after the service-centre
    // part), -1 when there is none. Octets past it are padding (SIM records filled with FF) and
    // are ignored; a PDU whose own lengths describe it whole is read whatever the field says.
    DecodeResult DecodePdu(const QString& pduHex, CSMS& record, int listedLength = -1) const;

    // Name of the alphabet a data coding scheme (two hex digits) selects.
    static QString GetAlphabetName(const QString& dcsHex);
    // Readable text of a TP-Status octet (two hex digits); empty for values without one.
    static QString GetStatusText(const QString& statusHex);
    // "Jan" .. "Dec" for 1 .. 12, empty otherwise.
    static QString GetMonthName(int month);
    // Reads hex digits up to the first character that is not one; an empty text gives 0.
    static int HexToInt(const QString& hex);
    // Exchanges the two characters of every pair: "2143" gives "1234".
    static QString SwapSemiOctets(const QString& hex);
    // The text a status report is shown with: the recipient as named, the discharge time as
    // the service centre wrote it (two-digit texts), the TP-ST's meaning.
    static QString StatusReportText(const QString& recipientName, const QString& year,
                                    const QString& month, const QString& day, const QString& hour,
                                    const QString& minute, const QString& second, int status);
    // The name shown for a number: the contact's, else the number ("+" first when
    // international).
    QString PartyName(const QString& number, bool international) const {
        return DisplayName(number, international);
    }

private:
    // Decodes size octets; the record gets what could be read.
    DecodeResult DecodeOctets(const quint8* data, int size, CSMS& record) const;
    void DecodeDeliver(PduReader& in, quint8 firstOctet, CSMS& record, DecodeResult& result) const;
    void DecodeSubmit(PduReader& in, quint8 firstOctet, CSMS& record, DecodeResult& result) const;
    void DecodeStatusReport(PduReader& in, quint8 firstOctet, CSMS& record,
                            DecodeResult& result) const;
    // The name shown for a number: the contact's, else the number ("+" first when asked).
    QString DisplayName(const QString& number, bool international) const;

    NameLookup m_lookup;
    QDateTime m_localNow;
};
