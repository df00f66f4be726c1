// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CSMS.h"
#include "app/NameLookup.h"
#include "pdu/CSMSDecoder.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariantMap>

// One SMS object of ModemManager: the properties of its Sms interface that become a record.
struct MmSms {
    enum PduType : uint { kUnknownType = 0, kDeliver = 1, kSubmit = 2, kStatusReport = 3 };
    enum State : uint {
        kUnknownState = 0,
        kStored = 1,
        kReceiving = 2,
        kReceived = 3,
        kSending = 4,
        kSent = 5
    };
    static constexpr uint kDeliveryUnknown = 0x100;

    QString path;
    uint pduType = kUnknownType;
    uint state = kUnknownState;
    QString number;
    QString text;
    QByteArray data;
    QString timestamp;          // ISO 8601, as the service centre gave it, with its offset
    QString dischargeTimestamp; // of a status report
    uint storage = 0;           // MMSmsStorage: 0 unknown, 1 SM, 2 ME, ...
    QString smsc;
    int messageClass = -1;
    uint messageReference = 0;
    uint deliveryState = kDeliveryUnknown;

    // Reads the properties ("PduType", "State", "Number", "Text", "Data", ...); missing or
    // mistyped ones keep their defaults.
    static MmSms FromProperties(const QString& path, const QVariantMap& properties);
};

// What one SMS object comes to for a retrieval.
struct MmMapped {
    enum class Use {
        Record,     // a message to file
        Incomplete, // ModemManager still waits for parts: left alone
        NotListed,  // made through ModemManager and in no memory (sending, sent, never sent)
        Unreadable, // a kind of message this program does not read (CDMA): left on the phone
    };
    Use use = Use::Record;
    CSMS record;
    DecodeResult decode;
};

// The record an SMS object gives, by the rules the PDU decoder applies to the same message:
// the folder by its kind, names from lookup ("+" before an international number without a
// contact), the status report's text, flash for class 0, 8-bit data as hex digits. localNow
// dates a stored outgoing message, which carries no time of its own.
MmMapped MapMmSms(const MmSms& sms, const NameLookup& lookup, const QDateTime& localNow);

// The six two-digit date texts and the UTC time of a ModemManager time stamp
// ("2027-01-02T10:31:07+07:00"); false when it is none.
struct MmTimeStamp {
    QString year, month, day, hour, minute, second;
    QDateTime utc;
    static bool Parse(const QString& text, MmTimeStamp& out);
};
