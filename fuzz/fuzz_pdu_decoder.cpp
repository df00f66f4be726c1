// Feeds arbitrary input to the PDU decoder. Input starting with "#" is taken as raw octets
// (written out as hex), so that the fuzzer reaches deep into the PDU layout quickly; any other
// input is the hex text itself, as a phone might print it. A PDU that decodes cleanly must
// also survive the way back: its text, split and encoded, decodes to the same text.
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
    return 0;
}
