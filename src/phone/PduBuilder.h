// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>

// Builds the TS 23.040 PDUs the phone holds in its memories: SMS-DELIVER,
// SMS-STATUS-REPORT and stored SMS-SUBMIT, as upper-case hex with the service-centre
// part in front (as AT+CMGL prints them).
namespace PduBuilder {

// A service-centre time stamp: local date and time and the zone in quarter hours.
struct Timestamp {
    QDate date = QDate(2000, 1, 1);
    QTime time = QTime(0, 0);
    int zoneQuarters = 0;
};

// Concatenation header: 8-bit reference (IEI 00) or 16-bit (IEI 08).
struct Concat {
    int reference = 0;
    int total = 0;
    int sequence = 0;
    bool sixteenBit = false;
};

enum class Coding { Gsm7, Eight, Ucs2 };

struct Deliver {
    QString smsc;        // "+6281100000"; empty: no service-centre address
    QString sender;      // "+62..." international, digits national, else alphanumeric
    int senderType = -1; // type-of-address override (-1: from the sender's form)
    QString text;        // for Coding::Eight, each character is one octet (0..255)
    Coding coding = Coding::Gsm7;
    Timestamp timestamp;
    Concat concat; // total 0: a message in one piece
};

struct StatusReport {
    QString smsc;
    int reference = 0; // TP-MR of the submitted message
    QString recipient;
    Timestamp submitted;  // TP-SCTS
    Timestamp discharged; // TP-DT
    int status = 0;       // TP-ST, 0 = delivered
};

struct Submit {
    QString recipient;
    QString text; // GSM 7-bit
};

// Hex text, or empty when a text has characters the chosen coding cannot carry or does not
// fit one message (160 septets or 140 octets with the header).
QByteArray BuildDeliver(const Deliver& d);
QByteArray BuildStatusReport(const StatusReport& r);
QByteArray BuildSubmit(const Submit& s);

// The building blocks, exposed for checking against TS 23.038/23.040 examples.
// GSM default-alphabet septets of a text (extension characters escaped); false when a
// character is not in the alphabet.
bool ToSeptets(const QString& text, QByteArray* septets);
// Packs septets into octets, after fillBits zero bits (for a user-data header).
QByteArray PackSeptets(const QByteArray& septets, int fillBits = 0);
// The reverse of both: count septets after fillBits bits, and their text.
QByteArray UnpackSeptets(const QByteArray& octets, int count, int fillBits = 0);
QString FromSeptets(const QByteArray& septets);

} // namespace PduBuilder
