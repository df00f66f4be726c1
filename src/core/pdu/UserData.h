// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

// The user data of a PDU: its coding (TP-DCS), its header (TP-UDH) and its text.
namespace UserData {

enum class Alphabet { Gsm7, EightBit, Ucs2 };

// What a data coding scheme octet says about the user data (TS 23.038 4).
struct DataCoding {
    Alphabet alphabet = Alphabet::Gsm7;
    bool compressed = false;
    int messageClass = -1; // 0..3, -1 when the octet gives none
};
DataCoding ParseDataCoding(quint8 dcs);

// What the header elements this program acts on say.
struct Header {
    bool linked = false; // a valid concatenation element was seen (the last one counts)
    int reference = 0;
    int total = 0;
    int sequence = 0;
    int lockingShift = 0; // national language identifiers; 0 is the default table
    int singleShift = 0;
};

// One header element (identifier, its data) applied to the header.
void ParseHeaderElement(quint8 id, const quint8* data, int length, Header& header);

struct Decoded {
    QString text;
    Header header;
    QString error; // empty when the user data agree with TP-UDL and the header is well formed
};

// Octets of user data that TP-UDL accounts for: packed septets (7-bit) or octets.
int EncodedSize(int udl, DataCoding coding);

// Decodes size octets of user data that TP-UDL says hold udl septets (7-bit) or octets.
// 8-bit and compressed data come out as hexadecimal digits.
Decoded DecodeUserData(const quint8* data, int size, int udl, DataCoding coding, bool hasHeader);

} // namespace UserData
