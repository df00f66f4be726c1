// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CSMS.h"
#include "app/NameLookup.h"
#include "pdu/CSMSDecoder.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

class CIrdaPort;
class CSMSConnection;

// One message the phone listed: the decoded record and where it lies on the phone.
struct ListedMessage {
    CSMS record;
    DecodeResult decode;
    QString memory; // "ME" or "SM"
    QString index;  // digits as listed; empty when the listing gave none usable
};

// The answer to one AT command as a retrieval reads it: information lines, then a final result.
struct AtAnswer {
    enum class Kind { Ok, Refused, TimedOut, Lost, NotWritten };
    Kind kind = Kind::NotWritten;
    QStringList lines; // information lines, unsolicited ones left out
    QString final;     // the refusing line (ERROR, +CMS ERROR: n, +CME ERROR: n) or what broke it
};

// Selects and lists one message storage of the phone for a retrieval, telling apart an empty
// storage, one the phone does not have, a refused or cut listing and a lost line.
class RetrievalStorage {
public:
    enum class Outcome {
        Listed,      // the listing ended with its OK
        Empty,       // nothing to list (a count of 0, or +CMS ERROR: 321 for the listing
                     // of a storage whose answer gave no count)
        Unsupported, // every form of AT+CPMS refused
        Refused,     // the listing (or the storage answer) was refused: reply says how
        BadAnswer,   // the storage answer was neither its +CPMS line and OK nor a refusal
        Silent,      // no answer to the storage selection
        TimedOut,    // no final result came in time: the line is not to be trusted any more
        Lost,        // the device went away
        TextMode,    // the listing came in text mode, also after PDU mode was set again
    };
    struct Result {
        Outcome outcome = Outcome::Listed;
        QString reply;      // the phone's line that decided it
        int announced = -1; // messages the +CPMS answer announced, -1 when it said none
        int listed = 0;     // entries read from the listing
    };

    RetrievalStorage(CSMSConnection& link, CIrdaPort& port, NameLookup lookup, QDateTime now);

    // AT+CPMS="M", then "M","M", then "M","M","M", until the phone takes one. The form it took
    // is kept for SelectAgain.
    Result Select(const QString& memory);
    // Selects the memory again with the form Select found (AT+CMGD acts on the current one).
    AtAnswer SelectAgain(const QString& memory);
    // AT+CMGL=4 of the selected memory; the decoded messages are appended to out, also when the
    // listing was cut short (then only the entries whose PDU line ended). A listing in text
    // mode sets PDU mode again (AT+CMGF=0) and is read once more.
    // announced: what the +CPMS answer said (-1: nothing); it bounds the listing's time and size.
    // The log gets each entry once, its +CMGL: line and "PDU.n:" with its PDU, then a line cut
    // short; a refused listing goes to it as it came.
    Result List(const QString& memory, int announced, QVector<ListedMessage>& out);

    // Sends command and reads its answer, each line within lineMs; unsolicited result codes
    // and blank lines are skipped. At most maxLines information lines are taken.
    static AtAnswer Ask(CSMSConnection& link, CIrdaPort& port, const QString& command, int lineMs,
                        int maxLines = 8);

    // "AT+CPMS=\"ME\"", "AT+CPMS=\"ME\",\"ME\"", ... for forms 1 to 3.
    static QString SelectCommand(const QString& memory, int form);

private:
    // Sends AT+CMGL=4 and reads its listing; true when it ended with its OK.
    bool ReadListing(int announced, QString& listing);
    void Decode(const QString& memory, const QString& listing, bool complete,
                QVector<ListedMessage>& out, Result& result);

    CSMSConnection& m_link;
    CIrdaPort& m_port;
    NameLookup m_lookup;
    QDateTime m_now;
    QHash<QString, QString> m_selectCommands;
};
