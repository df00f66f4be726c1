// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QtGlobal>

// Why a PDU could not be built; the caller shows error, the encoder shows nothing.
enum class EncodeFailure {
    None,
    ServiceCentreTooLong,
    DestinationTooLong,
    NoSemiOctet,
    TextTooLong
};

struct EncodeResult {
    EncodeFailure failure = EncodeFailure::None;
    QString error; // names what was wrong; empty when the PDU was built

    bool Ok() const { return failure == EncodeFailure::None; }
    explicit operator bool() const { return Ok(); }
};

// One outgoing message part and its SMS-SUBMIT PDU, as AT+CMGS takes it in PDU mode (hex text,
// service-centre part included). Texts the GSM tables hold go as 7-bit septets; any other text
// goes as UCS2.
class CSMSMessage {
public:
    QString m_strMessage;       // the text of this part
    QString m_strServiceCentre; // digits; empty: the phone's own setting
    quint8 m_nServiceCentreType = 0;
    QString m_strDestination;      // digits, without "+"
    quint8 m_nDestinationType = 0; // 0x81 national, 0x91 international
    bool m_bValidityPresent = false;
    quint32 m_nValiditySeconds = 86400; // relative validity period
    bool m_bStatusReport = false;
    QChar m_chReplacement = QLatin1Char('_'); // kept for callers; every character has a form

    // Builds the PDU from the members. part, reference and parts are used for a linked part
    // only, each as one octet. Fails, with an empty out text, when an address cannot be encoded
    // or the text does not fit one PDU.
    EncodeResult EncodePdu(QString& outHex, bool linked, int part, int reference, int parts,
                           bool flash) const;

    // Octets after the service-centre part: the length AT+CMGS asks for. -1 for a PDU that is
    // not even hex or whose service-centre length runs past its end.
    static int TpduLength(const QString& pduHex);

    // TP-VP octet of the relative validity format for a period in seconds.
    static quint8 RelativeValidity(quint32 seconds);

    // Append the service-centre part (length, type, digits) or the destination address
    // (digit count, type, digits). Fail for a number too long or holding a character that has
    // no semi-octet (digits, "*", "#", "a", "b" and "c" have one).
    static EncodeResult AddEncodedSMSCNumber(QByteArray& buffer, const QString& number,
                                             quint8 type);
    static EncodeResult AddEncodedPhoneNumber(QByteArray& buffer, const QString& number,
                                              quint8 type);
};
