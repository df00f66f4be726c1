// SPDX-License-Identifier: GPL-3.0-or-later
#include "FailAfterSink.h"
#include "RecordBuilder.h"
#include "TempProfile.h"
#include "app/ByteSink.h"
#include "app/CMarvosa_smsDoc.h"
#include "app/StoreArchive.h"
#include "services/RecordingUserInterface.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

const QString kStore = QStringLiteral("MarvosaSms.dat");

std::list<CSMS> Records(int n, int from = 0) {
    std::list<CSMS> records;
    for (int i = from; i < from + n; ++i)
        records.push_back(RecordBuilder(QStringLiteral("Ann"), QStringLiteral("text %1").arg(i)));
    return records;
}

class StoreAppend : public ::testing::Test {
protected:
    QByteArray OnDisk() const { return profile.Read(kStore); }
    quint64 Inode() const {
        struct stat st {};
        return ::stat(QFile::encodeName(profile.File(kStore)).constData(), &st) == 0 ? st.st_ino
                                                                                     : 0;
    }
    // A store file written by this program, loaded into a new document.
    std::unique_ptr<CMarvosa_smsDoc> Loaded(const QByteArray& bytes) {
        EXPECT_TRUE(profile.Write(kStore, bytes));
        auto doc = std::make_unique<CMarvosa_smsDoc>(profile.Paths(), ui);
        EXPECT_TRUE(doc->LoadStore());
        return doc;
    }
    void Add(CMarvosa_smsDoc& doc, const std::list<CSMS>& records) {
        for (const CSMS& r : records)
            doc.AddRecord(r);
    }
    std::list<CSMS> Reloaded() {
        CMarvosa_smsDoc again(profile.Paths(), ui);
        EXPECT_TRUE(again.LoadStore());
        return again.Records().ToList();
    }

    TempProfile profile;
    RecordingUserInterface ui;
};

// Records added to a loaded store reach the same file (same inode) with exactly the bytes a
// whole write gives; any other change writes a new file.
TEST_F(StoreAppend, AddedRecordsAreAppendedAsAWholeWriteWouldWriteThem) {
    auto doc = Loaded(StoreArchive::Encode(Records(3)));
    const quint64 inode = Inode();
    Add(*doc, Records(2, 3));
    ASSERT_TRUE(doc->SaveStore());
    EXPECT_EQ(Inode(), inode);
    EXPECT_EQ(OnDisk(), StoreArchive::Encode(doc->Records()));
    Add(*doc, Records(1, 5)); // and again after its own append
    ASSERT_TRUE(doc->SaveStore());
    EXPECT_EQ(Inode(), inode);
    EXPECT_EQ(OnDisk(), StoreArchive::Encode(doc->Records()));
    EXPECT_EQ(Reloaded().size(), 6u);

    ASSERT_TRUE(doc->MarkRead(doc->Records().front().m_nId));
    Add(*doc, Records(1, 6));
    ASSERT_TRUE(doc->SaveStore());
    EXPECT_NE(Inode(), inode);
    EXPECT_EQ(OnDisk(), StoreArchive::Encode(doc->Records()));
    EXPECT_EQ(Reloaded().front().m_bRead, 1);
    EXPECT_TRUE(ui.boxes.isEmpty());
}

// The same file appended to (same inode) ends owner-only, whatever mode it had.
TEST_F(StoreAppend, AnAppendedStoreBecomesOwnerOnly) {
    for (const int mode : {0644, 0666, 0640}) {
        SCOPED_TRACE(mode);
        auto doc = Loaded(StoreArchive::Encode(Records(2)));
        ASSERT_EQ(::chmod(QFile::encodeName(profile.File(kStore)).constData(), mode_t(mode)), 0);
        const quint64 inode = Inode();
        Add(*doc, Records(1, 2));
        ASSERT_TRUE(doc->SaveStore());
        EXPECT_EQ(Inode(), inode);
        EXPECT_EQ(OnDisk(), StoreArchive::Encode(doc->Records()));
        EXPECT_EQ(QFileInfo(profile.File(kStore)).permissions() & 0x0777,
                  QFile::ReadUser | QFile::WriteUser);
    }
}

// Each change other than adding at the tail must make the next save write the file whole.
TEST_F(StoreAppend, EveryOtherChangeWritesTheFileWhole) {
    const std::vector<std::pair<const char*, std::function<void(CMarvosa_smsDoc&)>>> changes = {
        {"remove", [](CMarvosa_smsDoc& d) { d.RemoveRecord(d.Records().front().m_nId); }},
        {"remove folder", [](CMarvosa_smsDoc& d) { d.RemoveFolder(Folder::Inbox()); }},
        {"remove several",
         [](CMarvosa_smsDoc& d) {
             d.RemoveRecords({d.Records().front().m_nId, d.Records().back().m_nId});
         }},
        {"move", [](CMarvosa_smsDoc& d) { d.MoveToFolder(d.Records().back().m_nId, "Sent"); }},
        {"names", [](CMarvosa_smsDoc& d) { d.SetNames(d.Records().front().m_nId, "Bo", ""); }},
        {"replace",
         [](CMarvosa_smsDoc& d) {
             d.ReplaceRecord(d.Records().front().m_nId, Records(1, 9).front());
         }},
        {"set records", [](CMarvosa_smsDoc& d) { d.SetRecords(Records(2, 20)); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        auto doc = Loaded(StoreArchive::Encode(Records(3)));
        change(*doc);
        Add(*doc, Records(1, 30));
        ASSERT_TRUE(doc->SaveStore());
        EXPECT_EQ(OnDisk(), StoreArchive::Encode(doc->Records()));
    }
}

// Cut the append off after each byte in turn: the file must read as it did, and the next save
// (written whole) still holds everything.
TEST_F(StoreAppend, AppendInterruptedAtAnyByteKeepsTheOldFile) {
    const QByteArray old = StoreArchive::Encode(Records(2));
    const qint64 appended = StoreArchive::Encode(Records(4)).size() - old.size();
    for (qint64 cut = 0; cut <= appended; ++cut) {
        SCOPED_TRACE(cut);
        auto doc = Loaded(old);
        Add(*doc, Records(2, 2));
        doc->SetSaveFilter(
            [cut](ByteSink& file) { return std::make_unique<FailAfterSink>(file, cut); });
        ui.boxes.clear();
        if (cut == appended) {
            ASSERT_TRUE(doc->SaveStore());
            EXPECT_EQ(OnDisk(), StoreArchive::Encode(doc->Records()));
            break;
        }
        ASSERT_FALSE(doc->SaveStore());
        ASSERT_EQ(OnDisk(), old);
        ASSERT_EQ(ui.boxes.size(), 1);
        ASSERT_TRUE(ui.boxes[0].text.startsWith(QLatin1String("mrSMS file cannot be saved")));
        doc->SetSaveFilter(nullptr);
        ASSERT_TRUE(doc->SaveStore());
        ASSERT_EQ(OnDisk(), StoreArchive::Encode(doc->Records()));
    }
}

// A file that an append could not follow exactly is written whole, and nothing is lost.
TEST_F(StoreAppend, FilesAnAppendCannotFollowAreWrittenWhole) {
    const QByteArray ours = StoreArchive::Encode(Records(2));
    QByteArray longCount = ours;
    longCount.replace(0, 2, Hex("FF FF 02 00 00 00"));
    QByteArray schemaOne = Hex("01 00 FF FF 01 00 04 00 43 53 4D 53") +
                           Hex("FF FE FF 00").repeated(12) + QByteArray(16, '\0');
    // What a crash between writing records and their count leaves: a tail nobody counts.
    QByteArray tail = ours + StoreArchive::Encode(Records(3)).mid(ours.size());
    const struct {
        const char* name;
        QByteArray file;
        int records;
    } cases[] = {
        {"no records", Hex("00 00"), 0},
        {"count in the long form", longCount, 2},
        {"schema 1", schemaOne, 1},
        {"bytes after the last record", tail, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = Loaded(c.file);
        ASSERT_EQ(doc->Count(), c.records);
        Add(*doc, Records(1, 7));
        ASSERT_TRUE(doc->SaveStore());
        EXPECT_EQ(OnDisk(), StoreArchive::Encode(doc->Records()));
    }
}

// The handheld wrote 8-bit strings: those records stay as they are, the new ones follow in
// this program's form, and the file reads back whole.
TEST_F(StoreAppend, HandheldFileKeepsItsRecordsAndGainsTheNewOnes) {
    // Day "22", five empty times, sender "Bob", text "Hi!", four empty strings, five numbers.
    const QByteArray handheld = Hex("01 00 FF FF 02 00 04 00 43 53 4D 53") +
                                Hex("02 32 32 00 00 00 00 00 03 42 6F 62 03 48 69 21") +
                                QByteArray(4 + 20, '\0');
    auto doc = Loaded(handheld);
    ASSERT_EQ(doc->Count(), 1);
    ASSERT_EQ(doc->Records().front().m_strText, QStringLiteral("Hi!"));
    Add(*doc, Records(2));
    ASSERT_TRUE(doc->SaveStore());
    const QByteArray bytes = OnDisk();
    EXPECT_EQ(bytes.mid(2, handheld.size() - 2), handheld.mid(2));
    EXPECT_EQ(bytes.left(2), Hex("03 00"));
    const std::list<CSMS> back = Reloaded();
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back.front().m_strFrom, QStringLiteral("Bob"));
    EXPECT_EQ(back.back().m_strText, QStringLiteral("text 1"));
}

// Another program replaced or appended to the file since it was read: this save writes what
// memory holds, as every whole save does (merging is the shared store's business).
TEST_F(StoreAppend, FileChangedByAnotherProgramIsNotAppendedTo) {
    for (const bool replace : {true, false}) {
        SCOPED_TRACE(replace);
        auto doc = Loaded(StoreArchive::Encode(Records(2)));
        if (replace) {
            QFile::remove(profile.File(kStore));
            ASSERT_TRUE(profile.Write(kStore, StoreArchive::Encode(Records(2))));
        } else {
            QFile f(profile.File(kStore));
            ASSERT_TRUE(f.open(QIODevice::Append));
            ASSERT_EQ(f.write("x"), 1);
        }
        Add(*doc, Records(1, 2));
        ASSERT_TRUE(doc->SaveStore());
        EXPECT_EQ(OnDisk(), StoreArchive::Encode(doc->Records()));
    }
}

// The count's short form ends at 65534 records: the append that passes it writes the file
// whole, with the long form.
TEST_F(StoreAppend, CountThatOutgrowsItsShortFormWritesTheFileWhole) {
    std::list<CSMS> many = Records(0xFFFE);
    auto doc = Loaded(StoreArchive::Encode(many));
    ASSERT_EQ(doc->Count(), 0xFFFE);
    Add(*doc, Records(1, 0xFFFE));
    ASSERT_TRUE(doc->SaveStore());
    const QByteArray bytes = OnDisk();
    EXPECT_EQ(bytes.left(6), Hex("FF FF FF FF 00 00"));
    EXPECT_EQ(bytes, StoreArchive::Encode(doc->Records()));
    EXPECT_EQ(Reloaded().size(), 0xFFFFu);
}

TEST_F(StoreAppend, SaveWithNothingNewLeavesTheFileAlone) {
    auto doc = Loaded(StoreArchive::Encode(Records(2)));
    const quint64 inode = Inode();
    const QDateTime modified = QFileInfo(profile.File(kStore)).lastModified();
    ASSERT_TRUE(doc->SaveStore());
    EXPECT_EQ(Inode(), inode);
    EXPECT_EQ(QFileInfo(profile.File(kStore)).lastModified(), modified);
}

} // namespace
