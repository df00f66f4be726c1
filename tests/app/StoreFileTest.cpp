// SPDX-License-Identifier: GPL-3.0-or-later
#include "FailAfterSink.h"
#include "RecordBuilder.h"
#include "TempProfile.h"
#include "app/CMarvosa_smsDoc.h"
#include "app/StoreArchive.h"
#include "services/RecordingUserInterface.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

const QString kCannotOpen = QStringLiteral("mrSMS file cannot be opened");

class StoreFile : public ::testing::Test {
protected:
    QString StoreName() const { return QStringLiteral("MarvosaSms.dat"); }
    QByteArray OnDisk() const { return profile.Read(StoreName()); }
    // Keeps only the owner, group and other bits. Qt also reports separate bits for the current
    // user, and with those left in, the comparisons below would fail.
    QFile::Permissions Mode(const QString& path) const {
        return QFileInfo(path).permissions() &
               (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                QFile::ExeOther);
    }
    // Hidden and system entries are included so that a leftover temporary file shows up under a
    // dot name too. Folders are not listed.
    QStringList FolderEntries() const {
        return QDir(profile.Dir()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
    // Numbering starts at 0 in each call: two calls with 2 give "text 0" and "text 1" twice, not
    // "text 3".
    void Fill(CMarvosa_smsDoc& doc, int n) {
        for (int i = 0; i < n; ++i)
            doc.AddRecord(RecordBuilder(QStringLiteral("Ann"), QStringLiteral("text %1").arg(i)));
    }

    TempProfile profile;
    RecordingUserInterface ui;
};

TEST_F(StoreFile, MissingFileGivesEmptyStoreSilently) {
    CMarvosa_smsDoc doc(profile.Paths(), ui);
    // A missing file counts as success, as on a first start.
    EXPECT_TRUE(doc.LoadStore());
    EXPECT_EQ(doc.Count(), 0);
    EXPECT_TRUE(ui.boxes.isEmpty());
}

TEST_F(StoreFile, SaveAndLoadKeepRecordsAndTheFileIsPrivate) {
    EXPECT_EQ(Mode(profile.Dir()), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(profile.Write(StoreName(), Hex("00 00")));
    // Qt's hex digits stand for owner, user, group and other: the owner may read and write, group
    // and others may read. The save has to narrow this on a file that already exists.
    QFile::setPermissions(profile.File(StoreName()), QFile::Permissions(0x6644));
    {
        // The inner block ends this document before the file is looked at and loaded by another
        // one.
        CMarvosa_smsDoc doc(profile.Paths(), ui);
        ASSERT_TRUE(doc.LoadStore());
        Fill(doc, 3);
        ASSERT_TRUE(doc.SaveStore());
        EXPECT_EQ(OnDisk(), StoreArchive::Encode(doc.Records()));
    }
    EXPECT_EQ(Mode(profile.File(StoreName())), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(FolderEntries(), QStringList{StoreName()}) << "no temporary file is left";

    CMarvosa_smsDoc again(profile.Paths(), ui);
    ASSERT_TRUE(again.LoadStore());
    ASSERT_EQ(again.Count(), 3);
    EXPECT_EQ(again.Records().back().m_strText, QStringLiteral("text 2"));
    EXPECT_FALSE(again.Records().back().m_strKey.isEmpty());
    EXPECT_TRUE(ui.boxes.isEmpty());
}

TEST_F(StoreFile, FileDeletedWhileRunningIsCreatedAgainByTheNextSave) {
    CMarvosa_smsDoc doc(profile.Paths(), ui);
    Fill(doc, 1);
    ASSERT_TRUE(doc.SaveStore());
    QFile::remove(profile.File(StoreName()));
    // Saving works without a file to replace, so it may not depend on what an earlier load or save
    // found there.
    ASSERT_TRUE(doc.SaveStore());
    EXPECT_EQ(OnDisk(), StoreArchive::Encode(doc.Records()));
}

// Cut the save off after each byte of the new file in turn: the old file must stay whole and
// no partial file may be left beside it; memory keeps the new records.
TEST_F(StoreFile, SaveInterruptedAtAnyByteKeepsTheOldFile) {
    CMarvosa_smsDoc doc(profile.Paths(), ui);
    Fill(doc, 2);
    ASSERT_TRUE(doc.SaveStore());
    const QByteArray old = OnDisk();
    // Memory now holds four records while the file still holds two, so old and new content differ
    // in size.
    Fill(doc, 2);
    const qint64 newSize = StoreArchive::Encode(doc.Records()).size();
    // Stops one short of newSize: with that many bytes let through, the whole file would fit and
    // the save would not fail.
    for (qint64 cut = 0; cut < newSize; ++cut) {
        SCOPED_TRACE(cut);
        doc.SetSaveFilter(
            [cut](ByteSink& file) { return std::make_unique<FailAfterSink>(file, cut); });
        // Cleared in each round so that exactly one message per failed save can be required.
        ui.boxes.clear();
        ASSERT_FALSE(doc.SaveStore());
        ASSERT_EQ(OnDisk(), old);
        ASSERT_EQ(FolderEntries(), QStringList{StoreName()});
        ASSERT_EQ(ui.boxes.size(), 1);
        ASSERT_TRUE(ui.boxes[0].text.startsWith(QLatin1String("mrSMS file cannot be saved")));
    }
    EXPECT_EQ(doc.Count(), 4);
    doc.SetSaveFilter(nullptr);
    // With the filter gone the same document saves normally; the many failures before have left
    // nothing that blocks it.
    ASSERT_TRUE(doc.SaveStore());
    EXPECT_EQ(OnDisk().size(), newSize);
}

TEST_F(StoreFile, SaveThatCannotOpenTellsTheUserAndKeepsMemory) {
    CMarvosa_smsDoc doc(profile.Paths(), ui);
    Fill(doc, 2);
    doc.m_strStorePath = profile.File(QStringLiteral("no-such-folder/MarvosaSms.dat"));
    EXPECT_FALSE(doc.SaveStore());
    ASSERT_EQ(ui.boxes.size(), 1);
    // The fixed text, then the file and the reason.
    EXPECT_TRUE(ui.boxes[0].text.startsWith(kCannotOpen + QStringLiteral("\n") +
                                            doc.m_strStorePath + QStringLiteral(": ")))
        << ui.boxes[0].text.toStdString();
    EXPECT_EQ(doc.LastSaveError(), ui.boxes[0].text.mid(kCannotOpen.size() + 1));
    EXPECT_EQ(doc.Count(), 2);
}

TEST_F(StoreFile, SchemaOneFileIsSavedAsSchemaTwo) {
    const QByteArray v1 = Hex("01 00 FF FF 01 00 04 00 43 53 4D 53") +
                          Hex("FF FE FF 00").repeated(12) + QByteArray(16, '\0');
    ASSERT_TRUE(profile.Write(StoreName(), v1));
    CMarvosa_smsDoc doc(profile.Paths(), ui);
    ASSERT_TRUE(doc.LoadStore());
    ASSERT_TRUE(doc.SaveStore());
    // Compared with the input, one header byte goes from 01 to 02 and the run of zeros at the end
    // grows from 16 to 20 bytes; the rest is unchanged.
    EXPECT_EQ(OnDisk(), Hex("01 00 FF FF 02 00 04 00 43 53 4D 53") +
                            Hex("FF FE FF 00").repeated(12) + QByteArray(20, '\0'));
}

// A damaged file is never replaced: it is moved aside (bytes intact), the user is told where,
// and the store starts empty; the next save writes a fresh file in its place.
TEST_F(StoreFile, DamagedFileIsSetAsideAndNeverOverwritten) {
    // The message is expected to name a record count of 3, but the bytes end inside the first
    // record.
    const QByteArray damaged = Hex("03 00 FF FF 02 00 04 00 43 53 4D 53 FF FE FF 05 41 00");
    ASSERT_TRUE(profile.Write(StoreName(), damaged));
    CMarvosa_smsDoc doc(profile.Paths(), ui);
    EXPECT_FALSE(doc.LoadStore());
    EXPECT_EQ(doc.Count(), 0);
    const QString aside = doc.SetAsidePath();
    ASSERT_FALSE(aside.isEmpty());
    EXPECT_EQ(QFileInfo(aside).absolutePath(), profile.Dir());
    ASSERT_EQ(ui.boxes.size(), 1);
    EXPECT_TRUE(ui.boxes[0].text.contains(aside));
    EXPECT_TRUE(ui.boxes[0].text.contains(QLatin1String("record count (3)")));

    Fill(doc, 1);
    ASSERT_TRUE(doc.SaveStore());
    QFile f(aside);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Read only after the new save, which shows that the save did not touch the file set aside.
    EXPECT_EQ(f.readAll(), damaged);
    EXPECT_EQ(Mode(aside), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(OnDisk(), StoreArchive::Encode(doc.Records()));
}

TEST_F(StoreFile, SecondDamagedFileGetsItsOwnName) {
    QString first;
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(profile.Write(StoreName(), Hex("07")));
        CMarvosa_smsDoc doc(profile.Paths(), ui);
        EXPECT_FALSE(doc.LoadStore());
        ASSERT_FALSE(doc.SetAsidePath().isEmpty());
        // In the first round this compares with an empty string; the second round is the real
        // check that the names differ.
        EXPECT_NE(doc.SetAsidePath(), first);
        first = doc.SetAsidePath();
    }
    // Both are files set aside, since the store's own name is free again after a failed load.
    EXPECT_EQ(FolderEntries().size(), 2);
}

TEST_F(StoreFile, StoreThatIsNotAFileCannotBeOpened) {
    ASSERT_TRUE(QDir(profile.Dir()).mkdir(StoreName()));
    CMarvosa_smsDoc doc(profile.Paths(), ui);
    EXPECT_FALSE(doc.LoadStore());
    EXPECT_TRUE(ui.SawBox(kCannotOpen, QStringLiteral("Error")));
    EXPECT_FALSE(doc.SetAsidePath().isEmpty());
    EXPECT_TRUE(QFileInfo(doc.SetAsidePath()).isDir());
    // Set aside private, and still a folder one can open.
    EXPECT_EQ(Mode(doc.SetAsidePath()), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// When the unreadable file cannot be moved (here: its set-aside name would be too long for the
// file system), saving is refused until the file is gone from its place.
TEST_F(StoreFile, UnmovableDamagedFileBlocksSaving) {
    // A name of 240 characters still fits the usual limit of 255, so the file itself can be
    // written; 16 more characters do not fit.
    const QString longName = QString(240, QChar('s'));
    const QByteArray damaged = Hex("05 00");
    ASSERT_TRUE(profile.Write(longName, damaged));
    CMarvosa_smsDoc doc(profile.Paths(), ui);
    doc.m_strStorePath = profile.File(longName);
    EXPECT_FALSE(doc.LoadStore());
    EXPECT_TRUE(doc.SaveRefused());
    EXPECT_TRUE(doc.SetAsidePath().isEmpty());
    ASSERT_EQ(ui.boxes.size(), 1);
    EXPECT_TRUE(ui.boxes[0].text.contains(QLatin1String("will not save")));

    Fill(doc, 1);
    EXPECT_FALSE(doc.SaveStore());
    EXPECT_EQ(profile.Read(longName), damaged);
    // The refused save adds a message of its own to the one from loading.
    EXPECT_EQ(ui.boxes.size(), 2);

    QFile::rename(profile.File(longName), profile.File(QStringLiteral("moved.dat")));
    // The same document saves again without a new load, so the refusal depends on whether the file
    // is still there at the time of saving.
    EXPECT_TRUE(doc.SaveStore());
    EXPECT_EQ(profile.Read(longName), StoreArchive::Encode(doc.Records()));
}

} // namespace
