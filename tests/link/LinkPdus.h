// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Real PDUs as a phone lists them (service-centre part included), for the link tests.
namespace LinkPdus {
// SMS-DELIVER, 7-bit, from +6281234567890 "Hello from Ann", 20/12/26 10:00:01
constexpr const char* kAnn =
    "07916218010000F0040D91261832547698F00000622102010010000EC8329BFD0699E5"
    "EF3628E87603";
// from +6281398765432 "Meeting at nine"
constexpr const char* kBudi = "07916218010000F0040D91261893785634F20000622102015020000FCD72999E769F"
                              "41613AC89D769701";
// from 081211112222 "Pulsa"
constexpr const char* kNational =
    "07916218010000F0040C8180211111222200006221020170300005D03A7B1E06";
// Three linked parts, reference 42, from +6281398765432: "Part one, " "part two, " "part three."
constexpr const char* kPart1 = "07916218010000F0440D91261893785634F2000062210211000000110500032A03"
                               "01A061391DF476975920";
constexpr const char* kPart2 = "07916218010000F0440D91261893785634F2000062210211001000110500032A03"
                               "02E061391D44BFBF5920";
constexpr const char* kPart3 = "07916218010000F0440D91261893785634F2000062210211002000120500032A03"
                               "03E061391D4447CBCB6517";
// Part 1 of 2, reference 42 as well, from another sender: "Other sender same ref"
constexpr const char* kOtherRef = "07916218010000F0440D91261832547698F00000622102210000001C0500032A"
                                  "02019E7474590E9A97DDE4B21C340FB7CB2079D90C";
// SMS-SUBMIT found in the phone: to +6281234567890 "See you at noon"
constexpr const char* kSubmit = "0011000D91261832547698F00000A70FD37219947FD741613AC8FD7EBB01";
// SMS-STATUS-REPORT for +6281234567890, delivered
constexpr const char* kReport =
    "07916218010000F006070D91261832547698F0622102010300006221020103240000";
// Not a PDU at all
constexpr const char* kBroken = "07916218010000F0040D9126";
} // namespace LinkPdus
