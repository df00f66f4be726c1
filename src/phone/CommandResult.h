// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "phone/PhoneDialect.h"
#include "phone/PhoneState.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QDateTime>
#include <QVector>

// AT+CNMI: how new messages and status reports are told to the terminal.
struct CnmiSettings {
    int mode = 0; // 0: the phone keeps indications to itself; 1, 2: it sends them
    int mt = 0;   // messages: 0 stored quietly, 1 stored with +CMTI, 2 +CMT, 3 +CMT for class 3
    int bm = 0;   // cell broadcasts (kept, never sent)
    int ds = 0;   // status reports: 0 stored quietly, 1 +CDS, 2 stored with +CDSI
    int bfr = 0;
};

// Settings of the line that a handset keeps in RAM only (lost on ATZ or power-off).
struct SessionSettings {
    bool echo = true;
    int cmee = 0;               // 0: plain ERROR, 1: +CME ERROR: n, 2: +CME ERROR: text
    QString readMemory;         // <mem1> of AT+CPMS: listing, reading, deleting
    QString writeMemory;        // <mem2>
    QString recvMemory;         // <mem3>
    QString phonebook;          // AT+CPBS
    int fun = 1;                // AT+CFUN: 1 full, 0 minimum, 4 radio off
    int cregMode = 0;           // AT+CREG=<n>
    int operatorMode = 0;       // AT+COPS=<mode>: 0 automatic, 1 manual, 2 deregistered
    int operatorFormat = 0;     // AT+COPS=3,<format>: 0 long name, 1 short name, 2 numeric
    int smsService = 0;         // AT+CSMS=<service>
    QByteArray charset = "IRA"; // AT+CSCS: phone book texts on the line
    qint64 clockOffsetSecs = 0; // AT+CCLK: the phone's clock against UTC...
    int clockZoneQuarters = 0;  // ...and the zone it reports
    bool textMode = false;      // AT+CMGF: listings in text form (only a dialect gets here)
    int pduModeSets = 0;        // AT+CMGF=0 commands seen
    CnmiSettings cnmi;
};

// What one command produced. The engine frames it (CR LF around the information text,
// the final result code at the end of the line).
struct CommandResult {
    QVector<QByteArrayList> entries; // information text; a listing has one entry per item
    QByteArray final;                // empty: the command succeeded (OK at the end of the line)
    bool cut = false;                // a listing stopped at the context's limit: hang up
    bool prompt = false;             // wait for a PDU ended by Ctrl-Z (AT+CMGS, AT+CMGW)
    bool changed = false;            // the phone's stored state changed
    QString diagnostic;              // why a command was refused, for the phone's own log

    static CommandResult Ok() { return {}; }
    static CommandResult Info(const QByteArray& line) {
        CommandResult r;
        r.entries.append(QByteArrayList{line});
        return r;
    }
    static CommandResult Error() { return Final("ERROR"); }
    static CommandResult CmsError(int code) {
        return Final("+CMS ERROR: " + QByteArray::number(code));
    }
    static CommandResult Final(const QByteArray& code) {
        CommandResult r;
        r.final = code;
        return r;
    }
};

// What a command handler works on.
struct CommandContext {
    PhoneState& state;
    SessionSettings& session;
    int listingLimit = -1; // entries a listing may send before the line drops (-1: all)
    const PhoneDialect* dialect = nullptr;           // null: the plain answers
    QDateTime now = QDateTime::currentDateTimeUtc(); // the engine's clock, for AT+CCLK

    const PhoneDialect& Dialect() const;

    // +CME ERROR as AT+CMEE asks for it (plain ERROR by default, as handsets start).
    CommandResult CmeError(int code) const;
};
