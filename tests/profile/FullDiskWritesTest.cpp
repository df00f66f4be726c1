// SPDX-License-Identifier: GPL-3.0-or-later
// Every file of a profile written on a disk that fills part-way: the write fails, the old file
// stays as it was and nothing is left beside it.
#include "TempProfile.h"
#include "app/CMarvosa_smsDoc.h"
#include "app/TextTemplates.h"
#include "contacts/VCardAddressBook.h"
#include "services/RecordingUserInterface.h"
#include "services/SecureFile.h"
#include "settings/CSetting.h"
#include "transfer/SmsExporter.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The text of a record is long on purpose: "message 3 " is 10 characters, so 20 repeats give 200,
// and a two-digit i gives 220. The number also becomes the second of the time stamp, padded to two
// digits (3 becomes "03"), so it has to stay below 60.
CSMS Record(int i) {
    CSMS r;
    r.m_strFrom = QStringLiteral("+62811%1").arg(i);
    r.m_strText = QStringLiteral("message %1 ").arg(i).repeated(20);
    r.m_strFolder = Folder::Inbox();
    r.m_strDay = QStringLiteral("02");
    r.m_strMonth = QStringLiteral("01");
    r.m_strYear = QStringLiteral("2027");
    r.m_strHour = QStringLiteral("10");
    r.m_strMinute = QStringLiteral("00");
    r.m_strSecond = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    r.SetKey();
    return r;
}

// One way of writing one file. The file has to exist with contents before write runs, because the
// test compares it before and after; write returns true when the file was saved.
struct Writer {
    const char* name;
    const char* file; // in the data folder
    std::function<bool(const TempProfile&, UserInterface&)> write;
};

// Loads the store, makes the change and saves twice. It returns true if either save worked, so the
// test's EXPECT_FALSE holds only when both failed.
bool SaveAfter(const TempProfile& p, UserInterface& ui,
               const std::function<void(CMarvosa_smsDoc&)>& change) {
    CMarvosa_smsDoc doc(p.Paths(), ui);
    if (!doc.LoadStore())
        return true; // no failure to test: the load must work
    change(doc);
    // The second save has to stand left of the || below: with saved first, a save that worked
    // would skip it.
    const bool saved = doc.SaveStore();
    // The save when the program ends tries again, as a whole write after a failed append.
    return doc.SaveStore() || saved;
}

// Each entry has to change what SetUp left in its file, or the last check of the test, that the
// contents differ, fails. The registry entry sets 0, for example, where SetUp set 1.
const Writer kWriters[] = {
    {"registry", "registry.reg",
     [](const TempProfile& p, UserInterface&) { return CSetting(p.Paths()).SetIsHapus(0); }},
    {"templates", "MyText.dat",
     [](const TempProfile& p, UserInterface& ui) {
         CTextTemplates t(CTextTemplates::MyTextKind(), p.Paths().MyTextPath(), &ui);
         t.Open();
         return t.Add(QStringLiteral("a new text")) && t.Save();
     }},
    {"address book", "contacts.vcf",
     [](const TempProfile& p, UserInterface&) {
         NewContact c;
         c.firstName = QStringLiteral("Ann");
         c.number = QStringLiteral("+49123");
         QString error;
         return VCardAddressBook(p.Paths()).CreateContact(c, &error);
     }},
    {"store written whole", "MarvosaSms.dat",
     [](const TempProfile& p, UserInterface& ui) {
         // Needs a record to remove; SetUp saved three.
         return SaveAfter(p, ui,
                          [](CMarvosa_smsDoc& d) { d.RemoveRecord(d.Records().front().m_nId); });
     }},
    {"store appended to", "MarvosaSms.dat",
     [](const TempProfile& p, UserInterface& ui) {
         // Numbers 10 to 19 keep clear of the records 0 to 2 that SetUp stored.
         return SaveAfter(p, ui, [](CMarvosa_smsDoc& d) {
             for (int i = 10; i < 20; ++i)
                 d.AddRecord(Record(i));
         });
     }},
    {"export", "export.txt",
     [](const TempProfile& p, UserInterface& ui) {
         CMarvosa_smsDoc doc(p.Paths(), ui);
         doc.LoadStore();
         return SmsExporter(ui).Export(doc.Records(), p.File("export.txt"),
                                       SecureFile::Place::Named);
     }},
};

class FullDiskWrites : public ::testing::TestWithParam<Writer> {
protected:
    // Runs with no limit on space, so every file starts out complete.
    void SetUp() override {
        RecordingUserInterface quiet;
        CSetting(profile.Paths()).SetIsHapus(1);
        CTextTemplates::EnsureFile(CTextTemplates::MyTextKind(), profile.Paths().MyTextPath());
        ASSERT_TRUE(profile.Write("contacts.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bob\r\n"
                                                  "TEL;TYPE=CELL:+4911\r\nEND:VCARD\r\n"));
        ASSERT_TRUE(profile.Write("export.txt", "old export"));
        CMarvosa_smsDoc doc(profile.Paths(), quiet);
        for (int i = 0; i < 3; ++i)
            doc.AddRecord(Record(i));
        ASSERT_TRUE(doc.SaveStore());
    }
    // The limit is static in SecureFile and outlives the fixture. Lifting it here keeps it from
    // the next test even when an ASSERT ends this one early.
    void TearDown() override { SecureFile::SetSpaceLeftForTesting(-1); }
    // Hidden files count too, so a temporary file whose name starts with a dot is noticed.
    QStringList Entries() const {
        return QDir(profile.Dir()).entryList(QDir::Files | QDir::Hidden);
    }

    TempProfile profile;
    RecordingUserInterface ui;
};

TEST_P(FullDiskWrites, FailsAndKeepsTheOldFile) {
    const Writer& w = GetParam();
    const QByteArray before = profile.Read(QString::fromLatin1(w.file));
    ASSERT_FALSE(before.isEmpty());
    const QStringList entries = Entries();
    // With 0 not even the first byte fits; with 100 a write can begin and is then cut off.
    for (const qint64 space : {qint64(0), qint64(100)}) {
        SCOPED_TRACE(space);
        SecureFile::SetSpaceLeftForTesting(space);
        EXPECT_FALSE(w.write(profile, ui));
        // What the failed write took is free again: its temporary file is gone or the file cut
        // back.
        EXPECT_EQ(SecureFile::TakeSpace(space + 1), space);
        SecureFile::SetSpaceLeftForTesting(-1);
        EXPECT_EQ(profile.Read(QString::fromLatin1(w.file)), before);
        EXPECT_EQ(Entries(), entries);
    }
    // With room again the same write goes through.
    EXPECT_TRUE(w.write(profile, ui));
    // Shows that the write does change the file, so the unchanged contents above came from the
    // failure.
    EXPECT_NE(profile.Read(QString::fromLatin1(w.file)), before);
}

INSTANTIATE_TEST_SUITE_P(Files, FullDiskWrites, ::testing::ValuesIn(kWriters),
                         [](const ::testing::TestParamInfo<Writer>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "store written whole" becomes "storewrittenwhole". They
                             // must stay unique without their spaces.
                             QString name = QString::fromLatin1(info.param.name);
                             name.remove(QLatin1Char(' '));
                             return name.toStdString();
                         });

} // namespace
