// SPDX-License-Identifier: GPL-3.0-or-later
#include "UserData.h"

#include "GsmAlphabet.h"
#include "Septets.h"

namespace UserData {
namespace {

const char kHexDigits[] = "0123456789ABCDEF";

QString HexText(const quint8* data, int size) {
    QString out(qsizetype(size) * 2, Qt::Uninitialized);
    QChar* p = out.data();
    for (int i = 0; i < size; ++i) {
        *p++ = QLatin1Char(kHexDigits[data[i] >> 4]);
        *p++ = QLatin1Char(kHexDigits[data[i] & 0x0F]);
    }
    return out;
}

QString Ucs2Text(const quint8* data, int size) {
    QString out;
    // The 8 spare characters leave room for line feeds, which grow to two characters each.
    out.reserve(size / 2 + 8);
    for (int i = 0; i + 1 < size; i += 2) {
        const char16_t unit = char16_t((data[i] << 8) | data[i + 1]);
        if (unit == 0x000A)
            out.append(QLatin1String("\r\n"));
        else
            out.append(QChar(unit));
    }
    return out;
}

// Walks the header elements; false when one runs past the end of the header.
bool WalkHeader(const quint8* data, int length, Header& header) {
    int pos = 0;
    while (pos < length) {
        // An element needs both its identifier and its length octet, so a single octet left over
        // is malformed. Elements applied before that point stay in the header.
        if (length - pos < 2)
            return false;
        const quint8 id = data[pos];
        const int elementLength = data[pos + 1];
        pos += 2;
        if (elementLength > length - pos)
            return false;
        ParseHeaderElement(id, data + pos, elementLength, header);
        pos += elementLength;
    }
    return true;
}

} // namespace

DataCoding ParseDataCoding(quint8 dcs) {
    DataCoding c;
    const int group = dcs >> 4;
    if (group <= 0x7) {
        // General data coding, with or without automatic deletion.
        c.compressed = (dcs & 0x20) != 0;
        // Bits 0 and 1 are a class only when bit 4 is set; otherwise messageClass stays -1. 0x11,
        // for example, gives class 1 in the default alphabet.
        if (dcs & 0x10)
            c.messageClass = dcs & 0x03;
        switch (dcs & 0x0C) {
        case 0x04:
            c.alphabet = Alphabet::EightBit;
            break;
        case 0x08:
            c.alphabet = Alphabet::Ucs2;
            break;
        default: // 00 and the reserved 11 are read as the default alphabet
            c.alphabet = Alphabet::Gsm7;
        }
    } else if (group == 0xE) {
        c.alphabet = Alphabet::Ucs2; // message waiting, store, UCS2
    } else if (group == 0xF) {
        // In this group the class bits always count: 0xF5 is 8-bit data of class 1.
        c.alphabet = (dcs & 0x04) ? Alphabet::EightBit : Alphabet::Gsm7;
        c.messageClass = dcs & 0x03;
    }
    // 0x80-0xBF are reserved groups, 0xC0-0xDF message waiting: the default alphabet.
    return c;
}

void ParseHeaderElement(quint8 id, const quint8* data, int length, Header& header) {
    int reference = -1, total = 0, sequence = 0;
    if (id == 0x00 && length == 3) {
        reference = data[0];
        total = data[1];
        sequence = data[2];
    } else if (id == 0x08 && length == 4) {
        reference = (data[0] << 8) | data[1];
        total = data[2];
        sequence = data[3];
    } else if (id == 0x24 && length == 1) {
        header.singleShift = data[0];
        return;
    } else if (id == 0x25 && length == 1) {
        header.lockingShift = data[0];
        return;
    } else {
        return;
    }
    // A receiver ignores a concatenation element whose numbers cannot be (TS 23.040 9.2.3.24.1).
    if (total == 0 || sequence == 0 || sequence > total)
        return;
    // Reached only with a plausible element, so a rejected one leaves the values of an earlier
    // valid one as they were.
    header.linked = true;
    header.reference = reference;
    header.total = total;
    header.sequence = sequence;
}

namespace {
// Compressed text is excluded even in the 7-bit alphabet, so its TP-UDL is taken as octets and it
// ends up as hexadecimal digits.
bool IsSeptets(DataCoding coding) {
    return coding.alphabet == Alphabet::Gsm7 && !coding.compressed;
}
} // namespace

int EncodedSize(int udl, DataCoding coding) {
    // 160 septets are 1120 bits and take 140 octets; in the other codings udl is already a number
    // of octets.
    return IsSeptets(coding) ? Septets::PackedSize(udl) : udl;
}

Decoded DecodeUserData(const quint8* data, int size, int udl, DataCoding coding, bool hasHeader) {
    Decoded out;
    const bool septets = IsSeptets(coding);
    // Only the octets TP-UDL accounts for are text; the caller judges any beyond them.
    const int udlOctets = EncodedSize(udl, coding);
    if (size > udlOctets)
        size = udlOctets;
    else if (size < udlOctets)
        out.error = QStringLiteral("TP-UD is shorter than TP-UDL: %1 octet(s) for %2 %3")
                        .arg(size)
                        .arg(udl)
                        .arg(septets ? QStringLiteral("septet(s)") : QStringLiteral("octet(s)"));

    int headerOctets = 0;
    if (hasHeader) {
        if (size < 1) {
            if (out.error.isEmpty())
                out.error = QStringLiteral("TP-UDHI is set but the user data hold no header");
            return out;
        }
        // The length octet does not count itself, hence the added 1.
        headerOctets = 1 + data[0];
        if (headerOctets > size) {
            if (out.error.isEmpty())
                out.error = QStringLiteral("TP-UDHL %1 runs past the user data").arg(data[0]);
            // Cut back to the data, so that body stays within them and bodySize becomes 0 instead
            // of negative.
            headerOctets = size;
        }
        if (!WalkHeader(data + 1, headerOctets - 1, out.header) && out.error.isEmpty())
            out.error = QStringLiteral("a user data header element runs past TP-UDHL");
    }

    const quint8* body = data + headerOctets;
    const int bodySize = size - headerOctets;
    if (septets) {
        // Text starts on a septet boundary counted from the start of the user data. A 6-octet
        // header has 48 bits, so 1 fill bit brings it to 49, which is 7 septets, and a udl of 160
        // leaves 153 for text. The outer remainder turns 7 into 0 when the header already ends on
        // a boundary.
        const int fillBits = (7 - (headerOctets * 8) % 7) % 7;
        const int headerSeptets = (headerOctets * 8 + fillBits) / 7;
        int count = udl - headerSeptets;
        // This can happen with the octets all present: a udl of 1 is one octet, and an empty
        // header in it takes 8 bits, rounded up to 2 septets.
        if (count < 0) {
            if (out.error.isEmpty())
                out.error = QStringLiteral("TP-UDL %1 is shorter than the header").arg(udl);
            count = 0;
        }
        out.text = GsmAlphabet::DecodePackedSeptets(
            body, bodySize, fillBits, count,
            GsmAlphabet::TablesFor(out.header.lockingShift, out.header.singleShift));
        return out;
    }
    if (bodySize < 0)
        return out;
    if (coding.alphabet == Alphabet::Ucs2 && !coding.compressed) {
        if ((bodySize & 1) && out.error.isEmpty())
            out.error = QStringLiteral("UCS2 text has an odd number of octets (%1)").arg(bodySize);
        out.text = Ucs2Text(body, bodySize);
        return out;
    }
    // 8-bit data and compressed text are no text this program can show: keep every octet.
    out.text = HexText(body, bodySize);
    return out;
}

} // namespace UserData
