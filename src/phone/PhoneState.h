// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the virtual phone holds: identity, service centre, message memories, phone books,
// and the logs of sent messages and dialled numbers.
//
// State file (JSON, UTF-8). Every key is optional; the defaults are shown.
//
// {
//   "manufacturer": "Marvosa",          AT+CGMI
//   "model": "VP-100",                  AT+CGMM / AT+GMM
//   "revision": "1.0",                  AT+CGMR
//   "imei": "350000000000006",          AT+CGSN
//   "imsi": "510100000000001",          AT+CIMI
//   "iccid": "89621010000000000015",    the SIM's EF ICCID (AT+CRSM=176,12258,...)
//   "operatorName": "Telkomsel",        AT+COPS? in the long alphanumeric format,
//   "operatorShortName": "TSEL",        the short one,
//   "operatorCode": "51010",            and the numeric one (MCC and MNC)
//   "ownNumber": "",                    AT+CNUM ("" answers no number)
//   "smsc": "+6281100000",              AT+CSCA? (number as the phone reports it)
//   "smscType": 145,                    145 when the number starts with "+", else 129
//   "memories": {                       message memories; AT+CPMS names them
//     "ME": { "capacity": 50,
//             "messages": [ { "index": 1, "status": 1, "pdu": "0791..." } ] },
//     "SM": { "capacity": 20, "messages": [] }
//   },
//   "phonebooks": {                     AT+CPBS names them (FD, SN, ... as well)
//     "ME": { "capacity": 100, "numberLength": 40, "textLength": 18,
//             "entries": [ { "index": 1, "number": "6281234567", "type": 145,
//                            "text": "Budi/M" } ] },
//     "SM": { "capacity": 50, "entries": [] }
//   },
//   "sent": [ { "reference": 1, "pdu": "0011..." } ],   appended by AT+CMGS, AT+CMSS
//   "calls": [ "0812345678" ]                          appended by ATD...;
// }
//
// A memory or phone book without "capacity" holds 50 (phone book: 100), or up to its
// highest index when that is larger, so a file with sparse high indexes (900) reads.
//
// Without "memories" the phone has ME (capacity 50) and SM (capacity 20), both empty;
// without "phonebooks" it has ME (100) and SM (50), both empty. A memory or phone book
// that is missing from a given object does not exist on that phone (AT+CPMS / AT+CPBS
// answer ERROR for it).
//
// "status" is the TS 27.005 PDU-mode <stat>: 0 received unread, 1 received read,
// 2 stored unsent, 3 stored sent. AT+CMGW stores into the first free index of <mem2>
// (status 2 unless given); AT+CMSS logs the message in "sent" (with the destination
// it names, if any) and marks it 3. A phone book entry keeps its number as written
// (pause and wait characters p, w and "," included) and the type it was written with;
// its text is stored as Unicode and goes on the line in the AT+CSCS character set.
// Files written before "imsi" and the FD/SN books existed read as they always did. "pdu" is
// upper-case hex including the service-centre part, as AT+CMGL prints it. Indexes are 1..capacity
// and stay as they are (a delete leaves a gap). Reading an unread message marks it read, as a
// handset does.

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

struct StoredMessage {
    int index = 0;
    int status = 0;
    QByteArray pdu; // upper-case hex, service-centre part included
};

struct MessageMemory {
    int capacity = 0;
    QMap<int, StoredMessage> messages; // by index

    int FirstFreeIndex() const; // 0 when full
};

struct PhonebookEntry {
    int index = 0;
    QString number;
    int type = 129;
    QString text;
};

struct Phonebook {
    int capacity = 0;
    int numberLength = 40;
    int textLength = 18;
    QMap<int, PhonebookEntry> entries; // by index

    int FirstFreeIndex() const; // 0 when full
};

struct SentMessage {
    int reference = 0;
    QByteArray pdu;
};

struct PhoneState {
    QString manufacturer = QStringLiteral("Marvosa");
    QString model = QStringLiteral("VP-100");
    QString revision = QStringLiteral("1.0");
    QString imei = QStringLiteral("350000000000006");
    QString imsi = QStringLiteral("510100000000001");
    QString iccid = QStringLiteral("89621010000000000015");
    QString operatorName = QStringLiteral("Telkomsel");
    QString operatorShortName = QStringLiteral("TSEL");
    QString operatorCode = QStringLiteral("51010");
    QString ownNumber;
    QString smsc;
    int smscType = 129;
    QMap<QString, MessageMemory> memories;
    QMap<QString, Phonebook> phonebooks;
    // Books of the file that this phone does not offer (mrsms-phone --phonebooks): written
    // back unchanged.
    QMap<QString, Phonebook> hiddenPhonebooks;
    QVector<SentMessage> sent;
    QStringList calls;

    // A phone with the default memories and phone books, all empty.
    static PhoneState Empty();

    // Reads a state object; on failure says which field is wrong.
    static bool FromJson(const QJsonObject& json, PhoneState* out, QString* error);
    QJsonObject ToJson() const;

    // The reference the next accepted AT+CMGS reports (0..255, wrapping): nextReference
    // when set, else the one after the last sent.
    int NextReference() const;
    int nextReference = -1; // not kept in the file
};
