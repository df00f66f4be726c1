// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary input to the PDU decoder. Input starting with "#" is taken as raw octets
// (written out as hex), so that the fuzzer reaches deep into the PDU layout quickly; any other
// input is the hex text itself, as a phone might print it. A PDU that decodes cleanly must
// also survive the way back: its text, split and encoded, decodes to the same text, and its
// number, encoded, decodes to the same number.
#include "pdu/CSMSDecoder.h"
#include "pdu/CSMSMessage.h"
#include "pdu/MessageSplitter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "pdu invariant broken: %s\n", what);
        std::abort();
    }
}

const CSMSDecoder& Decoder() {
    static const CSMSDecoder decoder(NoLookup, QDateTime(QDate(2026, 12, 22), QTime(12, 0, 0)));
    return decoder;
}

void CheckRoundTrip(const QString& text) {
    if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')))
        return; // line breaks are stored as CR LF and do not come back alike
    const QStringList parts = SplitMessageText(text);
    CSMSMessage message;
    message.m_strDestination = QStringLiteral("4915112345678");
    message.m_nDestinationType = 0x91;
    message.m_bValidityPresent = true;
    for (int i = 0; i < parts.size(); ++i) {
        message.m_strMessage = parts[i];
        QString hex;
        const EncodeResult encoded =
            message.EncodePdu(hex, parts.size() > 1, i + 1, 1, int(parts.size()), false);
        Require(encoded.Ok() == encoded.error.isEmpty(), "an encoding fails exactly with an error");
        Require(encoded.Ok(), "a split part encodes");
        CSMS back;
        const DecodeResult d = Decoder().DecodePdu(hex, back);
        Require(d.ok, "an encoded part decodes");
        Require(back.m_strText == parts[i], "an encoded part decodes to its text");
    }
}
// A number read from a PDU, written into a PDU again, reads back the same; only a filler
// inside it has no semi-octet of its own to be written with, and only a number of more than
// 255 digits is too long.
void CheckAddressRoundTrip(const QString& number) {
    static const QString kSemiOctets = QStringLiteral("0123456789*#abcF");
    if (number.isEmpty())
        return;
    for (QChar c : number) {
        if (!kSemiOctets.contains(c))
            return; // an alphanumeric address
    }
    CSMSMessage message;
    message.m_strDestination = number;
    message.m_nDestinationType = 0x81;
    message.m_strMessage = QStringLiteral("x");
    QString hex;
    const EncodeResult encoded = message.EncodePdu(hex, false, 0, 0, 0, false);
    if (!encoded) {
        // A report's service centre may hold more digits than a destination can.
        Require(
            (encoded.failure == EncodeFailure::NoSemiOctet && number.contains(QLatin1Char('F'))) ||
                (encoded.failure == EncodeFailure::DestinationTooLong && number.size() > 255),
            "an address read from a PDU encodes unless it holds a filler or is too long");
        return;
    }
    CSMS back;
    Require(Decoder().DecodePdu(hex, back).ok, "an encoded address decodes");
    Require(back.m_strToNumber == number, "an address reads back as it was read");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QString pdu;
    if (size > 0 && data[0] == '#')
        pdu = QString::fromLatin1(
            QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)).toHex());
    else
        pdu = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    CSMS record;
    const DecodeResult d = Decoder().DecodePdu(pdu, record);
    Require(d.ok == d.error.isEmpty(), "ok exactly when there is no error");
    Require(d.note.isEmpty() || d.type == PduType::StatusReport, "only a report's tail is noted");
    if (!d.ok)
        return 0;
    Require(d.anythingRead, "a decoded PDU was read");
    Require(!record.m_strFolder.isEmpty(), "a decoded PDU has a folder");
    Require(d.linkTotal == 0 ||
                (record.m_bLinked && record.m_nLinkSeq >= 1 && record.m_nLinkSeq <= d.linkTotal),
            "a linked part lies within its message");
    if (d.type != PduType::StatusReport)
        CheckRoundTrip(record.m_strText);
    CheckAddressRoundTrip(d.type == PduType::Submit ? record.m_strToNumber
                                                    : record.m_strFromNumber);
    return 0;
}
