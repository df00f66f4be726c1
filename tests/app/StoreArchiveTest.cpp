// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/StoreArchive.h"

#include "RecordBuilder.h"
#include <QBuffer>
#include <QStringList>

#include <gtest/gtest.h>
#include <vector>

namespace {

// Pins the byte layout of the record store by comparing encoder output with bytes assembled by
// hand, and by decoding forms such as schema 1 and 8-bit strings that the tests expect the encoder
// to replace. Decode and ReadError are the two gates: each sends the same bytes through the read
// that builds a list and the check that only counts, and requires the same verdict from both. Body
// and the constants supply file parts without using the encoder. The last tests cut and corrupt
// encoded files and compare chunked device reading with the original bytes.
const QByteArray kFirstTag = Hex("FF FF 02 00 04 00 43 53 4D 53");
// The tag above reads as FF FF for a newly declared class, schema 2, a name length of 4 and the
// name CSMS. An empty wide string is the mark FF FE FF followed by length 0, so these twelve take
// 48 bytes.
const QByteArray kEmptyStrings = Hex("FF FE FF 00").repeated(12);

// The check that keeps no record, over the same bytes as a device.
bool Check(QByteArray bytes, quint32& count, QString& error) {
    // QBuffer needs a pointer to a non-const array, so bytes is taken by value: the copy outlives
    // the device and callers can pass const data.
    QBuffer device(&bytes);
    EXPECT_TRUE(device.open(QIODevice::ReadOnly));
    return StoreArchive::Check(device, bytes.size(), count, &error);
}

// Every file decoded here is also checked, which must agree with the reading.
std::list<CSMS> Decode(const QByteArray& bytes, QString* error = nullptr) {
    std::list<CSMS> records;
    QString e;
    // This is EXPECT and not ASSERT because ASSERT needs a void function. After a failure the
    // records are still returned, so callers test the size before they use front().
    EXPECT_TRUE(StoreArchive::Read(bytes, records, &e)) << e.toStdString();
    if (error)
        *error = e;
    quint32 count = 0;
    QString checkError;
    EXPECT_TRUE(Check(bytes, count, checkError)) << checkError.toStdString();
    EXPECT_EQ(count, records.size());
    return records;
}

QString ReadError(const QByteArray& bytes) {
    std::list<CSMS> records;
    // The list starts with one record so that a reader which clears or appends before it finds the
    // damage is caught by the size of 1 below.
    records.push_back(RecordBuilder(QStringLiteral("kept"), QStringLiteral("x")));
    QString error;
    EXPECT_FALSE(StoreArchive::Read(bytes, records, &error)) << bytes.toHex(' ').toStdString();
    EXPECT_EQ(records.size(), 1u) << "a failed read must leave the list as it was";
    EXPECT_FALSE(error.isEmpty());
    quint32 count = 0;
    QString checkError;
    EXPECT_FALSE(Check(bytes, count, checkError));
    EXPECT_EQ(checkError, error) << "the check names the same fault";
    return error;
}

// A body in the file's order: twelve strings, then read, link ref, linked, link seq (flash).
QByteArray Body(const QStringList& strings, std::vector<qint32> ints) {
    // Integers go out as four bytes, lowest first: 0x1234 becomes 34 12 00 00. The cast to quint32
    // keeps the shift free of sign extension. The caller picks the schema through the number of
    // integers: five with flash for schema 2, four without it for schema 1.
    QByteArray b;
    for (const QString& s : strings)
        b += WideBytes(s);
    for (qint32 v : ints)
        for (int i = 0; i < 4; ++i)
            b.append(char((quint32(v) >> (8 * i)) & 0xFF));
    return b;
}

// Twelve entries, in file order. The text is the eighth, after six date and time parts and the
// sender, and the folder is the ninth. Reordering them breaks each test that compares against
// Body.
const QStringList kFields = {"01",  "02",    "03",    "04",    "05", "06",
                             "Ann", "Hello", "Inbox", "+4912", "",   ""};

TEST(StoreArchive, EmptyStoreIsTwoZeroBytes) {
    EXPECT_EQ(StoreArchive::Encode({}), Hex("00 00"));
    EXPECT_TRUE(Decode(Hex("00 00")).empty());
}

TEST(StoreArchive, RecordWithEmptyFieldsIsClassTagStringsAndIntegers) {
    // The list holds one default record, so this also pins that the numeric members start at zero:
    // the 20 zero bytes are five integers of four bytes.
    const std::list<CSMS> one(1);
    EXPECT_EQ(StoreArchive::Encode(one),
              Hex("01 00") + kFirstTag + kEmptyStrings + QByteArray(20, '\0'));
}

TEST(StoreArchive, LaterRecordsUseTheKnownClassTagAndKeepBodyOrder) {
    CSMS a = RecordBuilder(QStringLiteral("Ann"), QStringLiteral("Hello"));
    a.m_strDay = "01", a.m_strMonth = "02", a.m_strYear = "03";
    a.m_strHour = "04", a.m_strMinute = "05", a.m_strSecond = "06";
    a.m_strFromNumber = "+4912";
    a.m_bRead = 1, a.m_nLinkRef = 0x1234, a.m_bLinked = 1, a.m_nLinkSeq = 2, a.m_bFlash = 1;
    const QByteArray body = Body(kFields, {1, 0x1234, 1, 2, 1});
    // The class takes index 1 when it is first declared, so the second record refers to it with
    // 0x8001, the high bit marking a class, stored as 01 80. Repeating the full declaration here
    // would change the file.
    EXPECT_EQ(StoreArchive::Encode({a, a}), Hex("02 00") + kFirstTag + body + Hex("01 80") + body);
}

TEST(StoreArchive, StringLengthForms) {
    struct Case {
        int length;
        const char* header;
    } const cases[] = {
        {0, "FF FE FF 00"},
        {254, "FF FE FF FE"},
        {255, "FF FE FF FF FF 00"},
        {300, "FF FE FF FF 2C 01"},
        {65533, "FF FE FF FF FD FF"},
        {65534, "FF FE FF FF FF FF FE FF 00 00"},
        {70000, "FF FE FF FF FF FF 70 11 01 00"},
    };
    // The text is the eighth string; the seven before it are empty.
    const int textOffset = 2 + kFirstTag.size() + 7 * 4;
    // Each length form reserves its top values as escapes. 254 still fits one byte. 255 would be
    // FF, so FF is followed by a 16-bit length. 65534 and above move on to FF FF and a 32-bit
    // length, as in 70000 = 0x11170, written 70 11 01 00. The text starts at offset 40: 2 for the
    // count, 10 for the tag and 28 for seven empty strings.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        CSMS r;
        // The length counts UTF-16 units, not bytes. U+20AC takes one unit, stored low byte first
        // as AC 20, which also shows at once where the header ended.
        r.m_strText = QString(c.length, QChar(0x20AC));
        const QByteArray bytes = StoreArchive::Encode({r});
        const QByteArray header = Hex(c.header);
        EXPECT_EQ(bytes.mid(textOffset, header.size()), header);
        // An empty text has no characters, so the bytes after its header already belong to the
        // next string.
        if (c.length > 0)
            EXPECT_EQ(bytes.mid(textOffset + header.size(), 2), Hex("AC 20"));
        const std::list<CSMS> back = Decode(bytes);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back.front().m_strText, r.m_strText);
    }
}

TEST(StoreArchive, CountOf65535AndMoreUsesTheLongForm) {
    // 65535 is the first count that needs the long form, because FF FF in the short field is the
    // escape for a 32-bit count. 65534, checked last, still fits as FE FF.
    const std::list<CSMS> many(65535);
    const QByteArray bytes = StoreArchive::Encode(many);
    EXPECT_EQ(bytes.left(6), Hex("FF FF FF FF 00 00"));
    EXPECT_EQ(Decode(bytes).size(), 65535u);
    EXPECT_EQ(StoreArchive::Encode(std::list<CSMS>(65534)).left(2), Hex("FE FF"));
}

TEST(StoreArchive, SchemaOneReadsWithoutFlashAndIsRewrittenAsSchemaTwo) {
    // Schema 1 bodies end after the link sequence. If the reader expected a fifth integer, it
    // would take the following 01 80 tag as part of the flash value and lose its place, which is
    // why two records are used.
    const QByteArray v1 = Hex("02 00 FF FF 01 00 04 00 43 53 4D 53") + Body(kFields, {1, 7, 1, 3}) +
                          Hex("01 80") + Body(kFields, {0, 7, 1, 4});
    const std::list<CSMS> records = Decode(v1);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records.front().m_nLinkSeq, 3);
    EXPECT_EQ(records.back().m_nLinkSeq, 4);
    for (const CSMS& r : records) {
        EXPECT_EQ(r.m_bFlash, 0);
        EXPECT_EQ(r.m_strText, QStringLiteral("Hello"));
    }
    // Rewriting changes the declared schema to 2 and appends a zero flash to both bodies. The
    // other fields must pass through unchanged.
    EXPECT_EQ(StoreArchive::Encode(records), Hex("02 00") + kFirstTag +
                                                 Body(kFields, {1, 7, 1, 3, 0}) + Hex("01 80") +
                                                 Body(kFields, {0, 7, 1, 4, 0}));
}

TEST(StoreArchive, EightBitStringsAreWidenedFromWindows1252) {
    // day in the short 8-bit form, text in the 16-bit 8-bit form, the rest wide and empty
    QByteArray bytes = Hex("01 00") + kFirstTag + Hex("02 33 31") + Hex("FF FE FF 00").repeated(6);
    // One round is 15 bytes, so 20 rounds make 300, past the 254 that a single length byte can
    // hold. Byte 0x80 becomes the euro sign, while 0x81 has no character assigned in Windows-1252
    // and must come out as U+0081 and not be dropped.
    const QByteArray text = QByteArray("Caf\xE9 \x80 5 \x93ok\x94 \x81").repeated(20);
    bytes += Hex("FF") + QByteArray(1, char(text.size() & 0xFF)) +
             QByteArray(1, char(text.size() >> 8)) + text;
    bytes += Hex("FF FE FF 00").repeated(4) + QByteArray(20, '\0');
    const std::list<CSMS> records = Decode(bytes);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records.front().m_strDay, QStringLiteral("31"));
    EXPECT_EQ(records.front().m_strText, QString::fromUtf8("Café € 5 “ok” \u0081").repeated(20));
}

TEST(StoreArchive, AcceptsTheLongClassTagForm) {
    const QByteArray body = Body(kFields, {0, 0, 0, 0, 1});
    // FF 7F announces a 32-bit tag. Its value 0x80000001 again has the high bit for a class and
    // the index 1, so it means the same as the short 01 80.
    const std::list<CSMS> records =
        Decode(Hex("02 00") + kFirstTag + body + Hex("FF 7F 01 00 00 80") + body);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records.back().m_bFlash, 1);
}

TEST(StoreArchive, EachClassTagKeepsTheSchemaOfItsOwnDeclaration) {
    // Indices: class 1 (schema 1), record 2, class 3 (schema 2), record 4, then records 5, 6.
    const QByteArray head =
        Hex("04 00 FF FF 01 00 04 00 43 53 4D 53") + Body(kFields, {0, 0, 0, 1}) + kFirstTag +
        Body(kFields, {0, 0, 0, 2, 1}) + Hex("01 80") + Body(kFields, {0, 0, 0, 3});
    const QByteArray last = Body(kFields, {0, 0, 0, 4, 1});
    // Tag 0x8003 selects the second declaration, so the last body has a flash integer, while
    // 0x8001 before it selects schema 1 and has none. Keeping one schema for the whole file would
    // misplace the bytes by four.
    const std::list<CSMS> records = Decode(head + Hex("03 80") + last);
    std::vector<std::pair<qint32, qint32>> seqAndFlash;
    for (const CSMS& r : records)
        seqAndFlash.push_back({r.m_nLinkSeq, r.m_bFlash});
    EXPECT_EQ(seqAndFlash,
              (std::vector<std::pair<qint32, qint32>>{{1, 0}, {2, 1}, {3, 0}, {4, 1}}));
    // Index 4 belongs to a record. Records and classes share one numbering, so a class tag has to
    // be checked for what its index names, not only for its range.
    EXPECT_TRUE(
        ReadError(head + Hex("04 80") + last).contains(QLatin1String("unknown class tag 0x8004")));
}

TEST(StoreArchive, OrderSurvivesAndKeysAreSetOnReading) {
    std::list<CSMS> records;
    for (const char* t : {"first message of the day", "second", "third"})
        records.push_back(RecordBuilder(QStringLiteral("Ann"), QString::fromLatin1(t)));
    const std::list<CSMS> back = Decode(StoreArchive::Encode(records));
    ASSERT_EQ(back.size(), 3u);
    auto it = back.begin();
    EXPECT_EQ(it->m_strText, QStringLiteral("first message of the day"));
    // The key is twelve date and time digits followed by the first 20 characters of the text, so "
    // day" is cut off.
    EXPECT_EQ(it->m_strKey, QStringLiteral("221226103015first message of the"));
    EXPECT_EQ((++it)->m_strText, QStringLiteral("second"));
    EXPECT_EQ((++it)->m_strText, QStringLiteral("third"));
    EXPECT_TRUE(records.front().m_strKey.isEmpty()) << "the key is never written";
}

TEST(StoreArchive, DamagedFilesFailWithWhatIsWrong) {
    const QByteArray body = Body(kFields, {0, 0, 0, 0, 0});
    struct Case {
        const char* name;
        QByteArray bytes;
        // Only a fragment of the message is matched. Where it includes a number, it proves the
        // length was decoded correctly before it was refused: 00 F0 is 0xF000, or 61440.
        const char* error;
    } const cases[] = {
        {"empty file", QByteArray(), "record count"},
        {"count beyond the file", Hex("FF FF FF FF FF 7F"), "record count (2147483647)"},
        {"count of one, no record", Hex("01 00"), "record count (1)"},
        {"unknown class name", Hex("01 00 FF FF 02 00 04 00 43 53 4D 58") + body,
         "unknown class name \"CSMX\""},
        {"schema 3", Hex("01 00 FF FF 03 00 04 00 43 53 4D 53") + body, "schema 3"},
        {"class name beyond the file", Hex("01 00 FF FF 02 00 FF 7F") + body, "class name"},
        {"class tag naming the first record", Hex("02 00") + kFirstTag + body + Hex("02 80") + body,
         "unknown class tag 0x8002"},
        {"class tag naming no class", Hex("02 00") + kFirstTag + body + Hex("09 80") + body,
         "unknown class tag"},
        {"object reference", Hex("02 00") + kFirstTag + body + Hex("02 00") + body,
         "earlier object"},
        {"null object", Hex("01 00 00 00") + body, "earlier object"},
        {"wide length beyond the file",
         Hex("01 00") + kFirstTag + Hex("FF FE FF FF FF FF FF FF FF 7F") + body,
         "length of the day (2147483647)"},
        {"8-bit length beyond the file", Hex("01 00") + kFirstTag + Hex("FF 00 F0") + body,
         "length of the day (61440)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(ReadError(c.bytes).contains(QLatin1String(c.error)))
            << ReadError(c.bytes).toStdString();
    }
}

TEST(StoreArchive, EveryTruncationFailsCleanly) {
    std::list<CSMS> records;
    // 300 characters need the escaped length, so some cuts fall inside a multi-byte length. The
    // second record adds cuts inside a short class tag.
    records.push_back(RecordBuilder(QStringLiteral("Ann"), QString(300, QChar('x'))));
    records.push_back(RecordBuilder(QStringLiteral("Bob"), QStringLiteral("hi")));
    const QByteArray bytes = StoreArchive::Encode(records);
    // The full size is left out because the whole file is valid. A cut may surface in two ways:
    // bytes run out, or a count or length claims more than remains.
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        SCOPED_TRACE(n);
        std::list<CSMS> out;
        QString error;
        ASSERT_FALSE(StoreArchive::Read(bytes.left(n), out, &error));
        EXPECT_TRUE(out.empty());
        EXPECT_TRUE(error.contains(QLatin1String("ends early")) ||
                    error.contains(QLatin1String("larger than the file")))
            << error.toStdString();
    }
}

// Every byte of a small file set to each of a few telling values: the reader must either give
// records or an error, never crash or read outside the bytes (run under the sanitizers).
TEST(StoreArchive, CorruptedBytesNeverCrash) {
    std::list<CSMS> records;
    records.push_back(RecordBuilder(QStringLiteral("Ann"), QString(260, QChar('x'))));
    records.push_back(RecordBuilder(QStringLiteral("Bob"), QStringLiteral("hi")));
    const QByteArray good = StoreArchive::Encode(records);
    for (qsizetype i = 0; i < good.size(); ++i) {
        // These values hit the limits of the layout: FF and FE take part in the escapes, 80 sets
        // the class bit in a tag's high byte, and 7F makes large positive lengths.
        for (char v : {'\x00', '\x01', '\x7F', '\x80', '\xFE', '\xFF'}) {
            QByteArray bad = good;
            bad[i] = v;
            std::list<CSMS> out;
            QString error;
            if (!StoreArchive::Read(bad, out, &error))
                ASSERT_FALSE(error.isEmpty()) << i;
            else
                ASSERT_LE(out.size(), 2u) << i;
        }
    }
}

// Loading reads the file in chunks: strings longer than a chunk and strings across chunk
// borders must come out as from memory, and a file shorter than it claims must fail.
TEST(StoreArchive, ChunkedDeviceReadingMatchesMemoryReading) {
    std::list<CSMS> records;
    for (int i = 0; i < 3000; ++i)
        records.push_back(
            RecordBuilder(QStringLiteral("Ann %1").arg(i % 7), QStringLiteral("t%1").arg(i)));
    auto it = records.begin();
    // The long texts go to rows 700, 1400 and 2100. At two bytes a character the first two take
    // 400000 and 280000 bytes, more than 256 KiB each. The three together exceed the 786432 bytes
    // asserted below.
    for (int length : {200000, 140000, 70001}) {
        std::advance(it, 700);
        it->m_strText = QString(length, QChar(0x3042 + length % 5));
    }
    QByteArray bytes = StoreArchive::Encode(records);
    ASSERT_GT(bytes.size(), 3 * 256 * 1024);

    QBuffer device(&bytes);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    std::list<CSMS> back;
    QString error;
    ASSERT_TRUE(StoreArchive::Read(device, bytes.size(), back, &error)) << error.toStdString();
    EXPECT_EQ(StoreArchive::Encode(back), bytes);

    // The cuts lie one byte before, on and after a 256 KiB border, in the middle, and one byte
    // short of the end.
    for (qint64 cut : {qint64(256 * 1024 - 1), qint64(256 * 1024), qint64(256 * 1024 + 1),
                       bytes.size() / 2, bytes.size() - 1}) {
        SCOPED_TRACE(cut);
        QByteArray part = bytes.left(cut);
        QBuffer shorter(&part);
        ASSERT_TRUE(shorter.open(QIODevice::ReadOnly));
        std::list<CSMS> out;
        // The full size is claimed although the device holds less, so checks against the claimed
        // size can pass and the shortage has to be noticed when the device runs dry.
        EXPECT_FALSE(StoreArchive::Read(shorter, bytes.size(), out, &error));
        EXPECT_TRUE(error.contains(QLatin1String("ends early"))) << error.toStdString();
        EXPECT_TRUE(out.empty());
    }
}

} // namespace
