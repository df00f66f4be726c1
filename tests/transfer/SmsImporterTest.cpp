// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/SmsImporter.h"
#include "transfer/SmsExporter.h"

#include "app/LineReader.h"

#include "app/CMarvosa_smsDoc.h"
#include "services/Notifier.h"
#include "services/RecordingUserInterface.h"

#include "TempProfile.h"
#include "TransferFixtures.h"

#include <gtest/gtest.h>
#include <vector>

using namespace TransferFixtures;

namespace {

class SmsImportTest : public ::testing::Test {
protected:
    SmsImportTest() : store(profile.Paths(), ui) {}

    // Can be called repeatedly on the same store: progress grows from call to call, while result
    // is replaced by the latest one.
    bool Import(const QString& path, ImportFormat format, NameLookup lookup = NoLookup) {
        SmsImporter importer(store, ui, std::move(lookup), &notifier);
        importer.SetProgress([this](const QString& text) { progress.append(text); });
        const bool ok = importer.Import(path, format);
        // Copied out because the importer is gone when this method returns.
        result = importer.LastResult();
        return ok;
    }
    // A copy in a vector allows access by index; it does not follow later changes to the store.
    std::vector<CSMS> Records() const { return {store.Records().begin(), store.Records().end()}; }
    // What the store file holds now.
    std::vector<CSMS> Saved() {
        // A separate interface keeps messages from this reload out of the boxes that the test
        // checks.
        RecordingUserInterface quiet;
        CMarvosa_smsDoc again(profile.Paths(), quiet);
        EXPECT_TRUE(again.LoadStore());
        return {again.Records().begin(), again.Records().end()};
    }
    // Puts two records in the store, saves them and keeps the file's bytes for a later comparison.
    // The ASSERT leaves just this helper when it fails, not the test that called it.
    void Seed() {
        store.AddRecord(Record(QStringLiteral("Inbox"), QStringLiteral("01/01/05 08:00:00"),
                               QStringLiteral("+1"), QStringLiteral("One"),
                               QStringLiteral("first")));
        store.AddRecord(Record(QStringLiteral("Sent"), QStringLiteral("02/01/05 08:00:00"),
                               QStringLiteral("+2"), QStringLiteral("Two"),
                               QStringLiteral("second")));
        ASSERT_TRUE(store.SaveStore());
        storeBytes = ReadBytes(profile.Paths().StorePath());
    }

    // Members are built in the order of declaration. The store is given the profile's paths and ui
    // in its constructor, so both must stay above it.
    TempProfile profile;
    RecordingUserInterface ui;
    RecordingNotifier notifier;
    CMarvosa_smsDoc store;
    SmsImporter::Result result;
    QStringList progress;
    QByteArray storeBytes;
};

TEST_F(SmsImportTest, OwnExportIsReadSavedOnceAndASecondImportAddsNothing) {
    ASSERT_TRUE(Import(DataFile("own_export.txt"), ImportFormat::Own));
    const std::vector<CSMS> r = Records();
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0].m_strFrom, QStringLiteral("Budi Santoso"));
    EXPECT_EQ(r[0].m_strFromNumber, QStringLiteral("+6281234567"));
    EXPECT_EQ(r[0].m_strText, QStringLiteral("Halo, nanti sore jadi ketemu?"));
    EXPECT_EQ(r[0].m_strKey, QStringLiteral("070305091500Halo, nanti sore jad"));
    EXPECT_EQ(r[1].m_strText, QStringLiteral("Pulsa Anda  tinggal Rp 5.000"));
    EXPECT_EQ(r[2].m_strToNumber, QStringLiteral("+6281234567;+6287770001"));
    EXPECT_EQ(r[2].m_strToName, QStringLiteral("Budi Santoso;Sari"));
    EXPECT_TRUE(r[2].m_strFromNumber.isEmpty() && r[2].m_strFrom.isEmpty());
    EXPECT_EQ(r[3].m_strText, QString::fromUtf8("Oke, sampai jumpa \xF0\x9F\x98\x80"));
    EXPECT_EQ(r[4].m_strFolder, QStringLiteral("Drafts"));
    for (const CSMS& m : r)
        EXPECT_EQ(m.m_bRead, 1);

    const QString finished = QStringLiteral("importing SMS finished. 5 messages has been "
                                            "imported. (5 added, 0 already stored, 0 unreadable)");
    ASSERT_EQ(ui.boxes.size(), 1);
    EXPECT_EQ(ui.boxes[0].text, finished);
    EXPECT_EQ(ui.boxes[0].caption, QStringLiteral("Info"));
    EXPECT_EQ(ui.statuses, QStringList{finished});
    EXPECT_EQ(progress.first(), QStringLiteral("importing SMS line 1/5"));
    EXPECT_EQ(progress.last(), QStringLiteral("importing SMS line 5/5"));
    EXPECT_EQ(progress.size(), 5);
    EXPECT_FALSE(notifier.displayAwake);
    EXPECT_EQ(Saved().size(), 5u);

    ui.boxes.clear();
    ASSERT_TRUE(Import(DataFile("own_export.txt"), ImportFormat::Own));
    EXPECT_EQ(store.Count(), 5);
    EXPECT_EQ(result.duplicates, 5);
    // The count of lines alone would say 5 were imported.
    EXPECT_TRUE(ui.SawBox(QStringLiteral("importing SMS finished. 5 messages has been imported. "
                                         "(0 added, 5 already stored, 0 unreadable)"),
                          QStringLiteral("Info")));
}

TEST_F(SmsImportTest, SimpleSmsKeepsOddFoldersCutsAtTabsAndReadsMissingFieldsAsEmpty) {
    ASSERT_TRUE(Import(DataFile("simple_sms.txt"), ImportFormat::Simple));
    const std::vector<CSMS> r = Records();
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[1].m_strFolder, QStringLiteral("sent"));
    // The folder "sent" in lower case is kept as it is. It is not Inbox, so the number goes to the
    // receiver's side.
    EXPECT_EQ(r[1].m_strToNumber, QStringLiteral("+4917012345"));
    EXPECT_TRUE(r[1].m_strFromNumber.isEmpty());
    EXPECT_EQ(r[2].m_strText, QStringLiteral("Preis:"));
    // The short line takes nothing from the line before it.
    EXPECT_EQ(r[3].m_strFromNumber, QStringLiteral("+4917055555"));
    EXPECT_EQ(r[3].m_strFrom, QString());
    EXPECT_EQ(r[3].m_strText, QString());
    EXPECT_EQ(r[3].m_strHour + r[3].m_strMinute + r[3].m_strSecond, QStringLiteral("130000"));
    EXPECT_EQ(r[4].m_strToName, QStringLiteral("Carla"));
}

TEST_F(SmsImportTest, MPhoneSkipsHeadersUnescapesCommasAndNamesSendersFromContacts) {
    const NameLookup contacts = [](const QString& number) {
        return number == QStringLiteral("+4917012345") ? QStringLiteral("Anna") : number;
    };
    ASSERT_TRUE(Import(DataFile("mphone.csv"), ImportFormat::MPhone, contacts));
    const std::vector<CSMS> r = Records();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(result.headers, 2);
    EXPECT_EQ(r[0].m_strText, QStringLiteral("Hallo, wie geht's?"));
    EXPECT_EQ(r[0].m_strFrom, QStringLiteral("Anna"));
    EXPECT_EQ(r[0].m_strFolder, QStringLiteral("Inbox"));
    EXPECT_EQ(r[0].m_strDay + r[0].m_strMonth + r[0].m_strYear, QStringLiteral("070305"));
    EXPECT_EQ(r[0].m_strHour + r[0].m_strMinute + r[0].m_strSecond, QStringLiteral("091500"));
    EXPECT_EQ(r[1].m_strText, QString::fromUtf8("Caf\xC3\xA9 um 5? Kostet 3\xE2\x82\xAC"));
    EXPECT_EQ(r[1].m_strFrom, QStringLiteral("+4917099999"));
    EXPECT_EQ(r[2].m_strText, QStringLiteral("Ja, gerne  "));
    EXPECT_TRUE(ui.SawBox(QStringLiteral("importing SMS finished. 5 messages has been imported. "
                                         "(3 added, 0 already stored, 0 unreadable)"),
                          QStringLiteral("Info")));
}

TEST_F(SmsImportTest, ExportAndImportRoundTripEveryFolder) {
    const QString folders[] = {QStringLiteral("Inbox"), QStringLiteral("Outbox"),
                               QStringLiteral("Sent"), QStringLiteral("Drafts")};
    int n = 0;
    for (const QString& folder : folders) {
        // arg() replaces every %1 at once: for n = 2 this is 12/06/07 12:32:02, so each folder's
        // record has its own time and its own key.
        const QString when = QStringLiteral("1%1/06/07 12:3%1:0%1").arg(n);
        store.AddRecord(Record(folder, when, QStringLiteral("+62%1").arg(n),
                               QStringLiteral("Name %1").arg(n), folder + QStringLiteral(" text")));
        ++n;
    }
    // This text cannot come back as it was, because the export turns its line break into two
    // spaces.
    store.AddRecord(Record(QStringLiteral("Inbox"), QStringLiteral("20/06/07 01:02:03"),
                           QStringLiteral("+99"), QStringLiteral("Lines"),
                           QStringLiteral("two\r\nlines")));
    ASSERT_TRUE(store.SaveStore());

    // Loaded again the records carry their keys; one more arrives in this session without.
    CMarvosa_smsDoc loaded(profile.Paths(), ui);
    ASSERT_TRUE(loaded.LoadStore());
    loaded.AddRecord(Record(QStringLiteral("Inbox"), QStringLiteral("21/06/07 01:02:03"),
                            QStringLiteral("+98"), QStringLiteral("New"), QStringLiteral("fresh")));
    const QString file = profile.File(QStringLiteral("all.txt"));
    SmsExporter exporter(ui);
    ASSERT_TRUE(exporter.Export(loaded.Records(), file));

    // Into an empty store: every record with the same fields.
    TempProfile other;
    CMarvosa_smsDoc fresh(other.Paths(), ui);
    // The return value is not looked at here; the count checked next shows whether everything
    // arrived.
    SmsImporter(fresh, ui).Import(file, ImportFormat::Own);
    ASSERT_EQ(fresh.Count(), loaded.Count());
    auto in = fresh.Records().begin();
    for (const CSMS& out : loaded.Records()) {
        // Compared as exported lines, so the record with the line break matches as well: its
        // stored text differs, but both sides are written with two spaces.
        EXPECT_EQ(SmsExporter::Line(*in), SmsExporter::Line(out));
        ++in;
    }
    // Four folder records, then this one, then the fresh one: the second from the end, provided
    // the import keeps the order.
    EXPECT_EQ(std::prev(fresh.Records().end(), 2)->m_strText, QStringLiteral("two  lines"));

    // Back into the store it came from: only the line-break text and the keyless one again.
    SmsImporter again(loaded, ui);
    ASSERT_TRUE(again.Import(file, ImportFormat::Own));
    // The key of the line-break record was made from the text with its break and no longer matches
    // the two spaces in the file. The fresh record has no key to match. The other four are
    // duplicates.
    EXPECT_EQ(again.LastResult().added, 2);
    // Five loaded, one added by hand and two imported.
    EXPECT_EQ(loaded.Count(), 8);
}

struct BadFileCase {
    const char* name;
    // Two further marks are handled by the test: "/" stands for the profile folder itself and "*"
    // for a generated file with a line over the reader's limit.
    const char* file; // fixture, or "" for a generated file
    ImportFormat format;
    bool imports; // the import goes through (with a warning)
    int added;
    const char* says; // part of the message that names the problem
};

// SmsImportTest already derives from testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class SmsImportBadFileTest : public SmsImportTest,
                             public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(SmsImportBadFileTest, SaysWhatIsWrongImportsWhatCanBeReadAndLosesNothing) {
    const BadFileCase& c = GetParam();
    // These two records must survive every case, in the same order and ahead of anything imported.
    Seed();
    QString path = DataFile(c.file);
    if (QString::fromLatin1(c.file) == QStringLiteral("/")) {
        path = profile.Dir();
    } else if (QString::fromLatin1(c.file) == QStringLiteral("*")) {
        // Past the reader's limit: the line is skipped unread, the lines around it imported.
        path = profile.File(QStringLiteral("over-limit.csv"));
        ASSERT_TRUE(WriteBytes(path, "Hello,x,+5,2006/01/01 10:00:01\r\n\r\n\n" +
                                         QByteArray(LineReader::kMaxLineBytes + 5, 'A') +
                                         "\r\nBye,x,+6,2006/01/01 10:00:02"));
    } else if (!*c.file) {
        // A readable line, a line far longer than any message, a readable line.
        path = profile.File(QStringLiteral("huge.txt"));
        // The argument is the last digit of the seconds, which gives the two good lines different
        // keys; otherwise the second would be dropped as a duplicate. The long line between them
        // has its folder and TAB, so its length is the reason for the refusal.
        const QString good = QStringLiteral("Inbox\t01/01/06  10:00:0%1\t+5\tFive\tok \r\n");
        ASSERT_TRUE(WriteBytes(path, Utf16File(good.arg(1) + QStringLiteral("Inbox\t") +
                                               QString(300000, u'x') + QStringLiteral("\r\n") +
                                               good.arg(2))));
    }
    // True even when some or all lines were unreadable; false is for a file that cannot be taken
    // at all.
    ASSERT_EQ(Import(path, c.format), c.imports);
    EXPECT_EQ(store.Count(), 2 + c.added);
    EXPECT_EQ(store.Records().front().m_strText, QStringLiteral("first"));
    EXPECT_EQ(std::next(store.Records().begin())->m_strText, QStringLiteral("second"));
    const QString all = ui.BoxTexts().join(u'\n');
    EXPECT_TRUE(all.contains(QString::fromLatin1(c.says))) << all.toStdString();
    // A partial import has to name the problem in a box captioned Warning. A failed one shows a
    // single box and leaves the store file as it was, byte for byte.
    if (c.imports) {
        bool warned = false;
        for (const RecordingUserInterface::Box& box : ui.boxes)
            warned |= box.caption == QStringLiteral("Warning") &&
                      box.text.contains(QString::fromLatin1(c.says));
        EXPECT_TRUE(warned);
        EXPECT_EQ(Saved().size(), size_t(2 + c.added));
    } else {
        EXPECT_EQ(ReadBytes(profile.Paths().StorePath()), storeBytes) << "store file untouched";
        EXPECT_EQ(ui.boxes.size(), 1);
    }
}

// The format decides how far a wrong file gets. The store file is refused whole as Own, since it
// is not UTF-16, but as MPhone it is read line by line and ends in a warning with nothing added.
// broken_utf16.txt appears twice because two separate complaints are expected of it. The text for
// the over-limit line spells out the limit, so it has to change together with
// LineReader::kMaxLineBytes.
INSTANTIATE_TEST_SUITE_P(
    Files, SmsImportBadFileTest,
    ::testing::Values(BadFileCase{"store_file_as_own", "store_file.dat", ImportFormat::Own, false,
                                  0, "is not a UTF-16 text file"},
                      BadFileCase{"store_file_as_mphone", "store_file.dat", ImportFormat::MPhone,
                                  true, 0, "line 1: binary data"},
                      BadFileCase{"export_as_mphone", "own_export.txt", ImportFormat::MPhone, true,
                                  0, "6 of the 6 lines"},
                      BadFileCase{"mphone_as_own", "mphone.csv", ImportFormat::Own, false, 0,
                                  "is not a UTF-16 text file"},
                      BadFileCase{"binary_data", "binary.bin", ImportFormat::Own, true, 1,
                                  "binary.bin could not be read and were not imported"},
                      BadFileCase{"broken_utf16", "broken_utf16.txt", ImportFormat::Simple, true, 2,
                                  "line 2: broken UTF-16 text"},
                      BadFileCase{"broken_utf16_half_character", "broken_utf16.txt",
                                  ImportFormat::Own, true, 2, "ends in the middle of a character"},
                      BadFileCase{"huge_line", "", ImportFormat::Own, true, 2, "line 2: line of"},
                      BadFileCase{"line_over_the_limit", "*", ImportFormat::MPhone, true, 2,
                                  "over-limit.csv could not be read and were not imported; the "
                                  "first is line 4: longer than 1048576 bytes"},
                      BadFileCase{"missing_file", "no-such-file.txt", ImportFormat::Own, false, 0,
                                  "does not exist"},
                      BadFileCase{"folder", "/", ImportFormat::MPhone, false, 0, "is not a file"}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.name); });

// Blank lines cost nothing: they are skipped as they are read (a moderate number here; the
// benchmark has the large one).
TEST_F(SmsImportTest, MPhoneBlankLinesAreSkippedAndLinesKeepTheirNumbers) {
    const QString path = profile.File(QStringLiteral("blank.csv"));
    const QByteArray blank =
        QByteArray("\r\n").repeated(100000) + QByteArray("\n").repeated(100000);
    ASSERT_TRUE(WriteBytes(path, "Head:x\r\n" + blank + "One,x,+1,2006/01/02 03:04:05\r\n" + blank +
                                     "junk\r\n" + blank + "Two,x,+2,2006/01/02 03:04:06"));
    ASSERT_TRUE(Import(path, ImportFormat::MPhone));
    // The header, two records and "junk"; blank lines are not counted.
    EXPECT_EQ(result.lines, 4);
    EXPECT_EQ(result.headers, 1);
    EXPECT_EQ(result.added, 2);
    EXPECT_EQ(result.unreadable, 1);
    EXPECT_EQ(result.firstUnreadableLine, 2 + 2 * 200000 + 1);
    ASSERT_EQ(store.Count(), 2);
    EXPECT_EQ(store.Records().back().m_strText, QStringLiteral("Two"));
    // Blank lines report no progress either, so there are 4 calls and not hundreds of thousands.
    EXPECT_EQ(progress.size(), 4);
}

TEST_F(SmsImportTest, AnEmptyPathAsksForTheFileName) {
    EXPECT_FALSE(Import(QString(), ImportFormat::Own));
    ASSERT_EQ(ui.boxes.size(), 1);
    EXPECT_EQ(ui.boxes[0].text, QStringLiteral("Please fill the import filename"));
    EXPECT_EQ(ui.boxes[0].caption, QStringLiteral("Info"));
    // The import stops before it reads a line.
    EXPECT_TRUE(progress.isEmpty());
}

TEST_F(SmsImportTest, DuplicatesInsideOneFileAndAgainstTheStoreAreDropped) {
    Seed();
    // The seeded records were made in this session and carry no key: the file's copies of them
    // are new; the second copy of a line in the file is not.
    const QString one = QStringLiteral("Inbox\t01/01/05  08:00:00\t+1\tOne\tfirst \r\n");
    const QString path = profile.File(QStringLiteral("dups.txt"));
    ASSERT_TRUE(WriteBytes(path, Utf16File(one + one + QStringLiteral("\r\n") + one)));
    ASSERT_TRUE(Import(path, ImportFormat::Own));
    // The blank line between the copies is not counted, which leaves three equal lines: the first
    // is added and gives its key to the store, and the other two are dropped against it.
    EXPECT_EQ(result.lines, 3);
    EXPECT_EQ(result.added, 1);
    EXPECT_EQ(result.duplicates, 2);
    EXPECT_EQ(store.Count(), 3);
}

// Lines in none of the four folders, or with a date that cannot be, are stored as written but
// named, each folder once with the command that lists it; a folder in another case is no such
// line, and neither is a line dropped as a duplicate.
TEST_F(SmsImportTest, TheSummaryNamesOddFoldersAndImpossibleDates) {
    const QString path = profile.File(QStringLiteral("odd.txt"));
    const QString lines = QStringLiteral("Trash\t01/01/06  10:00:01\t+1\tA\tone \r\n"
                                         "sent\t01/01/06  10:00:02\t+2\tB\ttwo \r\n"
                                         "Trash\t01/01/06  10:00:03\t+3\tC\tthree \r\n"
                                         "Trash\t01/01/06  10:00:03\t+3\tC\tthree \r\n"
                                         "Inbox\t99/99/99  25:61:61\t+4\tD\tfour \r\n"
                                         "Old Stuff\t31/02/06  10:00:05\t+5\tE\tfive \r\n"
                                         "Drafts\t01/01/06\t+6\tF\tsix \r\n"
                                         "Inbox\t29/02/08  00:00:00\t+7\tG\tleap \r\n");
    ASSERT_TRUE(WriteBytes(path, Utf16File(lines)));
    ASSERT_TRUE(Import(path, ImportFormat::Own));
    EXPECT_EQ(store.Count(), 7);
    EXPECT_EQ(store.Records().front().m_strFolder, QStringLiteral("Trash"));
    EXPECT_EQ(std::next(store.Records().begin(), 3)->m_strDay, QStringLiteral("99"));
    const QString summary = QStringLiteral(
        "importing SMS finished. 8 messages has been imported. (7 added, 1 already stored, 0 "
        "unreadable)\n"
        "2 lines with the folder Trash, shown by mrsms-cli list --folder Trash\n"
        "1 line with the folder Old Stuff, shown by mrsms-cli list --folder 'Old Stuff'\n"
        "3 lines with an impossible date, kept as written (the first: line 5, 99/99/99 "
        "25:61:61)");
    ASSERT_EQ(ui.boxes.size(), 1);
    EXPECT_EQ(ui.boxes[0].text, summary);
    EXPECT_EQ(ui.statuses, QStringList{QString(summary).replace(u'\n', QStringLiteral("; "))});
}

// Cancelled before a line, the import stops there: the lines before it are added, in one step
// for the store's observers, and saved; the box says where it stopped.
TEST_F(SmsImportTest, ACancelledImportKeepsAndSavesWhatWasRead) {
    struct Counter : StoreObserver {
        int events = 0;
        size_t records = 0;
        void RecordsAdded(int, const std::vector<StoredRecord>& added) override {
            ++events;
            records += added.size();
        }
    } counter;
    store.AddObserver(&counter);
    QString lines;
    for (int i = 0; i < 10; ++i)
        lines += QStringLiteral("Inbox\t01/01/06  10:00:%1\t+1\tA\ttext %1 \r\n")
                     .arg(i, 2, 10, QChar(u'0'));
    const QString path = profile.File(QStringLiteral("ten.txt"));
    ASSERT_TRUE(WriteBytes(path, Utf16File(lines)));
    SmsImporter importer(store, ui);
    int asked = 0;
    importer.SetCancelCheck([&asked] { return ++asked > 4; });
    EXPECT_FALSE(importer.Import(path, ImportFormat::Own));
    store.RemoveObserver(&counter);
    EXPECT_EQ(store.Count(), 4);
    EXPECT_EQ(counter.events, 1);
    EXPECT_EQ(counter.records, 4u);
    EXPECT_EQ(Saved().size(), 4u);
    EXPECT_TRUE(importer.LastResult().cancelled);
    EXPECT_TRUE(ui.SawBox(QStringLiteral("importing SMS cancelled after line 4/10; what was read "
                                         "is kept. (4 added, 0 already stored, 0 unreadable)"),
                          QStringLiteral("Info")))
        << ui.BoxTexts().join(u'|').toStdString();
}

} // namespace
