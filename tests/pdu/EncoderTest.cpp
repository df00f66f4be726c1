// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdu/CSMSDecoder.h"
#include "pdu/CSMSMessage.h"
#include "pdu/MessageSplitter.h"

#include <gtest/gtest.h>

namespace {

// A message as the part sender sets it up.
CSMSMessage Message(const QString& text, const QString& to = QStringLiteral("12345"),
                    quint8 type = 0x91) {
    CSMSMessage m;
    m.m_strMessage = text;
    m.m_strDestination = to;
    m.m_nDestinationType = type;
    m.m_bValidityPresent = true;
    // One day becomes validity octet A7. With the report request below, the first octet is 31: 01
    // for a submit, 10 for a relative validity, 20 for the report. The expected PDUs depend on
    // both defaults.
    m.m_nValiditySeconds = 86400;
    m.m_bStatusReport = true;
    return m;
}

struct EncodeCase {
    const char* name;
    QString text;
    QString to;
    quint8 type;
    bool flash;
    bool linked;
    int part, reference, parts;
    const char* pdu;
};

class EncodePdu : public ::testing::TestWithParam<EncodeCase> {};

} // namespace

TEST_P(EncodePdu, GivesThePdu) {
    const EncodeCase& c = GetParam();
    QString hex;
    // EncodePdu takes flash last, unlike the struct. ASSERT ends the case on a refusal, so an
    // emptied string is never compared.
    ASSERT_TRUE(Message(c.text, c.to, c.type)
                    .EncodePdu(hex, c.linked, c.part, c.reference, c.parts, c.flash));
    EXPECT_EQ(hex, QLatin1String(c.pdu));
}

// The first PDU reads: 00 no service centre, 31 first octet, 00 reference, 05 91 2143F5 five
// digits swapped in pairs with F as filler, 00 protocol, 00 coding, A7 validity, 08 septets, then
// the text in seven octets. Flash adds 10 to the coding and UCS-2 adds 08. Linking adds 40 to the
// first octet; in UCS-2 the length counts octets, 6 of header + 12 of text = 0x12.
INSTANTIATE_TEST_SUITE_P(
    Cases, EncodePdu,
    ::testing::Values(
        EncodeCase{"single", QStringLiteral("ABCDEFGH"), QStringLiteral("12345"), 0x91, false,
                   false, 0, 0, 0, "00310005912143F50000A70841E19058341E91"},
        EncodeCase{"flash_national", QStringLiteral("ABCDEFGH"), QStringLiteral("0812"), 0x81, true,
                   false, 0, 0, 0, "003100048180210010A70841E19058341E91"},
        // Standard concatenation element, one fill bit, UDL = 7 + septets.
        EncodeCase{"linked", QStringLiteral("ABCDEFGH"), QStringLiteral("12345"), 0x91, false, true,
                   1, 42, 2, "00710005912143F50000A70F0500032A020182C221B1683C2201"},
        EncodeCase{"greek_as_septets", QStringLiteral("ΔΩ"), QStringLiteral("12345"), 0x91, false,
                   false, 0, 0, 0, "00310005912143F50000A702900A"},
        EncodeCase{"ucs2", QStringLiteral("Привет"), QStringLiteral("12345"), 0x91, false, false, 0,
                   0, 0, "00310005912143F50008A70C041F04400438043204350442"},
        EncodeCase{"ucs2_flash", QStringLiteral("Привет"), QStringLiteral("12345"), 0x91, true,
                   false, 0, 0, 0, "00310005912143F50018A70C041F04400438043204350442"},
        EncodeCase{"ucs2_linked", QStringLiteral("Привет"), QStringLiteral("12345"), 0x91, false,
                   true, 3, 7, 3, "00710005912143F50008A712050003070303041F04400438043204350442"},
        EncodeCase{"empty_text", QString(), QStringLiteral("12345"), 0x91, false, false, 0, 0, 0,
                   "00310005912143F50000A700"}),
    [](const auto& info) { return std::string(info.param.name); });

// The service centre's length 06 counts octets, the type plus five digit pairs, while the
// destination's 04 counts digits. Without validity and report the first octet drops to 01 and the
// validity octet is left out altogether. TpduLength excludes the service centre and its length
// octet: 18 - 7 = 11.
TEST(EncodePduFields, ServiceCentreValidityAndReport) {
    CSMSMessage m = Message(QStringLiteral("Hi"), QStringLiteral("0812"), 0x81);
    m.m_strServiceCentre = QStringLiteral("4412345678");
    m.m_nServiceCentreType = 0x91;
    m.m_bValidityPresent = false;
    m.m_bStatusReport = false;
    QString hex;
    ASSERT_TRUE(m.EncodePdu(hex, false, 0, 0, 0, false));
    EXPECT_EQ(hex, QStringLiteral("06914421436587010004818021000002C834"));
    EXPECT_EQ(CSMSMessage::TpduLength(hex), 11);
    EXPECT_EQ(CSMSMessage::TpduLength(QStringLiteral("00310005912143F50000A70841E19058341E91")),
              18);
    // The third string announces a service centre of 255 octets but holds only one more octet.
    for (const char* bad : {"", "0", "FF00", "0G1100"})
        EXPECT_EQ(CSMSMessage::TpduLength(QLatin1String(bad)), -1) << bad;
}

// Steps grow with the value: 5 minutes up to 12 hours (0x8F), half hours up to a day (0xA7), days
// up to 30 (0xC4), then weeks. 45000 s is one half hour past 0x8F, so 0x90. 60 days round down to
// 8 weeks: 192 + 8 = 0xC8.
TEST(EncodePduFields, RelativeValidity) {
    const struct {
        quint32 seconds;
        int octet;
    } cases[] = {{300, 0x00},     {3600, 0x0B},    {43200, 0x8F},  {45000, 0x90},
                 {86400, 0xA7},   {172800, 0xA8},  {604800, 0xAD}, {2592000, 0xC4},
                 {5184000, 0xC8}, {38102400, 0xFF}};
    for (const auto& c : cases)
        EXPECT_EQ(CSMSMessage::RelativeValidity(c.seconds), c.octet) << c.seconds;
}

// Each failure comes back as a value naming it; nothing is shown from here.
TEST(EncodePduFields, WhatCannotBeEncodedComesBackAsAnError) {
    // The destination's length octet counts digits, so 256 does not fit it. The 509 service centre
    // digits below make 255 octets, 256 with the type. 161 septets are 1127 bits, hence 141 octets
    // in the last error.
    const QString tooLong(256, QLatin1Char('1'));
    const struct {
        const char* name;
        QString destination, serviceCentre, text;
        EncodeFailure failure;
        QString error;
    } cases[] = {
        {"destination_too_long", tooLong, QString(), QStringLiteral("x"),
         EncodeFailure::DestinationTooLong,
         QStringLiteral("CSMSMessage::AddEncodedPhoneNumber, Cannot Semi-Octet encode ") + tooLong +
             QStringLiteral(" as it is longer than the maximum size of 255 octets\n")},
        {"service_centre_too_long", QStringLiteral("12345"), QString(509, QLatin1Char('2')),
         QStringLiteral("x"), EncodeFailure::ServiceCentreTooLong,
         QStringLiteral("CSMSMessage::AddEncodedSMSCNumber, Cannot Semi-Octet encode ") +
             QString(509, QLatin1Char('2')) +
             QStringLiteral(" as it is longer than the maximum size of 255 octets\n")},
        // A character without a semi-octet would corrupt the neighbouring digit.
        {"no_semi_octet", QStringLiteral("12-34"), QString(), QStringLiteral("x"),
         EncodeFailure::NoSemiOctet,
         QStringLiteral("Cannot Semi-Octet encode 12-34: character 3 is none of the digits, "
                        "\"*\", \"#\", \"a\", \"b\" and \"c\"")},
        {"service_centre_no_semi_octet", QStringLiteral("12345"), QStringLiteral("+4412"),
         QStringLiteral("x"), EncodeFailure::NoSemiOctet,
         QStringLiteral("Cannot Semi-Octet encode +4412: character 1 is none of the digits, "
                        "\"*\", \"#\", \"a\", \"b\" and \"c\"")},
        {"text_too_long", QStringLiteral("12345"), QString(), QString(161, QLatin1Char('a')),
         EncodeFailure::TextTooLong,
         QStringLiteral("The text does not fit one message: it needs 141 octets of user data, at "
                        "most 140 fit")},
    };
    for (const auto& c : cases) {
        CSMSMessage m = Message(c.text, c.destination, 0x81);
        m.m_strServiceCentre = c.serviceCentre;
        m.m_nServiceCentreType = 0x91;
        // Filled beforehand, so that finding it empty proves the failed call cleared it.
        QString hex = QStringLiteral("stale");
        const EncodeResult r = m.EncodePdu(hex, false, 0, 0, 0, false);
        EXPECT_FALSE(r.Ok()) << c.name;
        EXPECT_EQ(r.failure, c.failure) << c.name;
        EXPECT_EQ(r.error, c.error) << c.name;
        EXPECT_TRUE(hex.isEmpty()) << c.name;
    }
    QString hex;
    const EncodeResult ok = Message(QStringLiteral("x")).EncodePdu(hex, false, 0, 0, 0, false);
    EXPECT_TRUE(ok.Ok());
    EXPECT_TRUE(ok.error.isEmpty());
}

// "*", "#" and "a" to "c" have semi-octets of their own and read back as written.
TEST(EncodePduFields, ServiceCodesEncodeAndDecodeAlike) {
    const CSMSDecoder decoder(NoLookup, QDateTime(QDate(2026, 12, 22), QTime(9, 5, 7)));
    // "*" is A, "#" is B, and "a" to "c" are C to E. Swapped in pairs, *100# gives 1A 00 FB, the F
    // filling up the odd digit.
    const struct {
        const char* number;
        const char* address; // length, type, semi-octets
    } cases[] = {{"*100#", "05811A00FB"},
                 {"*123#", "05811A32FB"},
                 {"#31#0812", "08813BB18021"},
                 {"12abc", "058121DCFE"}};
    for (const auto& c : cases) {
        QString hex;
        ASSERT_TRUE(Message(QStringLiteral("x"), QLatin1String(c.number), 0x81)
                        .EncodePdu(hex, false, 0, 0, 0, false))
            << c.number;
        EXPECT_TRUE(hex.contains(QLatin1String(c.address))) << c.number << " " << qPrintable(hex);
        CSMS r;
        ASSERT_TRUE(decoder.DecodePdu(hex, r).ok) << c.number;
        EXPECT_EQ(r.m_strToNumber, QLatin1String(c.number));
        // With no lookup the name falls back to the number; type 0x81 adds no plus sign, whereas
        // the 0x91 numbers in the round trip get one.
        EXPECT_EQ(r.m_strToName, QLatin1String(c.number));
    }
}

// A full linked part: UDL 7 + 152 septets, six header octets and 134 octets of text.
TEST(EncodePduFields, FullLinkedPartFillsTheUserData) {
    QString hex;
    ASSERT_TRUE(Message(QString(152, QLatin1Char('a'))).EncodePdu(hex, true, 2, 5, 2, false));
    // The tail starts at the length octet, 9F = 159. Header, fill bit and text take 48 + 1 + 1064
    // = 1113 bits, which round up to 140 octets.
    const QString tail = hex.mid(QStringLiteral("00710005912143F50000A7").size());
    EXPECT_TRUE(tail.startsWith(QStringLiteral("9F050003050202"))) << qPrintable(tail.left(16));
    EXPECT_EQ(tail.size() / 2, 1 + 140);
}

// Linking costs 7 of 160 septets, or 6 of 140 octets, which leaves 153 septets or 67 UTF-16 units.
// The 81 braces are 162 septets, as each needs an escape. The encoder accepts 153 although the
// splitter cuts at 152.
TEST(EncodePduFields, TextsTooLongForOnePduGiveNoPdu) {
    QString hex;
    EXPECT_TRUE(Message(QString(160, QLatin1Char('a'))).EncodePdu(hex, false, 0, 0, 0, false));
    EXPECT_FALSE(Message(QString(161, QLatin1Char('a'))).EncodePdu(hex, false, 0, 0, 0, false));
    EXPECT_TRUE(hex.isEmpty());
    EXPECT_TRUE(Message(QString(153, QLatin1Char('a'))).EncodePdu(hex, true, 1, 1, 2, false));
    EXPECT_FALSE(Message(QString(154, QLatin1Char('a'))).EncodePdu(hex, true, 1, 1, 2, false));
    EXPECT_FALSE(Message(QString(81, QLatin1Char('{'))).EncodePdu(hex, false, 0, 0, 0, false));
    EXPECT_TRUE(Message(QString(70, QChar(0x416))).EncodePdu(hex, false, 0, 0, 0, false));
    EXPECT_FALSE(Message(QString(71, QChar(0x416))).EncodePdu(hex, false, 0, 0, 0, false));
    EXPECT_TRUE(Message(QString(67, QChar(0x416))).EncodePdu(hex, true, 1, 1, 2, false));
    EXPECT_FALSE(Message(QString(68, QChar(0x416))).EncodePdu(hex, true, 1, 1, 2, false));
}

// Every part the splitter makes encodes, and decodes back to its text and link.
TEST(EncodeRoundTrip, SplitPartsDecodeToTheirText) {
    // "@" is septet 0, the same bits as padding, so it is tried at the end, at the start and right
    // after a cut at 152. The first emoji would straddle units 67 and 68, so the cut has to come
    // before it.
    const QString texts[] = {
        QStringLiteral("Hello"),
        QStringLiteral("ends in @"),
        QStringLiteral("@starts, brackets {[~]} \\ | ^ € and ΔΦΓΛΩΠΨΣΘΞ"),
        QString(152, QLatin1Char('x')) + QStringLiteral("@@") + QString(200, QLatin1Char('y')),
        QString(170, QChar(0x20AC)),
        QStringLiteral("Привет, как дела? ") + QString(80, QChar(0x4E2D)),
        QString(66, QLatin1Char('a')) + QStringLiteral("😀😀") + QString(100, QLatin1Char('b')) +
            QStringLiteral("`"),
    };
    const CSMSDecoder decoder(NoLookup, QDateTime(QDate(2026, 12, 22), QTime(9, 5, 7)));
    for (const QString& text : texts) {
        const QStringList parts = SplitMessageText(text);
        const bool linked = parts.size() > 1;
        QString joined;
        for (int i = 0; i < parts.size(); ++i) {
            QString hex;
            // Part numbers start at 1, and reference 200 uses the top bit of its octet.
            ASSERT_TRUE(
                Message(parts[i]).EncodePdu(hex, linked, i + 1, 200, int(parts.size()), false))
                << qPrintable(parts[i]);
            CSMS r;
            const DecodeResult d = decoder.DecodePdu(hex, r);
            ASSERT_TRUE(d.ok) << qPrintable(d.error);
            EXPECT_EQ(d.type, PduType::Submit);
            EXPECT_EQ(r.m_strText, parts[i]);
            EXPECT_EQ(r.m_strToNumber, QStringLiteral("12345"));
            EXPECT_EQ(r.m_strToName, QStringLiteral("+12345"));
            EXPECT_EQ(r.m_bLinked, linked ? 1 : 0);
            EXPECT_EQ(r.m_nLinkSeq, linked ? i + 1 : 0);
            EXPECT_EQ(r.m_nLinkRef, linked ? 200 : 0);
            EXPECT_EQ(d.linkTotal, linked ? int(parts.size()) : 0);
            joined += r.m_strText;
        }
        EXPECT_EQ(joined, text);
    }
}
