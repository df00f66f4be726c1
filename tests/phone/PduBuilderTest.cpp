// SPDX-License-Identifier: GPL-3.0-or-later
#include "PtyClient.h"

#include "phone/DemoSeed.h"
#include "phone/PduBuilder.h"
#include "phone/PduHex.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

using PduBuilder::Coding;

// Compares built PDUs with exact hex, from septet packing up to whole SMS-DELIVER and status
// report layouts, and checks that texts which do not fit give an empty result. The last test goes
// the other way: Inspect takes the stored demo PDUs apart into a Head, so the seed can be judged
// by what its messages contain. Inspect is a small parser of its own and does not lean on the
// builder under test.
TEST(PduBuilder, PacksSeptetsAsTs23038Does) {
    QByteArray septets;
    // Septets are held one per octet until PackSeptets joins them. Ten of them make 70 bits, hence
    // nine octets; the first is 0x68 with the low bit of 0x65 on top, giving E8.
    ASSERT_TRUE(PduBuilder::ToSeptets(QStringLiteral("hellohello"), &septets));
    EXPECT_EQ(PduBuilder::PackSeptets(septets).toHex().toUpper(), QByteArray("E8329BFD4697D9EC37"));
    // Behind an 8-bit concatenation header (6 octets) one fill bit comes first.
    EXPECT_EQ(PduBuilder::PackSeptets(QByteArray(1, 'A'), 1).toHex(), QByteArray("82"));
    // Extension characters go out escaped; characters outside the alphabet are refused.
    ASSERT_TRUE(PduBuilder::ToSeptets(QStringLiteral("\u20AC["), &septets));
    EXPECT_EQ(septets.toHex(), QByteArray("1b651b3c"));
    EXPECT_FALSE(PduBuilder::ToSeptets(QStringLiteral("\u0101"), &septets));
}

TEST(PduBuilder, DeliverMatchesTheWellKnownExample) {
    PduBuilder::Deliver d;
    d.smsc = QStringLiteral("+27381000015");
    d.sender = QStringLiteral("27838890001");
    // Set by hand here. The table cases leave it alone and expect it to follow from the address:
    // 91 for a leading plus, 81 for plain digits, D0 for letters.
    d.senderType = 0xC8;
    d.text = QStringLiteral("hellohello");
    // The last value is the UTC offset in quarter hours: 8 means two hours and goes out
    // digit-swapped as 80.
    d.timestamp = {QDate(1999, 3, 29), QTime(15, 16, 59), 8};
    EXPECT_EQ(
        PduBuilder::BuildDeliver(d),
        QByteArray("07917283010010F5040BC87238880900F10000993092516195800AE8329BFD4697D9EC37"));
}

struct DeliverCase {
    const char* name;
    const char* sender;
    const char16_t* text;
    Coding coding;
    // Reference, total, sequence, and whether the reference takes 16 bits. The 8-bit header fills
    // 6 octets, counted as 7 septets, so one letter gives length 08. The 16-bit one fills 7
    // octets, exactly 8 septets, so the length is 09 and the letter stays an unshifted 41.
    PduBuilder::Concat concat;
    const char* hex; // after the time stamp, or the whole PDU when the name says so
};

// Time stamp 2026-12-21 01:02:03 UTC+7 throughout: 62 21 12 10 20 30 82.
const DeliverCase kDeliverCases[] = {
    {"international",
     "+12345",
     u"A",
     Coding::Gsm7,
     {},
     "000405912143F500006221121020308201"
     "41"},
    {"national", "0812", u"A", Coding::Gsm7, {}, "0004048180210000622112102030820141"},
    {"alphanumeric",
     "AB",
     u"A",
     Coding::Gsm7,
     {},
     "000404D0412100006221121020308201"
     "41"},
    {"concat8",
     "0812",
     u"A",
     Coding::Gsm7,
     {0x2A, 2, 1, false},
     "004404818021000062211210203082"
     "08050003"
     "2A0201"
     "82"},
    {"concat16",
     "0812",
     u"A",
     Coding::Gsm7,
     {300, 2, 1, true},
     "004404818021000062211210203082"
     "0906080401"
     "2C0201"
     "41"},
    {"ucs2", "0812", u"\u00E9\u20AC", Coding::Ucs2, {}, "0004048180210008622112102030820400E920AC"},
    {"eight_bit",
     "0812",
     u"\u00FF\u0001",
     Coding::Eight,
     {},
     "00040481802100046221121020308202FF01"},
};

class DeliverTest : public ::testing::TestWithParam<DeliverCase> {};

TEST_P(DeliverTest, LaysOutEveryField) {
    const DeliverCase& c = GetParam();
    PduBuilder::Deliver d;
    d.sender = QString::fromLatin1(c.sender);
    d.text = QString::fromUtf16(c.text);
    d.coding = c.coding;
    d.concat = c.concat;
    d.timestamp = {QDate(2026, 12, 21), QTime(1, 2, 3), 28};
    // The whole PDU is compared. No service centre is set, so each expected string begins with a
    // 00 octet.
    EXPECT_EQ(PduBuilder::BuildDeliver(d), QByteArray(c.hex));
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique.
INSTANTIATE_TEST_SUITE_P(Cases, DeliverTest, ::testing::ValuesIn(kDeliverCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PduBuilder, RefusesTextsThatDoNotFit) {
    PduBuilder::Deliver d;
    d.sender = QStringLiteral("0812");
    d.text = QStringLiteral("\u4F60");
    // An empty result is the refusal. This character is neither in the 7-bit alphabet nor, in the
    // next check, small enough for one octet.
    EXPECT_TRUE(PduBuilder::BuildDeliver(d).isEmpty());
    d.coding = Coding::Eight;
    EXPECT_TRUE(PduBuilder::BuildDeliver(d).isEmpty());

    d.coding = Coding::Gsm7;
    d.text = QString(160, QLatin1Char('a'));
    EXPECT_FALSE(PduBuilder::BuildDeliver(d).isEmpty());
    // The 6-octet header uses up 7 of the 160 septets, which leaves 153.
    d.concat = {1, 2, 1, false};
    EXPECT_TRUE(PduBuilder::BuildDeliver(d).isEmpty()) << "the header leaves room for 153";
    d.text.truncate(153);
    EXPECT_FALSE(PduBuilder::BuildDeliver(d).isEmpty());
    d.coding = Coding::Ucs2;
    d.concat = {};
    // UCS2 takes two octets a character, so 140 octets hold 70 and this is one too many.
    d.text.truncate(71);
    EXPECT_TRUE(PduBuilder::BuildDeliver(d).isEmpty());
}

TEST(PduBuilder, StatusReportLayout) {
    PduBuilder::StatusReport r;
    r.reference = 17;
    r.recipient = QStringLiteral("12345");
    r.submitted = {QDate(2026, 12, 20), QTime(10, 30, 0), 28};
    // Minus four quarter hours is UTC-1. The digits 04 swap to 40, and the sign bit 0x08 makes it
    // 48, the last octet of the second time stamp.
    r.discharged = {QDate(2026, 12, 20), QTime(10, 30, 42), -4};
    EXPECT_EQ(PduBuilder::BuildStatusReport(r), QByteArray("0006"
                                                           "11"
                                                           "05812143F5"
                                                           "62210201030082"
                                                           "62210201032448"
                                                           "00"));
}

// What the first octets of a stored PDU say.
struct Head {
    int mti = -1;
    int senderType = -1;
    QByteArray sender;
    // Stays -1 unless the message is a DELIVER, because Inspect stops after the address for other
    // types.
    int dcs = -1;
    bool header = false;
    QByteArray concat; // reference, total, sequence of an 8-bit concatenation header
};

// Walks the octets with one running position, so each step depends on the lengths read before it.
// It expects a complete PDU; the caller first checks that the TPDU length is positive.
Head Inspect(const QByteArray& hex) {
    const QByteArray o = QByteArray::fromHex(hex);
    Head h;
    // The first octet counts the service-centre octets that follow it, so 00 moves on by one.
    int p = 1 + static_cast<unsigned char>(o[0]);
    const int fo = static_cast<unsigned char>(o[p++]);
    h.mti = fo & 3;
    h.header = fo & 0x40;
    if (h.mti != 0)
        ++p; // TP-MR
    const int digits = static_cast<unsigned char>(o[p++]);
    h.senderType = static_cast<unsigned char>(o[p++]);
    // The length counts digits, not octets. An odd count is rounded up: 5 digits take 3 octets.
    h.sender = o.mid(p, (digits + 1) / 2).toHex();
    p += (digits + 1) / 2;
    if (h.mti != 0)
        return h;
    h.dcs = static_cast<unsigned char>(o[p + 1]);
    p += 2 + 7 + 1; // PID, DCS, SCTS, UDL
    // User data starts here. The header length, element id and element length are skipped, and the
    // three octets after them are kept.
    if (h.header && o[p] == 5 && o[p + 1] == 0)
        h.concat = o.mid(p + 3, 3).toHex();
    return h;
}

TEST(DemoSeed, HoldsTheSamplesAFirstRunShows) {
    const PhoneState s = DemoSeed::State();
    QSet<int> senderTypes;
    QSet<QByteArray> senders;
    QStringList concatParts;
    int reports = 0, ucs2 = 0;
    // The fixed order of memories also fixes the order of concatParts, which is compared as a list
    // below.
    for (const QString& mem : {QStringLiteral("ME"), QStringLiteral("SM")}) {
        ASSERT_TRUE(s.memories.contains(mem));
        for (const StoredMessage& m : s.memories[mem].messages) {
            ASSERT_GT(PduHex::TpduLength(m.pdu), 0) << m.pdu.constData();
            const Head h = Inspect(m.pdu);
            if (h.mti == 0) {
                senderTypes.insert(h.senderType);
                senders.insert(h.sender);
                ucs2 += h.dcs == 0x08;
                if (!h.concat.isEmpty())
                    concatParts.append(mem + QLatin1Char(':') + QString::fromLatin1(h.concat));
            }
            reports += h.mti == 2;
        }
    }
    EXPECT_GE(senders.size(), 3);
    EXPECT_TRUE(senderTypes.contains(0x91));
    EXPECT_TRUE(senderTypes.contains(0xD0));
    // One message in two parts with reference 2a, its first part in ME and its second in SM.
    EXPECT_EQ(concatParts, (QStringList{"ME:2a0201", "SM:2a0202"}));
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(ucs2, 1);
    EXPECT_FALSE(s.phonebooks[QStringLiteral("ME")].entries.isEmpty());
    EXPECT_FALSE(s.phonebooks[QStringLiteral("SM")].entries.isEmpty());
}

} // namespace
