// SPDX-License-Identifier: GPL-3.0-or-later
#include "phone/TextModeEntry.h"

#include "phone/PduBuilder.h"

namespace {

// Turns the hex PDU of a stored message into the two lines of a text-mode listing. Lines reads the
// fields through one Octets reader in the order they lie, and Sender goes on with the same reader.
// A short PDU does not stop the reading; the reader's mark is checked before octets are indexed
// directly.
const char* const kStatus[] = {"REC UNREAD", "REC READ", "STO UNSENT", "STO SENT"};

// Octets of a PDU read in order; a read past the end gives 0 and marks it short.
struct Octets {
    QByteArray bytes;
    int pos = 0;
    bool shortened = false;

    int Next() {
        if (pos >= bytes.size()) {
            shortened = true;
            return 0;
        }
        return static_cast<unsigned char>(bytes[pos++]);
    }
    QByteArray Take(int n) {
        if (pos + n > bytes.size())
            shortened = true;
        const QByteArray out = bytes.mid(pos, n);
        // Moves on by n even past the end, so later calls to Next give 0 as well.
        pos += n;
        return out;
    }
};

// The low half of an octet comes first: 26 18 with count 4 gives 6281. Needs (count + 1) / 2
// octets.
QByteArray Digits(const QByteArray& semiOctets, int count) {
    QByteArray out;
    for (int i = 0; i < count; ++i) {
        const int v = (static_cast<unsigned char>(semiOctets[i / 2]) >> (i % 2 ? 4 : 0)) & 0x0F;
        out.append(v < 10 ? char('0' + v) : v == 0x0A ? '*' : v == 0x0B ? '#' : '?');
    }
    return out;
}

QByteArray Sender(Octets& o) {
    // Counts half octets: 11 take 6 octets, or as packed text hold 11 * 4 / 7 = 6 characters.
    const int semiOctets = o.Next();
    const int type = o.Next();
    const QByteArray value = o.Take((semiOctets + 1) / 2);
    if (o.shortened)
        return {};
    if ((type & 0x70) == 0x50) // alphanumeric
        return PduBuilder::FromSeptets(PduBuilder::UnpackSeptets(value, semiOctets * 4 / 7))
            .toLatin1();
    return ((type & 0x70) == 0x10 ? "+" : "") + Digits(value, semiOctets);
}

QByteArray Stamp(const QByteArray& scts) {
    auto two = [&scts](int i) {
        const int v = static_cast<unsigned char>(scts[i]);
        return QByteArray::number(v & 0x0F) + QByteArray::number(v >> 4 & 0x0F);
    };
    const int zone = static_cast<unsigned char>(scts[6]);
    // Zone 0x82 gives 2 * 10 + 8 = 28 quarter hours, +28; 0x8A has the sign bit too and gives -28.
    const int quarters = (zone & 0x07) * 10 + (zone >> 4);
    return two(0) + '/' + two(1) + '/' + two(2) + ',' + two(3) + ':' + two(4) + ':' + two(5) +
           ((zone & 0x08) ? '-' : '+') + QByteArray::number(quarters).rightJustified(2, '0');
}

} // namespace

namespace TextModeEntry {

QByteArrayList Lines(const StoredMessage& m) {
    const QByteArray header =
        "+CMGL: " + QByteArray::number(m.index) + ",\"" + kStatus[qBound(0, m.status, 3)] + "\",";
    Octets o{QByteArray::fromHex(m.pdu)};
    o.Take(o.Next()); // service centre
    const int first = o.Next();
    if ((first & 0x03) != 0)
        return {header + "\"\",", m.pdu.mid(o.pos * 2)};
    const QByteArray sender = Sender(o);
    o.Next(); // TP-PID
    const int dcs = o.Next();
    const QByteArray scts = o.Take(7);
    const int length = o.Next();
    const QByteArray ud = o.Take(o.bytes.size() - o.pos);
    // Must come before Stamp, which indexes seven octets unchecked.
    if (o.shortened)
        return {header + "\"\",", m.pdu.mid(2)};
    const QByteArray head = header + '"' + sender + "\",,\"" + Stamp(scts) + '"';
    const int headerOctets = (first & 0x40) && !ud.isEmpty() ? 1 + ud[0] : 0;
    if ((dcs & 0x0C) != 0) // 8-bit or UCS2: shown in hex
        return {head, ud.mid(headerOctets).toHex().toUpper()};
    // Rounds up to whole septets: a 6-octet header is 48 bits, so 7 septets, and the text starts
    // at bit 49.
    const int headerSeptets = (headerOctets * 8 + 6) / 7;
    const QByteArray septets =
        PduBuilder::UnpackSeptets(ud, length - headerSeptets, headerSeptets * 7);
    return {head, PduBuilder::FromSeptets(septets).toLatin1()};
}

} // namespace TextModeEntry
