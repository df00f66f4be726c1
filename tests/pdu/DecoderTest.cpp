// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdu/CSMSDecoder.h"

#include <gtest/gtest.h>

namespace {

// Feeds hex PDUs to CSMSDecoder and compares the filled CSMS record, the DecodeResult and the
// static helpers with expected values. Most cases are table rows that run through one
// parameterised test, which gives the decoder a new record, NoLookup as its name source and this
// fixed time as "now". Submit PDUs carry no time of their own, so their expected date is this
// constant and the results do not depend on the clock. Separate tests cover what the table cannot
// express: padding past a listed length, contact names, the helpers' edge values and the UTC times
// of status reports.
const QDateTime kNow(QDate(2026, 12, 22), QTime(9, 5, 7));

// Joins the six date fields without separators, so a field that lost its leading zero would
// shorten the string and fail the comparison. With kNow the result must be 261222090507: two
// digits of year first, then 09, 05 and 07 with their zeros.
QString Date(const CSMS& r) {
    return r.m_strYear + r.m_strMonth + r.m_strDay + r.m_strHour + r.m_strMinute + r.m_strSecond;
}

// Rows fill this aggregate by position and may stop after the date, since the remaining members
// have defaults. A row that sets flash or note must still write the three linking numbers before
// it, which is why some rows carry 0, 0, 0.
struct DecodeCase {
    const char* name;
    const char* pdu;
    PduType type;
    // An international address (type 91) is expected here with a "+" and in number without it:
    // 912143F5 gives "+12345" and "12345". An alphanumeric sender is the same text in both. For a
    // status report without a service centre both are empty.
    QString from;   // m_strFrom for Inbox, m_strToName for Sent
    QString number; // m_strFromNumber for Inbox, m_strToNumber for Sent
    QString text;
    // For received messages this is the service centre's time as written, with no zone conversion.
    // Swapping the digits of 99309251619580 gives 99-03-29 15:16:59 with zone 08, two hours east,
    // and the row expects 990329151659. A status report takes the first of its two times, and a
    // Submit takes kNow.
    const char* date;                // yyMMddhhmmss
    // The total decides in the test whether the record must be marked as linked. A concatenation
    // element that has to be ignored, such as sequence 3 of 2, leaves all three at 0, so the
    // message counts as a whole one.
    int ref = 0, seq = 0, total = 0; // all 0: not linked
    // Expected for message class 0 alone: coding octet 10 sets it and 11, which is class 1, does
    // not. It is independent of the alphabet, as the rows with 18 (UCS2) and F4 (8-bit) show.
    bool flash = false;
    // Compared in full, so a row that leaves it empty also demands that the decoder had nothing to
    // remark on.
    const char* note = ""; // what a readable PDU lacked
};

// An empty fixture that lets several groups of rows share one test body. The test name is built
// from the group and the row's name, so row names must be unique within a group and hold just
// letters, digits and underscores.
class DecodePdu : public ::testing::TestWithParam<DecodeCase> {};

// Start of the expected text for the reports to 4915112345678. The time in it is the discharge
// time, the second in the PDU (62701241520300), while the record's date comes from the first
// (62700241020300, the day before). It ends with a blank because the status text follows directly;
// a status without a text leaves exactly this string.
const char* kReportHead =
    "SMS STATUS REPORT. Recipient:4915112345678. DateTime:Jul/21/26 14:25:30. ";

} // namespace

// Every row must decode successfully, including those with a note: a note marks a readable PDU
// that lacked something, not a failure. The checks are EXPECT rather than ASSERT, so one run shows
// all the fields that differ in a row.
TEST_P(DecodePdu, FillsTheRecord) {
    const DecodeCase& c = GetParam();
    CSMS r;
    const DecodeResult d = CSMSDecoder(NoLookup, kNow).DecodePdu(QLatin1String(c.pdu), r);
    EXPECT_TRUE(d.ok) << qPrintable(d.error);
    EXPECT_EQ(d.type, c.type);
    // The folder follows the direction of the message. Submit goes to Sent and fills the
    // recipient's fields; Deliver and StatusReport share the other branch, go to Inbox and fill
    // the sender's fields.
    if (c.type == PduType::Submit) {
        EXPECT_EQ(r.m_strFolder, QStringLiteral("Sent"));
        EXPECT_EQ(r.m_strToName, c.from);
        EXPECT_EQ(r.m_strToNumber, c.number);
        // The fields of the other direction must stay empty, or a message would appear to have
        // both a sender and a recipient.
        EXPECT_TRUE(r.m_strFrom.isEmpty() && r.m_strFromNumber.isEmpty());
    } else {
        EXPECT_EQ(r.m_strFolder, QStringLiteral("Inbox"));
        EXPECT_EQ(r.m_strFrom, c.from);
        EXPECT_EQ(r.m_strFromNumber, c.number);
        EXPECT_TRUE(r.m_strToName.isEmpty() && r.m_strToNumber.isEmpty());
    }
    EXPECT_EQ(r.m_strText, c.text);
    EXPECT_EQ(Date(r), QLatin1String(c.date));
    // The flag, reference and sequence are stored in the record, but the number of parts is
    // returned in the result alone. A caller that joins parts has to take linkTotal from there.
    EXPECT_EQ(r.m_bLinked, c.total ? 1 : 0);
    EXPECT_EQ(r.m_nLinkRef, c.ref);
    EXPECT_EQ(r.m_nLinkSeq, c.seq);
    EXPECT_EQ(d.linkTotal, c.total);
    // New records start as unread whatever their type, so Submit rows expect 0 as well.
    EXPECT_EQ(r.m_bRead, 0);
    EXPECT_EQ(r.m_bFlash, c.flash ? 1 : 0);
    EXPECT_EQ(d.note, QLatin1String(c.note));
    EXPECT_TRUE(d.anythingRead);
}

// Published examples of real phones and networks.
INSTANTIATE_TEST_SUITE_P(
    RealPdus, DecodePdu,
    ::testing::Values(
        DecodeCase{"deliver_national_type",
                   "07917283010010F5040BC87238880900F10000993092516195800AE8329BFD4697D9EC37",
                   PduType::Deliver, "27838890001", "27838890001", "hellohello", "990329151659"},
        DecodeCase{"deliver_alphanumeric",
                   "0791448720003023240DD0E474D81C0EBB010000111011315214000BE474D81C0EBB5DE3771B",
                   PduType::Deliver, "diafaan", "diafaan", "diafaan.com", "110111132541"},
        DecodeCase{
            "deliver_ucs2_arabic", "07910201956905F0040B910201014160F3000820219130521580040628062A",
            PduType::Deliver, "+20101014063", "20101014063", QStringLiteral("بت"), "021219032551"},
        DecodeCase{"deliver_no_service_centre", "00040C9119898392752300008010610014412202C834",
                   PduType::Deliver, "+919838295732", "919838295732", "Hi", "080116004114"},
        DecodeCase{"submit_with_service_centre",
                   "0691566948959911E50A915669290456200"
                   "0AD0CC939E8FA7693CB72739D0D",
                   PduType::Submit, "+6596924065", "6596924065", "Is Wonderful", "261222090507"},
        DecodeCase{"submit_8bit_class2", "079194710167000011000781214365F700F6AA0568656C6C6F",
                   PduType::Submit, "1234567", "1234567", "68656C6C6F", "261222090507"},
        DecodeCase{"status_report", "0006000B910221815716F2709021510121807090215101718000",
                   PduType::StatusReport, "", "",
                   "SMS STATUS REPORT. Recipient:20121875612. DateTime:Sep/12/07 15:10:17. Short "
                   "message received by the recipient",
                   "070912151012"}),
    [](const auto& info) { return std::string(info.param.name); });

// Most rows vary one detail of a short message from 12345. Length counts matter because padding
// can look like text: 7 septets need 49 bits and 8 need 56, both seven octets, and the spare zero
// bits would read as "@", which is septet 0. Address lengths count semi-octets: 0D for PAYPALF is
// 13 of them, 52 bits, room for 7 septets, so the final F is a letter and not the filler that ends
// 2143F5.
INSTANTIATE_TEST_SUITE_P(
    Deliver, DecodePdu,
    ::testing::Values(
        DecodeCase{"mms_bit", "000405912143F500006221221103540005C8329BFD06", PduType::Deliver,
                   "+12345", "12345", "Hello", "261222113045"},
        // TP-UDL decides the length: a real "@" at the end stays, seven septets are seven.
        DecodeCase{"at_at_end", "000405912143F50000622122110354000850797A5C06D500",
                   PduType::Deliver, "+12345", "12345", "Price 5@", "261222113045"},
        DecodeCase{"seven_septets", "000405912143F50000622122110354000731D98C56B3DD00",
                   PduType::Deliver, "+12345", "12345", "1234567", "261222113045"},
        DecodeCase{"three_at", "000405912143F50000622122110354000641E110000000", PduType::Deliver,
                   "+12345", "12345", "ABC@@@", "261222113045"},
        DecodeCase{
            "greek_euro_formfeed", "000405912143F50000622122110354000F10C98452B15C3019CDA6BC510401",
            PduType::Deliver, "+12345", "12345", QStringLiteral("ΔΦΓΛΩΠΨΣΘΞ€\fA"), "261222113045"},
        DecodeCase{"marker_typed_by_sender",
                   "000405912143F5000062212211035400292398985C33977337B12D06B3E56465D8781CC3C9C2"
                   "B3700C97938565E1114D36928DD069",
                   PduType::Deliver, "+12345", "12345", "#0bd5fe97b610692e0cc182a3a1892a2a#42#2#hi",
                   "261222113045"},
        DecodeCase{"alphanumeric_ending_in_F",
                   "00040DD0D060161A641A0100006221221103540006E337B90C8A01", PduType::Deliver,
                   "PAYPALF", "PAYPALF", "code 1", "261222113045"},
        DecodeCase{"alphanumeric_type_D5", "00040AD5C2B07B1D030000622122110354000178",
                   PduType::Deliver, "Bank1", "Bank1", "x", "261222113045"},
        DecodeCase{"alphanumeric_type_D1", "000407D153F41B0E0000622122110354000178",
                   PduType::Deliver, "Shop", "Shop", "x", "261222113045"},
        DecodeCase{"lower_case_and_blanks", " 000405912143f500006221221103540005c8329bfd06\r\n",
                   PduType::Deliver, "+12345", "12345", "Hello", "261222113045"},
        DecodeCase{"reserved_mti_as_deliver", "000705912143F500006221221103540005C8329BFD06",
                   PduType::Deliver, "+12345", "12345", "Hello", "261222113045"},
        // Semi-octets 1010-1110 are "*", "#", "a", "b", "c" (TS 23.040 9.1.2.3).
        DecodeCase{"star_and_hash_sender", "000405811A32FB00006221221103540005C8329BFD06",
                   PduType::Deliver, "*123#", "*123#", "Hello", "261222113045"},
        DecodeCase{"abc_sender", "0004058121DCFE00006221221103540005C8329BFD06", PduType::Deliver,
                   "12abc", "12abc", "Hello", "261222113045"},
        // One spare octet after the user data is an encoder's rounding, not a fault.
        DecodeCase{"one_spare_octet", "000405912143F500006221221103540005C8329BFD0600",
                   PduType::Deliver, "+12345", "12345", "Hello", "261222113045"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every coding group of TS 23.038: 7-bit through the table, UCS2, 8-bit as hex digits.
INSTANTIATE_TEST_SUITE_P(
    DataCoding, DecodePdu,
    ::testing::Values(
        DecodeCase{"F0_flash_7bit", "000405912143F500F062212211035400040041A400", PduType::Deliver,
                   "+12345", "12345", QStringLiteral("@$_é"), "261222113045", 0, 0, 0, true},
        DecodeCase{"10_class0_is_flash", "000405912143F500106221221103540005C8329BFD06",
                   PduType::Deliver, "+12345", "12345", "Hello", "261222113045", 0, 0, 0, true},
        DecodeCase{"11_class1_is_not_flash", "000405912143F500116221221103540005C8329BFD06",
                   PduType::Deliver, "+12345", "12345", "Hello", "261222113045"},
        DecodeCase{"18_ucs2_flash", "000405912143F50018622122110354000403A9006B", PduType::Deliver,
                   "+12345", "12345", QStringLiteral("Ωk"), "261222113045", 0, 0, 0, true},
        DecodeCase{"C8_waiting_discard", "000405912143F500C86221221103540009D6777A5C6E87D36C",
                   PduType::Deliver, "+12345", "12345", "Voicemail", "261222113045"},
        DecodeCase{"D1_waiting_store", "000405912143F500D16221221103540009D6777A5C6E87D36C",
                   PduType::Deliver, "+12345", "12345", "Voicemail", "261222113045"},
        DecodeCase{"E0_waiting_ucs2", "000405912143F500E0622122110354000C041F04400438043204350442",
                   PduType::Deliver, "+12345", "12345", QStringLiteral("Привет"), "261222113045"},
        DecodeCase{"44_auto_delete_8bit", "000405912143F5004462212211035400030102AB",
                   PduType::Deliver, "+12345", "12345", "0102AB", "261222113045"},
        DecodeCase{"48_auto_delete_ucs2", "000405912143F50048622122110354000403A9006B",
                   PduType::Deliver, "+12345", "12345", QStringLiteral("Ωk"), "261222113045"},
        DecodeCase{"04_8bit", "000405912143F50004622122110354000300FF10", PduType::Deliver,
                   "+12345", "12345", "00FF10", "261222113045"},
        DecodeCase{"F4_8bit_class0", "000405912143F500F46221221103540002CAFE", PduType::Deliver,
                   "+12345", "12345", "CAFE", "261222113045", 0, 0, 0, true},
        DecodeCase{"ucs2_no_header", "000405912143F500086221221103540006053000610062",
                   PduType::Deliver, "+12345", "12345", QStringLiteral("\u0530ab"),
                   "261222113045"}),
    [](const auto& info) { return std::string(info.param.name); });

// First octet 44 has the header bit (40) set; without it, user data that begin with 05 are plain
// text. In 7-bit text the header counts in septets and the text starts on a septet boundary. In
// the first row TP-UDL is 0C, 12 septets, and 0500032A0302 is 6 octets, 48 bits, rounded up to 7
// septets by one fill bit, which leaves the 5 of "@home". In 8-bit and UCS2 data the header is
// subtracted in octets: 8 less 6 leaves DE AD.
INSTANTIATE_TEST_SUITE_P(
    Headers, DecodePdu,
    ::testing::Values(
        DecodeCase{"concat8_text_starting_with_at",
                   "004405912143F50000622122110354000C0500032A030200E877BB0C", PduType::Deliver,
                   "+12345", "12345", "@home", "261222113045", 42, 2, 3},
        DecodeCase{"concat16", "004405912143F500006221221103540010060804012C0302F0B09C0EA2DFDF",
                   PduType::Deliver, "+12345", "12345", "part two", "261222113045", 300, 2, 3},
        DecodeCase{"concat_with_ems_element",
                   "004405912143F5000062212211035400110A00030702010A0300040110BED964",
                   PduType::Deliver, "+12345", "12345", "Bold", "261222113045", 7, 1, 2},
        DecodeCase{"concat_8bit", "004405912143F500046221221103540008050003090201DEAD",
                   PduType::Deliver, "+12345", "12345", "DEAD", "261222113045", 9, 1, 2},
        DecodeCase{"concat_ucs2_surrogates",
                   "004405912143F50008622122110354000E05000311020205300078D83DDE00",
                   PduType::Deliver, "+12345", "12345", QStringLiteral("\u0530x😀"), "261222113045",
                   0x11, 2, 2},
        // Elements a receiver must ignore: sequence 0, sequence past total, total 0, and a
        // concatenation element of the wrong length.
        DecodeCase{"concat_sequence_0", "004405912143F50000622122110354000A050003010200C2E231",
                   PduType::Deliver, "+12345", "12345", "abc", "261222113045"},
        DecodeCase{"concat_sequence_past_total",
                   "004405912143F50000622122110354000A050003010203C2E231", PduType::Deliver,
                   "+12345", "12345", "abc", "261222113045"},
        DecodeCase{"concat_total_0", "004405912143F50000622122110354000A050003010000C2E231",
                   PduType::Deliver, "+12345", "12345", "abc", "261222113045"},
        DecodeCase{"concat_length_4", "004405912143F50000622122110354000B0600040102010961F118",
                   PduType::Deliver, "+12345", "12345", "abc", "261222113045"},
        DecodeCase{"turkish_single_and_locking",
                   "004405912143F50000622122110354000E062401012501018C4367730402", PduType::Deliver,
                   "+12345", "12345", QStringLiteral("ğışĞİ"), "261222113045"},
        DecodeCase{"spanish_single", "004405912143F50000622122110354000C03240102D80437D54D3A01",
                   PduType::Deliver, "+12345", "12345", QStringLiteral("ÁÚíÇ"), "261222113045"},
        DecodeCase{"portuguese_single_and_locking",
                   "004405912143F50000622122110354000F0624010325010315C266BBDF0401",
                   PduType::Deliver, "+12345", "12345", QStringLiteral("∞êÃãÀ"), "261222113045"}),
    [](const auto& info) { return std::string(info.param.name); });

// After the first octet come reference, recipient, service centre time, discharge time and status,
// then an optional tail announced by TP-PI. The tail never reaches the text: C834 is "Hi" and no
// row expects it. Damage there yields a note while the status is kept. In the last row the
// discharge month is 13, which has no name, so the text shows "/21/26", and the record's date is
// unaffected because it comes from the other time.
INSTANTIATE_TEST_SUITE_P(
    StatusReports, DecodePdu,
    ::testing::Values(
        DecodeCase{"received", "0006170D91945111325476F8627002410203006270124152030000",
                   PduType::StatusReport, "", "",
                   QString::fromLatin1(kReportHead) +
                       QStringLiteral("Short message received by the recipient"),
                   "260720142030"},
        DecodeCase{"temporary_still_trying",
                   "0006170D91945111325476F8627002410203006270124152030021", PduType::StatusReport,
                   "", "",
                   QString::fromLatin1(kReportHead) +
                       QStringLiteral("Temporary error, SC still trying to transfer SM:SME busy"),
                   "260720142030"},
        DecodeCase{"unlisted_status", "0006170D91945111325476F8627002410203006270124152030030",
                   PduType::StatusReport, "", "", QString::fromLatin1(kReportHead), "260720142030"},
        DecodeCase{"first_octet_02_permanent",
                   "0002170D91945111325476F8627002410203006270124152030046", PduType::StatusReport,
                   "", "",
                   QString::fromLatin1(kReportHead) +
                       QStringLiteral("Permanent error, SC is not making any more transfer "
                                      "attempts:SM Validity Period Expired"),
                   "260720142030"},
        DecodeCase{"first_octet_26_temporary_stopped",
                   "0026170D91945111325476F8627002410203006270124152030062", PduType::StatusReport,
                   "", "",
                   QString::fromLatin1(kReportHead) +
                       QStringLiteral("Temporary error, SC is not making any more transfer "
                                      "attempts:No response from SME"),
                   "260720142030"},
        DecodeCase{"with_user_data",
                   "0006170D91945111325476F862700241020300627012415203000007000002C834",
                   PduType::StatusReport, "", "",
                   QString::fromLatin1(kReportHead) +
                       QStringLiteral("Short message received by the recipient"),
                   "260720142030"},
        // A tail that TP-PI announces but that stops short: the delivery status stays.
        DecodeCase{
            "pi_announces_missing_udl", "0006170D91945111325476F862700241020300627012415203000004",
            PduType::StatusReport, "", "",
            QString::fromLatin1(kReportHead) +
                QStringLiteral("Short message received by the recipient"),
            "260720142030", 0, 0, 0, false, "TP-PI announces TP-UDL, which the report lacks"},
        DecodeCase{"pi_announces_missing_dcs",
                   "0006170D91945111325476F86270024102030062701241520300460300",
                   PduType::StatusReport, "", "",
                   QString::fromLatin1(kReportHead) +
                       QStringLiteral("Permanent error, SC is not making any more transfer "
                                      "attempts:SM Validity Period Expired"),
                   "260720142030", 0, 0, 0, false,
                   "TP-PI announces TP-DCS, which the report lacks"},
        DecodeCase{"pi_announces_user_data_cut_short",
                   "0006170D91945111325476F862700241020300627012415203000007000005C834",
                   PduType::StatusReport, "", "",
                   QString::fromLatin1(kReportHead) +
                       QStringLiteral("Short message received by the recipient"),
                   "260720142030", 0, 0, 0, false,
                   "its user data are damaged: TP-UD is shorter than TP-UDL: 2 octet(s) for 5 "
                   "septet(s)"},
        DecodeCase{"user_data_and_one_spare_octet",
                   "0006170D91945111325476F862700241020300627012415203000007000002C834FF",
                   PduType::StatusReport, "", "",
                   QString::fromLatin1(kReportHead) +
                       QStringLiteral("Short message received by the recipient"),
                   "260720142030"},
        DecodeCase{"month_13", "0006170D91945111325476F8627002410203006231124152030040",
                   PduType::StatusReport, "", "",
                   QStringLiteral("SMS STATUS REPORT. Recipient:4915112345678. DateTime:/21/26 "
                                  "14:25:30. Permanent error, SC is not making any more transfer "
                                  "attempts:Remote procedure error"),
                   "260720142030"}),
    [](const auto& info) { return std::string(info.param.name); });

// TP-VPF decides how long TP-VP is; the time of a message found in the phone is "now".
INSTANTIATE_TEST_SUITE_P(
    Submit, DecodePdu,
    ::testing::Values(
        DecodeCase{"validity_none", "0001000D91945111325476F800000AF6303B4D06B9DFEE32",
                   PduType::Submit, "+4915112345678", "4915112345678", "valid none",
                   "261222090507"},
        DecodeCase{"validity_relative", "0011000D91945111325476F80000A709F6303B4D06C9CB6C",
                   PduType::Submit, "+4915112345678", "4915112345678", "valid rel", "261222090507"},
        DecodeCase{"validity_absolute",
                   "0019000D91945111325476F800006221221103540009F6303B4D0685C573", PduType::Submit,
                   "+4915112345678", "4915112345678", "valid abs", "261222090507"},
        DecodeCase{"validity_enhanced",
                   "0009000D91945111325476F800004280000000000009F6303B4D0695DD68", PduType::Submit,
                   "+4915112345678", "4915112345678", "valid enh", "261222090507"},
        DecodeCase{"linked_part", "0051000D91945111325476F80000A70D050003070202D869F7BA4C06",
                   PduType::Submit, "+4915112345678", "4915112345678", "linked", "261222090507", 7,
                   2, 2},
        DecodeCase{"service_code_destination", "00010005811A00FB000002C834", PduType::Submit,
                   "*100#", "*100#", "Hi", "261222090507"},
        DecodeCase{"flash", "003100048180210010A70841E19058341E91", PduType::Submit, "0812", "0812",
                   "ABCDEFGH", "261222090507", 0, 0, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A listing's length field names the octets after the service-centre part; SIM records fill
// the rest of their place with FF (some phones with 00), which is no part of the message.
TEST(DecodePduListedLength, PaddingPastTheLengthFieldIsIgnored) {
    // With a service-centre part of 8 octets and 33 after it; without one, 21 in all.
    const QString ann = QStringLiteral(
        "07916218010000F0040D91261832547698F00000622102010010000EC8329BFD0699E5EF3628E87603");
    // These are 22 octets, but the first is the service centre's length, 00, which a listing does
    // not count. That makes the listed length 21.
    const QString hello = QStringLiteral("000405912143F500006221221103540005C8329BFD06");
    // Forty hex digits are 20 octets, the number the expected messages name.
    const QString ff20 = QString(40, QLatin1Char('F'));
    // The rows combine a PDU, possibly padded, with a listed length that may be right, too long,
    // too short or absent. The PDU's own lengths end the message at octet 33 for ann. A row
    // succeeds when either the listed length or the end of the string agrees with that; it fails
    // when neither does, as with 30 listed and 53 present.
    struct Case {
        const char* name;
        QString pdu;
        // Counted in octets after the service centre part; -1 stands for no length field. The 41
        // in one row is 33 plus the 8 octets of that part.
        int length;
        bool ok;
        // Checked for rows that decode; a failing row leaves it empty.
        const char* text;
        const char* said; // a piece of the note (ok) or of the error
    } cases[] = {
        {"PaddedByFF", ann + ff20, 33, true, "Hello from Ann",
         "20 octet(s) of padding past the listed length ignored"},
        {"PaddedBy00", hello + QString(20, QLatin1Char('0')), 21, true, "Hello",
         "10 octet(s) of padding"},
        {"NotPadded", ann, 33, true, "Hello from Ann", ""},
        {"BadDigitInThePadding", hello + QStringLiteral("FFFFZZ"), 21, true, "Hello",
         "3 octet(s) of padding"},
        // A phone that counts the service-centre part too.
        {"LengthLongerThanThePdu", ann, 41, true, "Hello from Ann", ""},
        // The PDU's own lengths account for every octet: the length field is what is wrong.
        {"LengthShorterThanTheData", ann, 30, true, "Hello from Ann",
         "the listing's length field names 30 octet(s), the PDU holds 33"},
        {"LengthShorterAndPadded", ann + ff20, 30, false, "",
         "(the listing's length field names 30 octet(s) after the service-centre part)"},
        // Without a length field the PDU's lengths alone decide.
        {"PaddedWithoutLengthField", ann + ff20, -1, false, "", "20 octet(s) after TP-UD"},
    };
    // One const decoder serves all rows, while the record is created anew in the loop, so text
    // from an earlier row cannot make a later one pass.
    const CSMSDecoder decoder(NoLookup, kNow);
    for (const Case& c : cases) {
        // The rows share the same assertions, so the trace is what tells in a failure message
        // which row was running.
        SCOPED_TRACE(c.name);
        CSMS r;
        const DecodeResult d = decoder.DecodePdu(c.pdu, r, c.length);
        EXPECT_EQ(d.ok, c.ok) << d.error.toStdString();
        // The remark about the length is in the note when the PDU was readable and in the error
        // when it was not, so the text to search depends on the expected outcome.
        const QString said = c.ok ? d.note : d.error;
        // An empty search string is contained in every string, so a row that expects no remark
        // needs its own check for emptiness.
        if (*c.said == 0)
            EXPECT_TRUE(said.isEmpty()) << said.toStdString();
        else
            EXPECT_TRUE(said.contains(QLatin1String(c.said))) << said.toStdString();
        if (c.ok) {
            EXPECT_EQ(r.m_strText, QLatin1String(c.text));
            // The sender lies well before the padding, so this shows that dropping the end did not
            // cost the earlier fields.
            EXPECT_FALSE(r.m_strFromNumber.isEmpty());
        }
    }
}

// Follows the name through Deliver, Submit and StatusReport with a lookup that knows two numbers.
// A contact replaces only the displayed name; the number field keeps the digits, so replies and
// matching still have them.
TEST(DecodePduNames, ContactNameElseNumberWithPlusForInternational) {
    QStringList asked;
    // Captures the list by reference to record what the decoder asks for, so the list has to
    // outlive the decoder that holds this function.
    auto lookup = [&](const QString& number) {
        asked << number;
        // Matches bare digits, so the contact is found only if the decoder asks without the "+".
        // The name contains a ";" to show that it passes into the record unchanged.
        if (number == QLatin1String("12345") || number == QLatin1String("4915112345678"))
            return QStringLiteral("Ann; Smith");
        // No contact: the normalised number, as the contact table gives it.
        QString digits;
        // An alphanumeric sender such as "A B" has no digits and gives an empty answer. The
        // sender's own text must then remain as the name.
        for (QChar c : number)
            if (c.isDigit() || c == QLatin1Char('+'))
                digits += c;
        return digits;
    };
    const CSMSDecoder decoder(lookup, kNow);
    CSMS r;
    decoder.DecodePdu(QStringLiteral("000405912143F500006221221103540005C8329BFD06"), r);
    EXPECT_EQ(r.m_strFrom, QStringLiteral("Ann; Smith"));
    EXPECT_EQ(r.m_strFromNumber, QStringLiteral("12345"));

    CSMS unknown;
    decoder.DecodePdu(QStringLiteral("00040C9119898392752300008010610014412202C834"), unknown);
    // For the bare number the lookup would answer without a "+", so the sign has to come from the
    // address type 91 in the PDU.
    EXPECT_EQ(unknown.m_strFrom, QStringLiteral("+919838295732"));

    CSMS alnum;
    // Address length 06 is 6 semi-octets, 24 bits, which hold three septets: C19D10 unpacks to 41,
    // 3B and 42, that is "A;B".
    decoder.DecodePdu(QStringLiteral("000406D0C19D1000006221221103540003C19D10"), alnum);
    EXPECT_EQ(alnum.m_strFrom, QStringLiteral("A;B"));
    // The lookup gets a blank in place of the ";", but the check above requires the record to keep
    // the sender as it was sent.
    EXPECT_TRUE(asked.contains(QStringLiteral("A B"))) << "a \";\" reaches the lookup";

    CSMS sent;
    decoder.DecodePdu(QStringLiteral("0011000D91945111325476F80000A709F6303B4D06C9CB6C"), sent);
    // The destination of a sent message takes the same path through the lookup, into the
    // recipient's name.
    EXPECT_EQ(sent.m_strToName, QStringLiteral("Ann; Smith"));

    CSMS report;
    // This report starts with a service centre part, 07914487200030 23, unlike the report rows in
    // the table, so there is an address to show as its sender.
    decoder.DecodePdu(
        QStringLiteral("079144872000302306170D91945111325476F8627002410203006270124152030000"),
        report);
    EXPECT_EQ(report.m_strFromNumber, QStringLiteral("447802000332"));
    // The service centre is shown without a "+" although its type is 91, unlike the sender of an
    // ordinary message.
    EXPECT_EQ(report.m_strFrom, QStringLiteral("447802000332"));
    // The contact name goes into the text for the recipient, where a report without a contact
    // shows the digits.
    EXPECT_TRUE(report.m_strText.startsWith(
        QStringLiteral("SMS STATUS REPORT. Recipient:Ann; Smith. DateTime:Jul/21/26")));
}

// Calls the static helpers directly for input that the PDU rows do not reach, such as empty
// strings, odd lengths and values outside a table.
TEST(DecoderHelpers, HexSwapAlphabetAndStatusTexts) {
    EXPECT_EQ(CSMSDecoder::HexToInt(QString()), 0);
    EXPECT_EQ(CSMSDecoder::HexToInt(QStringLiteral("1f")), 31);
    // Reading stops at the first character that is not a hex digit, so "A7G9" gives A7, 167, and
    // the 9 after the G is not used.
    EXPECT_EQ(CSMSDecoder::HexToInt(QStringLiteral("A7G9")), 0xA7);
    // Twelve digits do not fit an int. The result is held at seven F digits, 268435455, which
    // stays positive.
    EXPECT_EQ(CSMSDecoder::HexToInt(QStringLiteral("FFFFFFFFFFFF")), 0xFFFFFFF);
    // The filler F is swapped like any digit and stays in the result; removing it is left to the
    // caller.
    EXPECT_EQ(CSMSDecoder::SwapSemiOctets(QStringLiteral("2143F5")), QStringLiteral("12345F"));
    // A last digit without a partner is kept in its place: "21" becomes "12" and the 4 follows.
    EXPECT_EQ(CSMSDecoder::SwapSemiOctets(QStringLiteral("214")), QStringLiteral("124"));
    // In the general groups bits 3 and 2 choose the alphabet, so 00 and 10 agree and 48 reads like
    // 08. The upper groups have their own rules: D8 is 7-bit although bit 3 is set, E0 is UCS2,
    // and in group F bit 2 alone separates F0 (7-bit) from F5 (8-bit).
    const struct {
        const char* dcs;
        const char* name;
    } names[] = {
        {"00", "Default alphabet"},      {"10", "Default alphabet"}, {"04", "8bit"},
        {"08", "UCS2(16)bit"},           {"0C", "Reserved"},         {"48", "UCS2(16)bit"},
        {"80", "Reserved coding group"}, {"C0", "7bit default"},     {"D8", "7bit default"},
        {"E0", "UCS2(16)bit"},           {"F0", "7bit default"},     {"F5", "8bit"}};
    for (const auto& n : names)
        EXPECT_EQ(CSMSDecoder::GetAlphabetName(QLatin1String(n.dcs)), QLatin1String(n.name))
            << n.dcs;
    EXPECT_EQ(CSMSDecoder::GetStatusText(QStringLiteral("02")),
              QStringLiteral("Short message replaced by the SC"));
    // The text is a prefix for the group of the code, here permanent errors from 40 on, followed
    // by the particular cause. The code is passed as two hex digits, not as a decimal number.
    EXPECT_EQ(CSMSDecoder::GetStatusText(QStringLiteral("49")),
              QStringLiteral("Permanent error, SC is not making any more transfer attempts:SM "
                             "does not exist"));
    EXPECT_EQ(CSMSDecoder::GetStatusText(QStringLiteral("65")),
              QStringLiteral("Temporary error, SC is not making any more transfer attempts:Error "
                             "in SME"));
    // Codes without a text give an empty string rather than a guess from their group: 4A directly
    // follows the listed 49, and 66 follows 65. A report with such a code ends after its date and
    // time.
    for (const char* none : {"03", "26", "4A", "66", "80", "FF"})
        EXPECT_TRUE(CSMSDecoder::GetStatusText(QLatin1String(none)).isEmpty()) << none;
    EXPECT_EQ(CSMSDecoder::GetMonthName(1), QStringLiteral("Jan"));
    EXPECT_EQ(CSMSDecoder::GetMonthName(12), QStringLiteral("Dec"));
    // Months are numbered from 1. Numbers outside 1 to 12 can come from a damaged PDU, so they
    // give an empty name instead of reading past the table.
    EXPECT_TRUE(CSMSDecoder::GetMonthName(0).isEmpty());
    EXPECT_TRUE(CSMSDecoder::GetMonthName(13).isEmpty());
}

// The fields a report is matched by: its times in UTC whatever zone the service centre
// wrote them in.
TEST(StatusReportFields, ReferenceRecipientStatusAndTimesInUtc) {
    // The zone octet counts quarters of an hour with its digits swapped. In the first row 80 reads
    // as 08, two hours east, so 15:10:12 becomes 13:10:12 UTC. In the last, 4A has the sign bit,
    // and the remaining digits read 24, six hours west, so 14:20:30 becomes 20:20:30. The table
    // test expects 15:10:12 for the first PDU, so the record keeps local time and only these
    // report fields are converted.
    const struct {
        const char* pdu;
        int reference;
        const char* recipient;
        int status;
        QDateTime submitted, discharged;
    } rows[] = {
        {"0006000B910221815716F2709021510121807090215101718000", 0, "20121875612", 0x00,
         QDateTime(QDate(2007, 9, 12), QTime(13, 10, 12), Qt::UTC),
         QDateTime(QDate(2007, 9, 12), QTime(13, 10, 17), Qt::UTC)},
        {"0006170D91945111325476F8627002410203006270124152030046", 0x17, "4915112345678", 0x46,
         QDateTime(QDate(2026, 7, 20), QTime(14, 20, 30), Qt::UTC),
         QDateTime(QDate(2026, 7, 21), QTime(14, 25, 30), Qt::UTC)},
        // Six hours west of UTC (the sign in bit 3 of the zone octet).
        {"0006FF0D91945111325476F86270024102034A6270124152034A21", 0xFF, "4915112345678", 0x21,
         QDateTime(QDate(2026, 7, 20), QTime(20, 20, 30), Qt::UTC),
         QDateTime(QDate(2026, 7, 21), QTime(20, 25, 30), Qt::UTC)},
    };
    for (const auto& r : rows) {
        CSMS record;
        const DecodeResult d = CSMSDecoder(NoLookup, kNow).DecodePdu(QLatin1String(r.pdu), record);
        // Ends the test at the first PDU that fails to decode, since its report fields would have
        // nothing meaningful to compare.
        ASSERT_TRUE(d.ok) << r.pdu << ": " << qPrintable(d.error);
        EXPECT_EQ(d.report.reference, r.reference) << r.pdu;
        // The recipient is expected as bare digits even for an address of type 91, so a number to
        // be matched with it must drop its "+".
        EXPECT_EQ(d.report.recipient, QLatin1String(r.recipient)) << r.pdu;
        EXPECT_EQ(d.report.status, r.status) << r.pdu;
        // QDateTime compares moments, so an ignored zone would show here as a difference of hours.
        EXPECT_EQ(d.report.submitted, r.submitted) << r.pdu;
        EXPECT_EQ(d.report.discharged, r.discharged) << r.pdu;
    }
    CSMS deliver;
    const DecodeResult d =
        CSMSDecoder(NoLookup, kNow)
            .DecodePdu(QStringLiteral("00040C9119898392752300008010610014412202C834"), deliver);
    // A reference is one octet, 0 to 255, and 0 is a real one in the first row. A message that is
    // not a report therefore has -1, which no report can carry.
    EXPECT_EQ(d.report.reference, -1);
}
