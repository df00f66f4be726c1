// SPDX-License-Identifier: GPL-3.0-or-later
#include "phone/SubmitPduCheck.h"

#include <gtest/gtest.h>

namespace {

// Runs SubmitPduCheck::Check over a table of PDUs, some whole and some with one thing wrong. Each
// row gives the hex, the length announced for it and the reason expected, and one parameterised
// test serves them all, so a new case needs only a new row.
struct SubmitCase {
    const char* name;
    const char* pdu;
    // Octets after the service-centre field: "one_part" has 19 octets, less the 00 in front, so
    // 18; "with_service_centre" leaves out 07 and the seven octets after it and is 18 again.
    int announced;
    const char* error; // empty: accepted; else a part of the reason
};

// TP-UDL counts septets here: 9 need 63 bits, so 8 octets where 7 stand, and 6 need 42 bits, so 6
// octets and one is left over.
const SubmitCase kCases[] = {
    {"one_part", "00310005912143F50000A70841E19058341E91", 18, ""},
    {"flash", "003100048180210010A70841E19058341E91", 17, ""},
    {"absolute_validity", "00190005912143F50000622112102030820841E19058341E91", 24, ""},
    {"no_validity", "00010005912143F500000841E19058341E91", 17, ""},
    {"ucs2",
     "0011000591"
     "2143F50008A70400E920AC",
     15, ""},
    {"with_service_centre",
     "07917283010010F5"
     "310005912143F50000A70841E19058341E91",
     18, ""},
    {"announced_short", "00310005912143F50000A70841E19058341E91", 17, "18 octets"},
    {"odd_hex", "00310005912143F50000A70841E19058341E9", 18, "hex"},
    {"not_hex", "0031000591214ZF50000A70841E19058341E91", 18, "hex"},
    {"deliver", "00040A91261832547600006221121020308202C834", 20, "TP-MTI"},
    {"address_cut", "00310014912143", 6, "TP-DA"},
    {"data_short_of_length", "00310005912143F50000A70941E19058341E91", 18, "TP-UDL 9 needs 8"},
    {"data_past_length", "00310005912143F50000A70641E19058341E91", 18, "TP-UDL 6 needs 6"},
    {"validity_cut", "00190005912143F50000622112", 12, "TP-VP"},
    {"service_centre_too_long", "0931000591", 4, "no TPDU"},
};

class SubmitPduCheckTest : public ::testing::TestWithParam<SubmitCase> {};

TEST_P(SubmitPduCheckTest, AcceptsWholeSubmitsOnly) {
    const SubmitCase& c = GetParam();
    QString error;
    const bool ok = SubmitPduCheck::Check(QByteArray(c.pdu), c.announced, &error);
    if (*c.error == 0) {
        EXPECT_TRUE(ok) << error.toStdString();
    } else {
        EXPECT_FALSE(ok);
        EXPECT_TRUE(error.contains(QLatin1String(c.error))) << error.toStdString();
    }
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SubmitPduCheckTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
