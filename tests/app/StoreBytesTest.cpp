// SPDX-License-Identifier: GPL-3.0-or-later
// The store keeps its records packed; what it writes must be, byte for byte, what the plain
// reader and writer of the file layout make of the same file.
#include "RecordBuilder.h"
#include "TempProfile.h"
#include "app/CMarvosa_smsDoc.h"
#include "app/StoreArchive.h"
#include "services/RecordingUserInterface.h"

#include <QDir>
#include <QFile>
#include <climits>
#include <gtest/gtest.h>

namespace {

const QString kStore = QStringLiteral("MarvosaSms.dat");

// Records that take every path of the layout: each length form, characters outside Latin-1
// and beyond the BMP, two-character fields that are and are not two digits, extreme numbers.
std::list<CSMS> VariedRecords() {
    const QString texts[] = {QString(),
                             QStringLiteral("Halo"),
                             QString(300, QChar(0x20AC)),
                             QString(70000, QLatin1Char('x')),
                             QString::fromUtf8("Emoji \xF0\x9F\x98\x80 and \xE2\x82\xAC"),
                             QString(254, QLatin1Char('a')),
                             QString(255, QLatin1Char('b')),
                             QString(0xFFFD, QLatin1Char('c'))};
    const QString shortOnes[] = {QString(),
                                 QStringLiteral("07"),
                                 QStringLiteral("7"),
                                 QStringLiteral("1a"),
                                 QString::fromUtf8("\xD9\xA3\xD9\xA4"), // Arabic-Indic 3 and 4
                                 QStringLiteral("2026"),
                                 QStringLiteral("+6281234567890"),
                                 QStringLiteral("Ann;Budi"),
                                 QStringLiteral("inbox"),
                                 QStringLiteral("Trash")};
    const qint32 numbers[] = {0, 1, -1, INT_MAX, INT_MIN, 255, 65536};
    std::list<CSMS> records;
    for (int i = 0; i < 120; ++i) {
        CSMS r;
        QString* fields[] = {&r.m_strDay,        &r.m_strMonth,    &r.m_strYear,  &r.m_strHour,
                             &r.m_strMinute,     &r.m_strSecond,   &r.m_strFrom,  &r.m_strFolder,
                             &r.m_strFromNumber, &r.m_strToNumber, &r.m_strToName};
        for (int f = 0; f < int(std::size(fields)); ++f)
            *fields[f] = shortOnes[(i * 7 + f * 3) % std::size(shortOnes)];
        r.m_strText = texts[i % std::size(texts)];
        r.m_bRead = numbers[i % std::size(numbers)];
        r.m_nLinkRef = numbers[(i + 1) % std::size(numbers)];
        r.m_bLinked = numbers[(i + 2) % std::size(numbers)];
        r.m_nLinkSeq = numbers[(i + 3) % std::size(numbers)];
        r.m_bFlash = numbers[(i + 4) % std::size(numbers)];
        records.push_back(r);
    }
    return records;
}

class StoreBytes : public ::testing::Test {
protected:
    // The file loaded by the store and written whole again, twice: as a copy, and by a save
    // after a change that was taken back.
    void ExpectWrittenAsThePlainWriterWould(const QByteArray& file, const char* name) {
        SCOPED_TRACE(name);
        std::list<CSMS> plain;
        ASSERT_TRUE(StoreArchive::Read(file, plain));
        const QByteArray expected = StoreArchive::Encode(plain);
        ASSERT_TRUE(profile.Write(kStore, file));
        CMarvosa_smsDoc doc(profile.Paths(), ui);
        ASSERT_TRUE(doc.LoadStore());
        ASSERT_EQ(doc.Count(), int(plain.size()));
        QString why;
        ASSERT_TRUE(doc.WriteCopy(profile.File(QStringLiteral("copy.dat")), &why))
            << why.toStdString();
        EXPECT_EQ(profile.Read(QStringLiteral("copy.dat")), expected);
        EXPECT_EQ(StoreArchive::Encode(doc.Records()), expected);
        // The values handed out are the plain reader's records, keys included.
        auto p = plain.begin();
        for (const CSMS& r : doc.Records()) {
            ASSERT_EQ(StoreArchive::Encode({r}), StoreArchive::Encode({*p}));
            ASSERT_EQ(r.m_strKey, p->m_strKey);
            ++p;
        }
        if (plain.empty())
            return;
        const RecordId first = doc.Records().begin().Id();
        const bool read = doc.Records().front().m_bRead != 0;
        ASSERT_TRUE(doc.MarkRead(first, !read));
        ASSERT_TRUE(doc.MarkRead(first, read));
        ASSERT_TRUE(doc.SaveStore());
        EXPECT_EQ(profile.Read(kStore), expected);
    }

    TempProfile profile;
    RecordingUserInterface ui;
};

TEST_F(StoreBytes, EveryStoredFileOfTheTestDataIsWrittenAsThePlainWriterWould) {
    const QDir corpus(QStringLiteral(MRSMS_TEST_DATA "/../../fuzz/corpus/store"));
    int files = 0;
    for (const QString& name : corpus.entryList(QDir::Files)) {
        QFile f(corpus.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        std::list<CSMS> records;
        if (!StoreArchive::Read(bytes, records))
            continue; // a damaged one: the read tests cover it
        ExpectWrittenAsThePlainWriterWould(bytes, qPrintable(name));
        ++files;
    }
    EXPECT_GE(files, 5);
}

// A file this program wrote comes back byte for byte: more than 65,534 records (the long count),
// every length form and field.
TEST_F(StoreBytes, AFileThisProgramWroteIsWrittenAgainByteForByte) {
    std::list<CSMS> records = VariedRecords();
    for (int i = 0; i < 66000; ++i)
        records.push_back(RecordBuilder(QStringLiteral("Ann %1").arg(i % 50), QString()));
    const QByteArray file = StoreArchive::Encode(records);
    ExpectWrittenAsThePlainWriterWould(file, "varied");
    EXPECT_EQ(profile.Read(kStore), file);
}

} // namespace
