// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdu/CSMSDecoder.h"

#include <QFile>
#include <QTextStream>
#include <gtest/gtest.h>

// Replays the known-bad PDUs: each fails cleanly with an error naming what was wrong.
TEST(MalformedPdu, EveryKnownBadInputFailsCleanly) {
    QFile file(QStringLiteral(MRSMS_TEST_DATA "/pdu/malformed.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&file);
    const CSMSDecoder decoder(NoLookup, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    int cases = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QLatin1Char('#')) || (line.trimmed().isEmpty() && !line.contains('\t')))
            continue;
        const QStringList f = line.split(QLatin1Char('\t'));
        ASSERT_EQ(f.size(), 2) << qPrintable(line);
        CSMS r;
        const DecodeResult d = decoder.DecodePdu(f[0], r);
        EXPECT_FALSE(d.ok) << qPrintable(f[0]);
        EXPECT_TRUE(d.error.contains(f[1])) << qPrintable(f[0]) << ": " << qPrintable(d.error);
        ++cases;
    }
    EXPECT_GT(cases, 20);
}

// What could be read before the fault stays in the record, so the retrieval can keep it.
TEST(MalformedPdu, KeepsWhatCouldBeRead) {
    const CSMSDecoder decoder(NoLookup, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    CSMS r;
    DecodeResult d =
        decoder.DecodePdu(QStringLiteral("000405912143F50000622122110354000AC8329BFD06"), r);
    EXPECT_FALSE(d.ok);
    EXPECT_EQ(d.type, PduType::Deliver);
    EXPECT_EQ(r.m_strFolder, QStringLiteral("Inbox"));
    EXPECT_EQ(r.m_strFromNumber, QStringLiteral("12345"));
    EXPECT_EQ(r.m_strDay, QStringLiteral("22"));
    EXPECT_EQ(r.m_strText, QStringLiteral("Hello"));

    CSMS s;
    d = decoder.DecodePdu(QStringLiteral("0019000D91945111325476F800006221"), s);
    EXPECT_EQ(d.type, PduType::Submit);
    EXPECT_EQ(s.m_strFolder, QStringLiteral("Sent"));
    EXPECT_EQ(s.m_strToNumber, QStringLiteral("4915112345678"));
    EXPECT_EQ(s.m_strYear, QStringLiteral("26"));

    // A bad digit cuts the PDU there; the error names the digit, not the field it cut.
    CSMS h;
    d = decoder.DecodePdu(QStringLiteral("000405912143F500006221221103540005C8329BFD0X"), h);
    EXPECT_EQ(d.error, QStringLiteral("PDU is not hexadecimal: \"X\" at position 43"));
    EXPECT_EQ(h.m_strFromNumber, QStringLiteral("12345"));
}

// Every cut of a valid PDU is caught: TP-UDL accounts for each octet.
TEST(MalformedPdu, EveryShortenedPduIsMalformed) {
    const QString pdu =
        QStringLiteral("0791448720003023440AD0C2B07B1D0300086221221103540015060804012C0302"
                       "0041004200430044004500460047");
    const CSMSDecoder decoder(NoLookup, QDateTime::currentDateTime());
    CSMS full;
    const DecodeResult whole = decoder.DecodePdu(pdu, full);
    ASSERT_TRUE(whole.ok) << qPrintable(whole.error);
    EXPECT_EQ(full.m_strText, QStringLiteral("ABCDEFG"));
    for (qsizetype n = 0; n < pdu.size(); ++n) {
        CSMS r;
        EXPECT_FALSE(decoder.DecodePdu(pdu.left(n), r).ok) << n;
    }
}

// A character that is no hex digit is found wherever it stands, in either case of the digits.
TEST(MalformedPdu, NamesTheFirstCharacterThatIsNoHexDigit) {
    const QString pdu =
        QStringLiteral("0791448720003023440ad0c2b07b1d0300086221221103540015060804012c03"
                       "020041004200430044004500460047");
    const CSMSDecoder decoder(NoLookup, QDateTime::currentDateTime());
    CSMS ok;
    ASSERT_TRUE(decoder.DecodePdu(pdu, ok).ok);
    for (const QChar bad : {QChar(u'G'), QChar(u'g'), QChar(u'/'), QChar(u':'), QChar(u'@'),
                            QChar(u'`'), QChar(0x130), QChar(0x0131), QChar(0xFF10)}) {
        for (qsizetype at = 0; at < pdu.size(); ++at) {
            QString broken = pdu;
            broken[at] = bad;
            CSMS r;
            const DecodeResult d = decoder.DecodePdu(broken, r);
            ASSERT_EQ(
                d.error,
                QStringLiteral("PDU is not hexadecimal: \"%1\" at position %2").arg(bad).arg(at))
                << bad.unicode() << " at " << at;
        }
    }
}

// A record is worth showing once its address was read; before that nothing of it was.
TEST(MalformedPdu, SaysWhetherAnythingWasRead) {
    const CSMSDecoder decoder(NoLookup, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    const struct {
        const char* pdu;
        bool read;
    } cases[] = {
        {"", false},
        {"00", false},
        {"0004059121ZZ", false},
        {"0011", false},
        {"0006170D919451", false},
        {"000405912143F5", true},
        {"0011000D91945111325476F8", true},
        {"0006170D91945111325476F8", true},
    };
    for (const auto& c : cases) {
        CSMS r;
        const DecodeResult d = decoder.DecodePdu(QLatin1String(c.pdu), r);
        EXPECT_FALSE(d.ok) << c.pdu;
        EXPECT_EQ(d.anythingRead, c.read) << c.pdu;
    }
}
