// SPDX-License-Identifier: GPL-3.0-or-later
#include "phone/PduBuilder.h"

namespace {

// TS 23.038 default alphabet, by septet value.
const char16_t kGsmBasic[128 + 1] =
    u"@\u00A3$\u00A5\u00E8\u00E9\u00F9\u00EC\u00F2\u00C7\n\u00D8\u00F8\r\u00C5\u00E5"
    u"\u0394_\u03A6\u0393\u039B\u03A9\u03A0\u03A8\u03A3\u0398\u039E\u001B\u00C6\u00E6\u00DF\u00C9"
    u" !\"#\u00A4%&'()*+,-./0123456789:;<=>?"
    u"\u00A1ABCDEFGHIJKLMNOPQRSTUVWXYZ\u00C4\u00D6\u00D1\u00DC\u00A7"
    u"\u00BFabcdefghijklmnopqrstuvwxyz\u00E4\u00F6\u00F1\u00FC\u00E0";

// Characters sent as two septets: the escape 0x1B, then the one given here.
struct Extension {
    char16_t ch;
    char septet;
};
const Extension kGsmExtension[] = {{u'\f', 0x0A}, {u'^', 0x14},     {u'{', 0x28}, {u'}', 0x29},
                                   {u'\\', 0x2F}, {u'[', 0x3C},     {u'~', 0x3D}, {u']', 0x3E},
                                   {u'|', 0x40},  {u'\u20AC', 0x65}};

QByteArray Hex(const QByteArray& octets) {
    return octets.toHex().toUpper();
}

char Octet(int v) {
    return static_cast<char>(v & 0xFF);
}

// Digits as swapped semi-octets, F-padded.
QByteArray SemiOctets(const QString& digits) {
    QByteArray out;
    for (int i = 0; i < digits.size(); i += 2) {
        const int lo = digits[i].unicode() - '0';
        const int hi = i + 1 < digits.size() ? digits[i + 1].unicode() - '0' : 0x0F;
        out.append(Octet((hi << 4) | lo));
    }
    return out;
}

bool IsNumeric(const QString& address) {
    const QString digits = address.startsWith(QLatin1Char('+')) ? address.mid(1) : address;
    if (digits.isEmpty())
        return false;
    for (QChar c : digits) {
        // isDigit() also accepts digits of other scripts, which SemiOctets could not encode; the
        // second test keeps only ASCII ones.
        if (!c.isDigit() || c.unicode() > '9')
            return false;
    }
    return true;
}

// TP-OA / TP-DA / TP-RA: length in semi-octets, type, value.
QByteArray Address(const QString& address, int typeOverride) {
    if (IsNumeric(address)) {
        const bool intl = address.startsWith(QLatin1Char('+'));
        const QString digits = intl ? address.mid(1) : address;
        const int type = typeOverride >= 0 ? typeOverride : intl ? 0x91 : 0x81;
        return QByteArray(1, Octet(digits.size())) + Octet(type) + SemiOctets(digits);
    }
    QByteArray septets;
    PduBuilder::ToSeptets(address, &septets);
    const QByteArray packed = PduBuilder::PackSeptets(septets);
    // Rounds the used bits up to half octets: four characters are 28 bits, so 7; five are 35 bits,
    // so 9.
    const int semiOctets = (septets.size() * 7 + 3) / 4;
    return QByteArray(1, Octet(semiOctets)) + Octet(typeOverride >= 0 ? typeOverride : 0xD0) +
           packed;
}

QByteArray ServiceCentre(const QString& smsc) {
    if (smsc.isEmpty())
        return QByteArray(1, '\0');
    const QByteArray a = Address(smsc, -1);
    // Here the length counts octets (type included), not digits.
    return QByteArray(1, Octet(a.size() - 1)) + a.mid(1);
}

// Two decimal digits with the units in the high nibble: 26 becomes 0x62.
int Bcd(int v) {
    return ((v % 10) << 4) | (v / 10 % 10);
}

QByteArray Time(const PduBuilder::Timestamp& t) {
    QByteArray out;
    for (int v : {t.date.year() % 100, t.date.month(), t.date.day(), t.time.hour(), t.time.minute(),
                  t.time.second()})
        out.append(Octet(Bcd(v)));
    const int q = qAbs(t.zoneQuarters);
    // The sign shares the nibble of the tens digit, which leaves room for at most 79 quarters: +28
    // gives 82, -28 gives 8A.
    out.append(Octet(Bcd(q) | (t.zoneQuarters < 0 ? 0x08 : 0)));
    return out;
}

QByteArray ConcatHeader(const PduBuilder::Concat& c) {
    QByteArray h;
    if (c.sixteenBit)
        h = QByteArray("\x06\x08\x04", 3) + Octet(c.reference >> 8) + Octet(c.reference);
    else
        h = QByteArray("\x05\x00\x03", 3) + Octet(c.reference);
    // The first octet of the header counts the octets after it, 5 or 6. The explicit size 3 above
    // keeps the zero octet from ending the literal.
    return h + Octet(c.total) + Octet(c.sequence);
}

// TP-UDL and TP-UD for a text in a coding, behind an optional header.
bool UserData(const QString& text, PduBuilder::Coding coding, const QByteArray& header,
              QByteArray* out) {
    if (coding == PduBuilder::Coding::Gsm7) {
        QByteArray septets;
        if (!PduBuilder::ToSeptets(text, &septets))
            return false;
        // The header takes whole septets of the 160: 6 octets are 48 bits, so 7 septets with 1
        // fill bit, leaving 153 for text; 7 octets take 8 septets and no fill.
        const int headerSeptets = (header.size() * 8 + 6) / 7;
        if (headerSeptets + septets.size() > 160)
            return false;
        const int fill = headerSeptets * 7 - header.size() * 8;
        *out = QByteArray(1, Octet(headerSeptets + septets.size())) + header +
               PduBuilder::PackSeptets(septets, fill);
        return true;
    }
    QByteArray body;
    for (QChar c : text) {
        // Goes by UTF-16 unit, so a character outside the basic plane takes two units, four
        // octets.
        if (coding == PduBuilder::Coding::Ucs2) {
            body.append(Octet(c.unicode() >> 8));
            body.append(Octet(c.unicode()));
        } else {
            if (c.unicode() > 0xFF)
                return false;
            body.append(Octet(c.unicode()));
        }
    }
    // Here the length counts octets: a 6-octet header leaves 134, or 67 UCS-2 units.
    if (header.size() + body.size() > 140)
        return false;
    *out = QByteArray(1, Octet(header.size() + body.size())) + header + body;
    return true;
}

int DataCoding(PduBuilder::Coding c) {
    return c == PduBuilder::Coding::Ucs2 ? 0x08 : c == PduBuilder::Coding::Eight ? 0x04 : 0x00;
}

} // namespace

namespace PduBuilder {

bool ToSeptets(const QString& text, QByteArray* septets) {
    septets->clear();
    for (QChar c : text) {
        bool found = false;
        for (int i = 0; i < 128 && !found; ++i) {
            // Index 0x1B is the escape itself, so an escape character in the text is refused
            // instead of altering the septet after it.
            if (kGsmBasic[i] == c.unicode() && i != 0x1B) {
                septets->append(static_cast<char>(i));
                found = true;
            }
        }
        for (const Extension& e : kGsmExtension) {
            if (!found && e.ch == c.unicode()) {
                // An extension character counts twice towards the 160 septets: the euro sign
                // becomes 1B 65.
                septets->append('\x1B');
                septets->append(e.septet);
                found = true;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

QString FromSeptets(const QByteArray& septets) {
    QString text;
    for (int i = 0; i < septets.size(); ++i) {
        const int v = septets[i] & 0x7F;
        if (v != 0x1B || i + 1 == septets.size()) {
            text.append(QChar(kGsmBasic[v]));
            continue;
        }
        const int next = septets[++i] & 0x7F;
        QChar c(kGsmBasic[next]);
        for (const Extension& e : kGsmExtension) {
            if (e.septet == next)
                c = QChar(e.ch);
        }
        text.append(c);
    }
    return text;
}

QByteArray UnpackSeptets(const QByteArray& octets, int count, int fillBits) {
    QByteArray out;
    for (int n = 0, pos = fillBits; n < count && (pos + 7) <= octets.size() * 8; ++n) {
        int v = 0;
        for (int b = 0; b < 7; ++b, ++pos) {
            if (octets[pos / 8] & (1 << (pos % 8)))
                v |= 1 << b;
        }
        out.append(static_cast<char>(v));
    }
    return out;
}

// Writes each septet lowest bit first, running on across octet borders: "ac" (61 63) packs to E1
// 31. Unused bits at the end stay zero.
QByteArray PackSeptets(const QByteArray& septets, int fillBits) {
    const int bits = fillBits + septets.size() * 7;
    QByteArray out((bits + 7) / 8, '\0');
    int pos = fillBits;
    for (char s : septets) {
        const int v = s & 0x7F;
        for (int b = 0; b < 7; ++b, ++pos) {
            if (v & (1 << b))
                out[pos / 8] = static_cast<char>(out[pos / 8] | (1 << (pos % 8)));
        }
    }
    return out;
}

QByteArray BuildDeliver(const Deliver& d) {
    const bool concat = d.concat.total > 0;
    const QByteArray header = concat ? ConcatHeader(d.concat) : QByteArray();
    QByteArray ud;
    if (!UserData(d.text, d.coding, header, &ud))
        return QByteArray();
    QByteArray tpdu;
    // Bit 0x40 announces a user-data header; without it the receiver would read the header as
    // text.
    tpdu.append(Octet(0x04 | (concat ? 0x40 : 0))); // SMS-DELIVER, no more messages
    tpdu += Address(d.sender, d.senderType);
    tpdu.append('\0'); // TP-PID
    tpdu.append(Octet(DataCoding(d.coding)));
    tpdu += Time(d.timestamp);
    tpdu += ud;
    return Hex(ServiceCentre(d.smsc) + tpdu);
}

QByteArray BuildStatusReport(const StatusReport& r) {
    QByteArray tpdu;
    tpdu.append('\x06'); // SMS-STATUS-REPORT, no more messages
    tpdu.append(Octet(r.reference));
    tpdu += Address(r.recipient, -1);
    tpdu += Time(r.submitted);
    tpdu += Time(r.discharged);
    tpdu.append(Octet(r.status));
    return Hex(ServiceCentre(r.smsc) + tpdu);
}

QByteArray BuildSubmit(const Submit& s) {
    QByteArray ud;
    if (!UserData(s.text, Coding::Gsm7, QByteArray(), &ud))
        return QByteArray();
    QByteArray tpdu;
    tpdu.append('\x11'); // SMS-SUBMIT, relative validity
    tpdu.append('\0');   // TP-MR
    tpdu += Address(s.recipient, -1);
    tpdu.append('\0');   // TP-PID
    tpdu.append('\0');   // TP-DCS
    tpdu.append('\xA7'); // one day
    tpdu += ud;
    // The leading zero octet is an empty service-centre part, so the PDU has the same layout as
    // the other two kinds.
    return Hex(QByteArray(1, '\0') + tpdu);
}

} // namespace PduBuilder
