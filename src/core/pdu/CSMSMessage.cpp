// SPDX-License-Identifier: GPL-3.0-or-later
#include "CSMSMessage.h"

#include "GsmAlphabet.h"
#include "Septets.h"

#include <QVarLengthArray>

namespace {

constexpr int kMaxUserData = 140; // octets of TP-UD in one PDU

// Semi-octet value of an address character (TS 23.040 9.1.2.3), -1 for none.
int SemiOctet(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    switch (u) {
    case '*':
        return 0xA;
    case '#':
        return 0xB;
    case 'a':
        return 0xC;
    case 'b':
        return 0xD;
    case 'c':
        return 0xE;
    default:
        return -1;
    }
}

EncodeResult Failed(EncodeFailure failure, const QString& error) {
    return EncodeResult{failure, error};
}

// The digits as swapped semi-octets, "F" in the high half of an odd last octet.
EncodeResult AppendSemiOctets(QByteArray& buffer, const QString& number) {
    // The whole number is checked before a digit is appended, so the loop below can combine half
    // octets without meeting -1. The message counts characters from 1.
    for (qsizetype i = 0; i < number.size(); ++i) {
        if (SemiOctet(number.at(i)) < 0)
            return Failed(EncodeFailure::NoSemiOctet,
                          QStringLiteral("Cannot Semi-Octet encode %1: character %2 is none of "
                                         "the digits, \"*\", \"#\", \"a\", \"b\" and \"c\"")
                              .arg(number)
                              .arg(i + 1));
    }
    // The first digit of a pair goes in the low half: "12345" becomes 21 43 F5.
    for (qsizetype i = 0; i < number.size(); i += 2) {
        const int lo = SemiOctet(number.at(i));
        const int hi = i + 1 < number.size() ? SemiOctet(number.at(i + 1)) : 0xF;
        buffer.append(char(quint8((hi << 4) | lo)));
    }
    return {};
}

// High octet first: U+20AC is sent as 20 AC. A character outside the 16-bit range is two code
// units here and so takes four octets.
void AppendUcs2(QByteArray& buffer, const QString& text) {
    for (QChar c : text) {
        buffer.append(char(c.unicode() >> 8));
        buffer.append(char(c.unicode() & 0xFF));
    }
}

} // namespace

// Each range continues the numbering of the one before: 43200 s gives 143 and 86400 s gives 24 +
// 143 = 167. Division rounds down to a whole step, so 3.5 days gives 169, the value for 3 days.
quint8 CSMSMessage::RelativeValidity(quint32 s) {
    quint32 v;
    if (s <= 43200)
        v = s / 300 - 1; // five-minute steps up to 12 hours
    else if (s <= 86400)
        v = (s - 43200) / 1800 + 143; // half hours up to a day
    else if (s <= 2592000)
        v = s / 86400 + 166; // days up to 30
    else
        v = s / 604800 + 192; // weeks
    return quint8(v & 0xFF);
}

EncodeResult CSMSMessage::AddEncodedSMSCNumber(QByteArray& buffer, const QString& number,
                                               quint8 type) {
    if (number.isEmpty()) {
        buffer.append('\0');
        return {};
    }
    // This length counts octets and includes the type octet, unlike the destination's: "12345"
    // fills 3 octets and is announced as 4. With 254 octets of digits the length is 255, the most
    // one octet holds.
    const qsizetype octets = (number.size() + 1) / 2;
    if (octets > 254)
        return Failed(EncodeFailure::ServiceCentreTooLong,
                      QStringLiteral("CSMSMessage::AddEncodedSMSCNumber, Cannot Semi-Octet encode "
                                     "%1 as it is longer than the maximum size of 255 octets\n")
                          .arg(number));
    buffer.append(char(octets + 1));
    buffer.append(char(type));
    return AppendSemiOctets(buffer, number);
}

EncodeResult CSMSMessage::AddEncodedPhoneNumber(QByteArray& buffer, const QString& number,
                                                quint8 type) {
    if (number.isEmpty()) {
        buffer.append('\0');
        return {};
    }
    if (number.size() > 255)
        return Failed(EncodeFailure::DestinationTooLong,
                      QStringLiteral("CSMSMessage::AddEncodedPhoneNumber, Cannot Semi-Octet encode "
                                     "%1 as it is longer than the maximum size of 255 octets\n")
                          .arg(number));
    // Counts digits, not octets, and leaves out the type: "12345" is announced as 5 although it
    // fills 3 octets. The receiver needs this to tell the filler F from a digit.
    buffer.append(char(number.size()));
    buffer.append(char(type));
    return AppendSemiOctets(buffer, number);
}

EncodeResult CSMSMessage::EncodePdu(QString& outHex, bool linked, int part, int reference,
                                    int parts, bool flash) const {
    outHex.clear();
    QByteArray pdu;
    pdu.reserve(180);
    if (EncodeResult r = AddEncodedSMSCNumber(pdu, m_strServiceCentre, m_nServiceCentreType); !r)
        return r;
    // 0x01 marks an SMS-SUBMIT, and 0x10 announces a validity octet in relative format. It must
    // match the condition that appends that octet below, or the receiver would misplace all that
    // follows.
    quint8 first = m_bValidityPresent ? 0x11 : 0x01;
    if (m_bStatusReport)
        first |= 0x20;
    // Announces that the user data starts with a header; without it the six header octets would be
    // read as text.
    if (linked)
        first |= 0x40;
    pdu.append(char(first));
    pdu.append('\0'); // TP-MR: the phone assigns it
    if (EncodeResult r = AddEncodedPhoneNumber(pdu, m_strDestination, m_nDestinationType); !r)
        return r;

    // The GSM septets of the text; a character neither GSM table holds sends it all as UCS2.
    QVarLengthArray<quint8, 320> septets;
    bool ucs2 = false;
    for (QChar c : m_strMessage) {
        quint8 s[2];
        const int n = GsmAlphabet::EncodeChar(c, s);
        if (n == 0) {
            ucs2 = true;
            break;
        }
        // A character of the extension table takes two septets, the escape first: the euro sign
        // adds 1B 65, so it counts twice towards the limit.
        septets.push_back(s[0]);
        if (n == 2)
            septets.push_back(s[1]);
    }
    quint8 dcs = ucs2 ? 0x08 : 0x00;
    if (flash)
        dcs |= 0x10;  // class 0
    pdu.append('\0'); // TP-PID
    pdu.append(char(dcs));
    if (m_bValidityPresent)
        pdu.append(char(RelativeValidity(m_nValiditySeconds)));

    QByteArray ud;
    ud.reserve(kMaxUserData + 8);
    if (linked) {
        // Concatenation, 8-bit reference (TS 23.040 9.2.3.24.1).
        const char header[6] = {
            0x05, 0x00, 0x03, char(reference & 0xFF), char(parts & 0xFF), char(part & 0xFF)};
        // The header goes in before the text, as Pack and AppendUcs2 are handed the same buffer to
        // continue.
        ud.append(header, 6);
    }
    int udl = 0;
    if (ucs2) {
        AppendUcs2(ud, m_strMessage);
        udl = int(ud.size());
    } else {
        // After the 6-octet header one fill bit brings the text to a septet boundary.
        const int fillBits = linked ? 1 : 0;
        Septets::Pack(septets.constData(), int(septets.size()), fillBits, ud);
        // For GSM text the length counts septets, for UCS2 octets. The header's 48 bits and the
        // fill bit make 49, or 7 septets. A linked part thus holds 153 septets: 49 + 1071 bits are
        // exactly 140 octets.
        udl = int(septets.size()) + (linked ? 7 : 0);
    }
    // The phone would refuse it; the splitter keeps parts within this.
    if (ud.size() > kMaxUserData)
        return Failed(EncodeFailure::TextTooLong,
                      QStringLiteral("The text does not fit one message: it needs %1 octets of "
                                     "user data, at most %2 fit")
                          .arg(ud.size())
                          .arg(kMaxUserData));
    pdu.append(char(udl));
    pdu.append(ud);
    outHex = QString(pdu.size() * 2, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(outHex.data());
    static const char kDigits[] = "0123456789ABCDEF";
    for (char b : pdu) {
        *out++ = char16_t(kDigits[quint8(b) >> 4]);
        *out++ = char16_t(kDigits[quint8(b) & 0x0F]);
    }
    return {};
}

// The first octet tells how many service-centre octets follow; it and they are left out of the
// count. "00110000" has 4 octets and an empty service centre, which gives 3.
int CSMSMessage::TpduLength(const QString& pduHex) {
    if (pduHex.size() < 2 || (pduHex.size() & 1))
        return -1;
    bool ok = false;
    const int scLength = pduHex.left(2).toInt(&ok, 16);
    const int octets = int(pduHex.size() / 2);
    if (!ok || 1 + scLength > octets)
        return -1;
    return octets - 1 - scLength;
}
