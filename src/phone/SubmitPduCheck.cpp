// SPDX-License-Identifier: GPL-3.0-or-later
#include "phone/SubmitPduCheck.h"

#include "phone/PduHex.h"

namespace {

// Reads octets in order; every read names the field it needs.
class OctetReader {
public:
    explicit OctetReader(QByteArray octets) : m_octets(std::move(octets)) {}

    // A failed check records the field and leaves the position alone. Check() stops at the first
    // failure, so Error() names the field that did not fit.
    bool Need(int n, const char* field) {
        if (m_pos + n <= m_octets.size())
            return true;
        m_error = QStringLiteral("%1 runs past the end of the PDU").arg(QLatin1String(field));
        return false;
    }
    // Returns 0 to 255, or -1 when no octet is left. The cast keeps octets from 0x80 up from
    // turning negative and looking like that failure.
    int Take(const char* field) {
        if (!Need(1, field))
            return -1;
        return static_cast<unsigned char>(m_octets[m_pos++]);
    }
    bool Skip(int n, const char* field) {
        if (!Need(n, field))
            return false;
        m_pos += n;
        return true;
    }
    int Remaining() const { return m_octets.size() - m_pos; }
    QString Error() const { return m_error; }

private:
    QByteArray m_octets;
    int m_pos = 0;
    QString m_error;
};

enum class Alphabet { Gsm7, Eight, Ucs2 };

Alphabet AlphabetOf(int dcs) {
    const int group = dcs & 0xF0;
    // In these groups bits 2 and 3 select the alphabet: 0x04 gives 8-bit and 0x08 gives UCS-2. The
    // reserved value 3 falls back to the 7-bit alphabet.
    if ((dcs & 0xC0) == 0x00 || (dcs & 0xC0) == 0x40) {
        const int bits = (dcs >> 2) & 0x03;
        return bits == 1 ? Alphabet::Eight : bits == 2 ? Alphabet::Ucs2 : Alphabet::Gsm7;
    }
    if (group == 0xE0)
        return Alphabet::Ucs2;
    // Here bit 2 alone decides: 0xF5 is 8-bit, 0xF1 is 7-bit.
    if (group == 0xF0)
        return (dcs & 0x04) ? Alphabet::Eight : Alphabet::Gsm7;
    return Alphabet::Gsm7;
}

bool Fail(QString* error, const QString& why) {
    *error = why;
    return false;
}

} // namespace

namespace SubmitPduCheck {

// Compares the announced length first, then walks the fields in transmission order, because the
// place of each one depends on those before it. It returns at the first problem, and *error is
// written only then.
bool Check(const QByteArray& hexPdu, int announcedLength, QString* error) {
    QString why;
    const int tpdu = PduHex::TpduLength(hexPdu, &why);
    if (tpdu < 0)
        return Fail(error, QStringLiteral("PDU ") + why);
    if (tpdu != announcedLength)
        return Fail(error,
                    QStringLiteral("PDU has %1 octets after the service centre, %2 announced")
                        .arg(tpdu)
                        .arg(announcedLength));
    const QByteArray octets = QByteArray::fromHex(hexPdu);
    // Skips the service centre length octet and the octets it counts: a leading 07 drops 8 octets,
    // and reading starts at the first TPDU octet.
    OctetReader r(octets.mid(1 + static_cast<unsigned char>(octets[0])));
    const int fo = r.Take("TP-MTI");
    if (fo < 0)
        return Fail(error, r.Error());
    if ((fo & 0x03) != 0x01)
        return Fail(error, QStringLiteral("TP-MTI %1 is not an SMS-SUBMIT").arg(fo & 0x03));
    // The message reference may have any value and is read only to move past it.
    const int digits = (r.Take("TP-MR") < 0) ? -1 : r.Take("TP-DA");
    if (digits < 0)
        return Fail(error, r.Error());
    if (digits > 20)
        return Fail(error, QStringLiteral("TP-DA has %1 digits").arg(digits));
    if (r.Take("TP-DA type") < 0 || !r.Skip((digits + 1) / 2, "TP-DA") || r.Take("TP-PID") < 0)
        return Fail(error, r.Error());
    const int dcs = r.Take("TP-DCS");
    const int vpf = (fo >> 3) & 0x03;
    // Format 0 has no validity period, 2 a relative one of 1 octet, and 1 and 3 take 7 octets. A
    // first octet of 0x11 gives format 2.
    if (dcs < 0 || !r.Skip(vpf == 0 ? 0 : vpf == 2 ? 1 : 7, "TP-VP"))
        return Fail(error, r.Error());
    const int udl = r.Take("TP-UDL");
    if (udl < 0)
        return Fail(error, r.Error());
    const bool septets = AlphabetOf(dcs) == Alphabet::Gsm7;
    // Both limits describe the same 140 octets, since the length counts septets for the 7-bit
    // alphabet and octets otherwise.
    if (udl > (septets ? 160 : 140))
        return Fail(error, QStringLiteral("TP-UDL %1 is too long").arg(udl));
    // Packed septets round up to whole octets: 10 septets are 70 bits and need 9 octets, 160 need
    // exactly 140.
    const int expected = septets ? (udl * 7 + 7) / 8 : udl;
    // The match must be exact, so surplus octets after the text are refused as well as missing
    // ones.
    if (r.Remaining() != expected)
        return Fail(error, QStringLiteral("TP-UD has %1 octets, TP-UDL %2 needs %3")
                               .arg(r.Remaining())
                               .arg(udl)
                               .arg(expected));
    return true;
}

} // namespace SubmitPduCheck
