// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdu/GsmAlphabet.h"
#include "app/Cp1252.h"
#include "pdu/Septets.h"

#include <gtest/gtest.h>
#include <vector>

using namespace GsmAlphabet;

namespace {

QString Receive(const std::vector<quint8>& septets, Tables tables = Tables()) {
    const QString text = DecodeSeptets(septets.data(), int(septets.size()), tables);
    // One septet at a time gives the same text.
    QString step;
    // Has to outlive the loop: an escape yields no text itself but changes how the next septet is
    // read.
    bool escape = false;
    for (quint8 s : septets)
        AppendGsmChar(step, s, escape, tables);
    EXPECT_EQ(step, text);
    return text;
}

// EncodeChar reports how many septets it wrote, 0 to 2. A character without a GSM form adds
// nothing here, so a test for one has to call EncodeChar itself.
std::vector<quint8> Encode(const QString& text) {
    std::vector<quint8> out;
    for (QChar c : text) {
        quint8 s[2];
        const int n = EncodeChar(c, s);
        out.insert(out.end(), s, s + n);
    }
    return out;
}

QByteArray Pack(const std::vector<quint8>& septets, int fill = 0) {
    QByteArray out;
    Septets::Pack(septets.data(), int(septets.size()), fill, out);
    return out;
}

} // namespace

// The send table is the inverse of the receive tables over Windows-1252: every byte it maps
// comes back as the same character, and the rows the send path relies on hold.
TEST(GsmTables, AnsiToGsmIsTheInverseOfTheReceiveTables) {
    int mapped = 0;
    for (int b = 0; b < 256; ++b) {
        const quint16 g = ANSI_TO_GSM[b];
        if (g == kNoGsm)
            continue;
        ++mapped;
        const char byte = char(b);
        const QString expected = Cp1252::ToUnicode(&byte, 1);
        // Values from 0x80 up carry the escape in the high byte and the extension septet in the
        // low one: 0x1B65 is received as 0x1B, 0x65 and gives the euro.
        const QString got = g < 0x80 ? Receive({quint8(g)}) : Receive({kEscape, quint8(g & 0x7F)});
        EXPECT_EQ(got, b == 0x0A ? QStringLiteral("\r\n") : expected) << "byte " << b;
    }
    // Without this, a table full of kNoGsm would pass the loop by skipping every byte.
    EXPECT_GT(mapped, 100);
    // "@" maps to septet 0, so an unmapped byte must be told by kNoGsm and not by zero.
    struct Row {
        int byte;
        quint16 gsm;
    } rows[] = {{0x24, 0x02},   {0x40, 0x00},   {0x5F, 0x11},   {0x60, kNoGsm}, {0x0C, 0x1B0A},
                {0x5B, 0x1B3C}, {0x7E, 0x1B3D}, {0x80, 0x1B65}, {0xA4, 0x24},   {0xBF, 0x60},
                {0xE7, kNoGsm}, {0xE0, 0x7F},   {0xC7, 0x09},   {0x8A, kNoGsm}};
    for (const Row& r : rows)
        EXPECT_EQ(ANSI_TO_GSM[r.byte], r.gsm) << "byte " << r.byte;
}

// An escape followed by a second escape gives a space and is then spent, so the 0x41 after it is a
// plain "A".
TEST(GsmTables, ReceivedSeptets) {
    struct Case {
        std::vector<quint8> septets;
        QString text;
    } cases[] = {
        {{0x1B, 0x3C}, QStringLiteral("[")},
        {{0x3C}, QStringLiteral("<")},
        {{0x1B, 0x65}, QStringLiteral("€")},
        {{0x1B, 0x0A, 0x41}, QStringLiteral("\fA")},
        {{0x10, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A},
         QStringLiteral("ΔΦΓΛΩΠΨΣΘΞ")},
        {{0x11, 0x00, 0x02, 0x24}, QStringLiteral("_@$¤")},
        {{0x0A}, QStringLiteral("\r\n")},
        {{0x1B, 0x41}, QStringLiteral("A")}, // no extension character: the main table's
        {{0x1B, 0x1B, 0x41}, QStringLiteral(" A")},
        {{0x41, 0x1B}, QStringLiteral("A")}, // a dangling escape leaves nothing behind
        {{0xC1}, QStringLiteral("A")},       // only seven bits count
    };
    for (const Case& c : cases)
        EXPECT_EQ(Receive(c.septets), c.text) << qPrintable(c.text);
}

// The locking table replaces the main table, the single shift table the one behind the escape.
// With locking 3 and single 0, escape 0x5B has no extension character and falls back to the
// locking table's "Ã", while escape 0x3C still gives "[".
TEST(GsmTables, NationalShiftTables) {
    struct Case {
        int locking, single;
        std::vector<quint8> septets;
        QString text;
    } cases[] = {
        {1, 1, {0x07, 0x0C, 0x1D, 0x40, 0x60, 0x04}, QStringLiteral("ığşİç€")},
        {1,
         1,
         {0x1B, 0x47, 0x1B, 0x49, 0x1B, 0x53, 0x1B, 0x73, 0x1B, 0x3C},
         QStringLiteral("ĞİŞş[")},
        {0, 1, {0x07, 0x1B, 0x69}, QStringLiteral("ìı")},
        {2, 2, {0x07, 0x1B, 0x41, 0x1B, 0x75, 0x1B, 0x09}, QStringLiteral("ìÁúç")},
        {3, 3, {0x15, 0x04, 0x60, 0x7D, 0x24}, QStringLiteral("∞ê~`º")},
        {3, 3, {0x1B, 0x5B, 0x1B, 0x7F, 0x1B, 0x12, 0x1B, 0x65}, QStringLiteral("ÃâΦ€")},
        {3, 0, {0x1B, 0x5B, 0x1B, 0x3C}, QStringLiteral("Ã[")},
        {9, 9, {0x07, 0x1B, 0x65}, QStringLiteral("ì€")}, // no table of its own: default
    };
    for (const Case& c : cases)
        EXPECT_EQ(Receive(c.septets, TablesFor(c.locking, c.single)), c.text) << qPrintable(c.text);
}

TEST(GsmTables, CharactersToSend) {
    EXPECT_EQ(Encode(QStringLiteral("a{b")), (std::vector<quint8>{0x61, 0x1B, 0x28, 0x62}));
    EXPECT_EQ(Encode(QStringLiteral("€")), (std::vector<quint8>{0x1B, 0x65}));
    EXPECT_EQ(Encode(QStringLiteral("ΔΞ@$")), (std::vector<quint8>{0x10, 0x1A, 0x00, 0x02}));
    EXPECT_EQ(Encode(QStringLiteral("\f\r\n")), (std::vector<quint8>{0x1B, 0x0A, 0x0D, 0x0A}));
    // Characters count here, not bytes: U+0080 is refused although byte 0x80 of Windows-1252 is
    // the euro. A bare 0x1B would change the meaning of the septet after it.
    for (const QString& none :
         {QStringLiteral("`"), QStringLiteral("ç"), QStringLiteral("Ж"), QStringLiteral("\t"),
          QString(QChar(0x80)), QString(QChar(0x1B)), QString(QChar(0))}) {
        quint8 s[2];
        EXPECT_EQ(EncodeChar(none.at(0), s), 0) << none.at(0).unicode();
    }
}

TEST(Septets, PackedLayout) {
    const QByteArray packed = Pack({0x61, 0x1B, 0x28, 0x62});
    ASSERT_EQ(packed.size(), 4);
    EXPECT_EQ(packed.left(3).toHex().toUpper(), "E10D4A");
    // Four septets fill 28 bits, so only the low half of the last octet belongs to the text.
    EXPECT_EQ(quint8(packed[3]) & 0x0F, 0x0C);
    EXPECT_EQ(Pack(std::vector<quint8>(5, 0x41)).size(), 5);
    EXPECT_EQ(Pack(std::vector<quint8>(160, 0x41)).size(), 140);
    EXPECT_EQ(Pack(std::vector<quint8>(152, 0x41)).size(), 133);
    EXPECT_EQ(Pack({}).size(), 0);
    // One fill bit after a six-octet header: the first septet starts at bit 1.
    EXPECT_EQ(Pack({0x41}, 1).toHex(), "82");
    EXPECT_EQ(Septets::CapacityOf(7), 8);
    EXPECT_EQ(Septets::CapacityOf(140), 160);
    EXPECT_EQ(Septets::CapacityOf(134), 153);
}

TEST(Septets, UnpackInvertsPackForEveryFillAndStopsAtTheEnd) {
    std::vector<quint8> septets;
    for (int i = 0; i < 37; ++i)
        septets.push_back(quint8((i * 37 + 5) & 0x7F));
    for (int fill = 0; fill < 7; ++fill) {
        const QByteArray packed = Pack(septets, fill);
        // The buffer must hold all the septets asked for, four more than were packed; 0xFF is no
        // septet value, so an unwritten place shows.
        std::vector<quint8> back(septets.size() + 4, 0xFF);
        const int got =
            Septets::Unpack(reinterpret_cast<const quint8*>(packed.constData()), int(packed.size()),
                            fill, int(septets.size()) + 4, back.data());
        // Padding can pass for a septet. With fill 6 the 37 septets take 265 bits, so 34 octets,
        // and these hold 266 bits after the fill, enough for 38. The caller has to cut the result
        // to the known count.
        ASSERT_GE(got, int(septets.size())) << "fill " << fill;
        back.resize(septets.size());
        EXPECT_EQ(back, septets) << "fill " << fill;
    }
    const quint8 two[2] = {0xC8, 0x34};
    quint8 out[8];
    EXPECT_EQ(Septets::Unpack(two, 2, 0, 8, out), 2);
    // Six fill bits leave 10 of the 16, enough for one whole septet.
    EXPECT_EQ(Septets::Unpack(two, 2, 6, 8, out), 1);
    EXPECT_EQ(Septets::Unpack(two, 0, 0, 8, out), 0);
}
