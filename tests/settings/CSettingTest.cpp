// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/CSetting.h"
#include "QtPrinters.h"
#include "TempProfile.h"
#include "settings/CRegistry.h"
#include "settings/RegDocument.h"
#include "settings/RegistryFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <limits>

namespace {

// Has no root, since CRegistry::Open takes that as a separate argument; Stored() adds it for
// RegDocument. The closing backslash lets a key such as History be appended directly.
const QString kMarosms = QStringLiteral("SOFTWARE\\Marvosa\\Marosms\\");

// MRSMS_TEST_DATA has to be a string literal, because it is joined with the next one at compile
// time. The bytes are returned undecoded, since a test compares the file's encoding and line ends
// too.
QByteArray Fixture(const char* name) {
    QFile f(QStringLiteral(MRSMS_TEST_DATA "/settings/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// Skips the two bytes of the byte order mark and halves the rest to get the number of code units:
// 202 bytes make 100. The bytes are read as char16_t in place, so this relies on a little-endian
// machine.
QString DecodeUtf16Le(const QByteArray& bytes) {
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                              (bytes.size() - 2) / 2);
}

// The helpers reach the file below CSetting at three levels: raw bytes, parsed document and single
// registry values. A test can thus prepare or check the file without relying on the class it is
// testing.
class SettingsFile : public ::testing::Test {
protected:
    QString RegistryPath() const { return profile.Paths().RegistryPath(); }
    // A file that does not exist or cannot be opened gives an empty array and no test failure, so
    // the result can be compared directly.
    QByteArray FileBytes() const {
        QFile f(RegistryPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The QFile is closed when the function returns, so the bytes are on disk before the test
    // continues. The ASSERT only leaves this helper: the calling test records the failure but runs
    // on.
    void PutFile(const QByteArray& bytes) const {
        QFile f(RegistryPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    RegDocument Document() const { return RegDocument::Parse(FileBytes()).value_or(RegDocument()); }
    // The pointer leads into doc, so the document must outlive it. Passing Document() directly
    // works only if the result is used within the same expression, as in Stored(Document(),
    // ...)->Text().
    const RegValue* Stored(const RegDocument& doc, const QString& key, const QString& name) const {
        return doc.FindValue(QStringLiteral("HKEY_LOCAL_MACHINE\\") + kMarosms + key, name);
    }
    // Returns the number as the file holds it, without the translation that GetSortListSms
    // applies.
    qint32 RawDword(const QString& key, const QString& name) const {
        CRegistry reg(RegistryPath());
        EXPECT_TRUE(reg.Open(RegRoot::LocalMachine, kMarosms + key, false));
        return reg.ReadDword(name, CRegistry::NoDefault);
    }
    // Stores a number without going through a setter of CSetting, so a test can choose the stored
    // form itself.
    void PutRawDword(const QString& key, const QString& name, qint32 value) const {
        CRegistry reg(RegistryPath());
        ASSERT_TRUE(reg.Open(RegRoot::LocalMachine, kMarosms + key, true));
        ASSERT_TRUE(reg.WriteDword(name, value));
    }

    // GoogleTest builds a new fixture object for each test, so every test starts with its own
    // profile.
    TempProfile profile;
};

// The list keeps a signed key; the file keeps 10 + |k| for the opposite direction.
// Settings that anyone could have written choose what is deleted and which address book is
// read: they are not used (the defaults hold) and not written to.
TEST_F(SettingsFile, SettingsAnyoneMayWriteAreNotUsed) {
    // Write access to the folder counts as much as write access to the file, because whoever may
    // write to a folder can replace the files in it.
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "folder" : "file");
        const QString path = folder ? profile.Dir() : RegistryPath();
        const QFile::Permissions mode = QFileInfo(path).permissions();
        // Stores 1 because the default is 0: the two results below then tell whether the file was
        // used.
        ASSERT_TRUE(CSetting(profile.Paths()).SetIsHapus(1));
        const QByteArray before = FileBytes();
        // Only the write bit for others is added; the remaining mode stays, so this bit alone must
        // cause the refusal.
        ASSERT_TRUE(QFile::setPermissions(path, mode | QFile::WriteOther));
        EXPECT_EQ(CSetting(profile.Paths()).GetIsHapus(), 0);
        EXPECT_FALSE(CSetting(profile.Paths()).SetIsHapus(0));
        // Neither the read nor the refused write may touch the file, so not even a default is
        // stored while the bit is set.
        EXPECT_EQ(FileBytes(), before);
        // With the old mode back, the untouched value 1 counts again. The second round needs this
        // too, as it uses the same profile and starts with a write that has to succeed.
        ASSERT_TRUE(QFile::setPermissions(path, mode));
        EXPECT_EQ(CSetting(profile.Paths()).GetIsHapus(), 1);
    }
}

// A stored number above 10 stands for a negative key: 12 is read as -2 and 14 as -4. A stored 10
// would be minus zero by that rule, so it is read as 10 itself.
TEST_F(SettingsFile, SortKeyIsStoredNonNegative) {
    const struct {
        qint32 stored;
        int key;
    } reads[] = {{12, -2}, {10, 10}, {11, -1}, {14, -4}, {1, 1}, {4, 4}, {0, 0}};
    for (const auto& c : reads) {
        PutRawDword(QStringLiteral("Setting"), QStringLiteral("SortListSms"), c.stored);
        EXPECT_EQ(CSetting(profile.Paths()).GetSortListSms(), c.key) << "stored " << c.stored;
    }
    const struct {
        int key;
        qint32 stored;
    } writes[] = {{-3, 13}, {-1, 11}, {-4, 14}, {3, 3}, {10, 10}};
    // Checked in both directions: -3 must be stored as 13 and come back as -3. The last case
    // leaves 10 in the file, which the end of the test relies on.
    for (const auto& c : writes) {
        CSetting settings(profile.Paths());
        ASSERT_TRUE(settings.SetSortListSms(c.key));
        EXPECT_EQ(RawDword(QStringLiteral("Setting"), QStringLiteral("SortListSms")), c.stored);
        EXPECT_EQ(settings.GetSortListSms(), c.key);
    }
    // A key whose stored form would not fit is refused rather than wrapped.
    EXPECT_FALSE(CSetting(profile.Paths()).SetSortListSms(std::numeric_limits<int>::min()));
    // The lowest int has no positive counterpart, so 10 + |k| cannot be formed for it. The refused
    // call must leave the 10 from the loop in place.
    EXPECT_EQ(CSetting(profile.Paths()).GetSortListSms(), 10);
}

TEST_F(SettingsFile, HistorySlotsAreReadWithoutBeingCreated) {
    CSetting settings(profile.Paths());
    EXPECT_EQ(settings.GetHistory(7), QString());
    // Unlike the getters of the preferences, reading a history slot does not store a default.
    EXPECT_EQ(Stored(Document(), QStringLiteral("History"), QStringLiteral("7")), nullptr);

    ASSERT_TRUE(settings.SetHistory(3, QStringLiteral("Budi <+628123>")));
    EXPECT_EQ(settings.GetHistory(3), QStringLiteral("Budi <+628123>"));
    EXPECT_EQ(Stored(Document(), QStringLiteral("History"), QStringLiteral("3"))->Text(),
              QStringLiteral("Budi <+628123>"));

    // Only the fifteen slots exist.
    EXPECT_FALSE(settings.SetHistory(15, QStringLiteral("x")));
    // Tries the number just below the range, as the line above tries the one just past its end,
    // slots being numbered 0 to 14.
    EXPECT_FALSE(settings.SetHistory(-1, QStringLiteral("x")));
    EXPECT_EQ(Stored(Document(), QStringLiteral("History"), QStringLiteral("15")), nullptr);

    // Clearing writes an empty text into each slot and removes none, so slot 7, which was only
    // ever read here, exists afterwards.
    ASSERT_TRUE(settings.ClearHistory());
    const RegDocument doc = Document();
    for (int slot = 0; slot < CSetting::kHistorySlots; ++slot) {
        const RegValue* v = Stored(doc, QStringLiteral("History"), QString::number(slot));
        ASSERT_NE(v, nullptr) << slot;
        EXPECT_EQ(*v, RegValue::Sz(QString::number(slot), QString()));
    }
}

// An existing value is returned as it is, never replaced by the default; one that is not four
// bytes reads as the NoDefault marker.
TEST_F(SettingsFile, ExistingValuesWinOverDefaults) {
    // Plain bytes without a byte order mark and with bare line feeds must be accepted too. The
    // value isHapus is deliberately text where a number is expected.
    PutFile(QStringLiteral("Windows Registry Editor Version 5.00\n\n"
                           "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Marvosa\\Marosms\\Setting]\n"
                           "\"isHapus\"=\"abcdef\"\n"
                           "\"isSaveToSent\"=dword:00000000\n"
                           "\"Connection\"=\"\"\n"
                           "\"timeout\"=\"5000\"\n")
                .toUtf8());
    const CSetting settings(profile.Paths());
    EXPECT_EQ(settings.GetIsHapus(), CRegistry::NoDefault);
    // Together with the line above this pins the marker's number, so a changed constant is
    // noticed.
    EXPECT_EQ(settings.GetIsHapus(), 57072);
    EXPECT_EQ(settings.GetIsSaveToSent(), 0);
    // An empty text counts as an existing value, so the default "BTC1:" must not take its place.
    EXPECT_EQ(settings.GetConnection(), QString());
    EXPECT_EQ(settings.GetTimeout(), QStringLiteral("5000"));
    // The value of the wrong type must still be in the file: reading it neither converts nor
    // repairs it.
    EXPECT_EQ(Stored(Document(), QStringLiteral("Setting"), QStringLiteral("isHapus"))->Text(),
              QStringLiteral("abcdef"));
}

TEST_F(SettingsFile, HandheldExportLoadsAsItIs) {
    const QByteArray original = Fixture("handheld-export.reg");
    PutFile(original);
    CSetting settings(profile.Paths());
    EXPECT_EQ(settings.GetTimeout(), QStringLiteral("20000"));
    EXPECT_EQ(settings.GetConnection(), QStringLiteral("COM3:"));
    EXPECT_EQ(settings.GetIsHapus(), 1);
    EXPECT_EQ(settings.GetSuaraRec(), QStringLiteral("\\Program Files\\Marosms\\finish_rec.wav"));
    EXPECT_EQ(settings.GetSortListSms(), -2);
    EXPECT_EQ(settings.GetNumLimitPreviewSms(), 20);
    EXPECT_EQ(settings.GetHistory(0), QStringLiteral("Budi <+628123456789>"));
    EXPECT_EQ(settings.GetHistory(2), QString());
    EXPECT_EQ(settings.GetSignature(), QStringLiteral("Sent from \"my\" PDA"));
    EXPECT_EQ(settings.GetIsQuoteSms(), 1);
    // Reading only what is there leaves the file as it was.
    EXPECT_EQ(FileBytes(), original);

    // A change and a first read rewrite their own lines and keep everything else, in the
    // file's own encoding and line ends.
    ASSERT_TRUE(settings.SetIsHapus(0));
    // The export has no such value, so this read returns the default 1 and adds a line to the
    // file, which the expected text below takes into account.
    EXPECT_EQ(settings.GetIsSaveToSent(), 1);
    // The expected text is the original with just two edits, so any other difference in the file,
    // including order or spacing, fails the comparison.
    QString expected = DecodeUtf16Le(original);
    expected.replace(QStringLiteral("\"isHapus\"=dword:00000001"),
                     QStringLiteral("\"isHapus\"=dword:00000000"));
    // The new value is expected directly after this line and with the same CRLF ending, not at the
    // end of the file.
    expected.replace(
        QStringLiteral("6e,00,74,00,73,00,00,00\r\n"),
        QStringLiteral("6e,00,74,00,73,00,00,00\r\n\"isSaveToSent\"=dword:00000001\r\n"));
    EXPECT_EQ(DecodeUtf16Le(FileBytes()), expected);
}

TEST_F(SettingsFile, TextsThatLookLikeFileSyntaxStayTexts) {
    // Written without escaping, this text would end the signature's line, open the Setting key
    // again and switch IsActivePass on. The last check, which expects 0, would then read 1.
    const QString evil = QStringLiteral("Regards\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Marvosa\\Marosms"
                                        "\\Setting]\r\n\"IsActivePass\"=dword:00000001\r\n");
    CSetting settings(profile.Paths());
    ASSERT_TRUE(settings.SetSignature(evil));
    ASSERT_TRUE(settings.SetSmsPrefix(QStringLiteral("\"quoted\" \\ and ]")));
    const CSetting reread(profile.Paths());
    EXPECT_EQ(reread.GetSignature(), evil);
    EXPECT_EQ(reread.GetSmsPrefix(), QStringLiteral("\"quoted\" \\ and ]"));
    EXPECT_EQ(reread.GetIsActivePass(), 0);
}

// A change made on disk by someone else (another process, an editor) shows at the next read,
// even when it keeps the file's size.
TEST_F(SettingsFile, ChangesOnDiskAreSeenAtTheNextRead) {
    CSetting settings(profile.Paths());
    ASSERT_TRUE(settings.SetTimeout(QStringLiteral("5000")));
    // This read makes sure the object has already loaded the file before it is changed, so a
    // remembered copy would show up as the old value below.
    ASSERT_EQ(settings.GetTimeout(), QStringLiteral("5000"));
    // Each number has four digits like the 5000 before it, so the file's length cannot give the
    // change away. Three quick rounds make it likelier that a change missed now and then is
    // caught.
    for (const char* next : {"6000", "7000", "8000"}) {
        QString text = DecodeUtf16Le(FileBytes());
        text.replace(QRegularExpression(QStringLiteral("\"timeout\"=\"\\d+\"")),
                     QStringLiteral("\"timeout\"=\"%1\"").arg(QLatin1String(next)));
        QFile f(RegistryPath()); // rewritten in place: same inode, same size
        // ReadWrite does not truncate, and the new text is exactly as long as the old, so writing
        // from the start replaces all of it.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray bytes("\xFF\xFE", 2);
        bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        f.write(bytes);
        // The object is still in scope, so without the close the bytes could sit in its buffer
        // while the getter reads the old text.
        f.close();
        EXPECT_EQ(settings.GetTimeout(), QLatin1String(next));
    }
}

// The file is the user's alone, and a reader that has the old file open keeps reading the old
// text whole: the new one takes its place only when complete.
TEST_F(SettingsFile, FileIsPrivateAndReplacedWhole) {
    // A header without any keys is already a valid registry file, so the setter below changes it
    // and does not put it aside.
    const QByteArray old = "Windows Registry Editor Version 5.00\r\n\r\n";
    PutFile(old);
    // Starts with a file that group and others may read, so the check below shows that saving
    // removes those rights.
    QFile::setPermissions(RegistryPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                              QFile::ReadOther);
    // Opened before the save and read only after it. This handle stays on the old file when
    // another takes over its name, but would show new text if the file were rewritten in place.
    QFile reader(RegistryPath());
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));

    ASSERT_TRUE(CSetting(profile.Paths()).SetConnection(QStringLiteral("/dev/rfcomm0")));
    EXPECT_EQ(reader.readAll(), old);
    // Qt reports the rights of the current user separately from those of the owner, so a file with
    // mode 0600 that belongs to the user has all four flags.
    EXPECT_EQ(QFile::permissions(RegistryPath()),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    EXPECT_EQ(QDir(profile.Dir()).entryList(QDir::Files),
              QStringList{QStringLiteral("registry.reg")}); // no temporary file, no lock left
    EXPECT_EQ(CSetting(profile.Paths()).GetConnection(), QStringLiteral("/dev/rfcomm0"));
}

// The reverse of DecodeUtf16Le. It copies the code units as they lie in memory, so it too gives
// little-endian text only on a little-endian machine.
QByteArray Utf16(const QString& text) {
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return bytes;
}

// A file that cannot be taken as a registry file (another program's, garbage, a folder, an
// export cut short) is never overwritten: it is kept aside, the defaults hold, a new file takes
// the changes, and the user is told once, also when the lock it had switched on is off now.
TEST_F(SettingsFile, UnreadableFileIsKeptAsideAndANewOneTakesTheChanges) {
    const QString setting =
        QStringLiteral("[HKEY_LOCAL_MACHINE\\") + kMarosms + QStringLiteral("Setting]\r\n");
    // The last row needs only its run of x to pass the limit, as that alone is one byte longer
    // than kMaxLineBytes. Its lock line comes before the long one and is well formed, so the
    // notice can still be expected to mention the lock.
    const struct {
        const char* name;
        // The garbage row states its length of 12, because it begins with a zero byte and would
        // otherwise be taken as empty, which is not the same as null.
        QByteArray bytes; // null: a folder
        bool lockWasOn;
    } cases[] = {
        {"another program's", "[General]\nConnection=/dev/ttyUSB0\n", false},
        {"garbage", QByteArray("\x00\xff\x13\x80garbage\x00", 12), false},
        {"a folder", QByteArray(), false},
        {"an export without its header, the lock on",
         Utf16(setting + QStringLiteral("\"IsActivePass\"=dword:00000001\r\n")), true},
        {"an export with a line over the limit, the lock on",
         "Windows Registry Editor Version 5.00\r\n\r\n" + setting.toUtf8() +
             "\"IsActivePass\"=dword:00000001\r\n\"Signature\"=\"" +
             QByteArray(RegDocument::kMaxLineBytes + 1, 'x') + "\"\r\n",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bytes.isNull()) {
            ASSERT_TRUE(QDir(profile.Dir()).mkdir(QStringLiteral("registry.reg")));
        } else {
            PutFile(c.bytes);
        }
        CSetting settings(profile.Paths());
        // These reads are what makes the program look at the file and move it away, so the folder
        // is listed only after them. The default 0 holds even where the old file had the lock on.
        EXPECT_EQ(settings.GetIsActivePass(), 0);
        EXPECT_EQ(settings.GetConnection(), QStringLiteral("BTC1:"));
        // The end of the name is left open by a wildcard, and AllEntries is needed because in one
        // case the thing kept is a folder. Exactly one match shows that the second getter did not
        // put anything aside again.
        const QStringList kept = QDir(profile.Dir())
                                     .entryList({QStringLiteral("registry.reg.unreadable-*")},
                                                QDir::AllEntries | QDir::Hidden);
        ASSERT_EQ(kept.size(), 1);
        const QString keptPath = QDir(profile.Dir()).filePath(kept.first());
        if (c.bytes.isNull()) {
            EXPECT_TRUE(QFileInfo(keptPath).isDir());
        } else {
            QFile f(keptPath);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), c.bytes);
        }
        // Taking the notice also clears it, so the same call a few lines below must return
        // nothing.
        const QString notice = RegistryFile::TakeNotice(RegistryPath());
        EXPECT_TRUE(notice.contains(RegistryPath())) << notice.toStdString();
        EXPECT_TRUE(notice.contains(keptPath)) << notice.toStdString();
        EXPECT_EQ(notice.contains(QStringLiteral("password lock")), c.lockWasOn)
            << notice.toStdString();
        EXPECT_TRUE(RegistryFile::TakeNotice(RegistryPath()).isEmpty());

        ASSERT_TRUE(settings.SetConnection(QStringLiteral("/dev/ttyUSB1")));
        EXPECT_EQ(CSetting(profile.Paths()).GetConnection(), QStringLiteral("/dev/ttyUSB1"));
        EXPECT_TRUE(RegDocument::Parse(FileBytes()).has_value());
        // Saving to the new file must not raise another notice, as there is nothing left to put
        // aside.
        EXPECT_TRUE(RegistryFile::TakeNotice(RegistryPath()).isEmpty());

        // Whichever kind was kept, one of these two calls removes it. All cases share one profile,
        // so a leftover would break the next case, which expects a single kept entry and a free
        // name.
        QDir(keptPath).removeRecursively();
        QFile::remove(keptPath);
        QFile::remove(RegistryPath());
    }
}

// Exports of the handheld's registry editor, old and new, are registry files: read as they are.
TEST_F(SettingsFile, RegistryExportsAreReadAsTheyAre) {
    const QByteArray body = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Marvosa\\Marosms\\Setting]\r\n"
                            "\"Connection\"=\"COM3:\"\r\n\"IsActivePass\"=dword:00000001\r\n";
    // The same content comes with the older header, with the newer one in 8-bit text, and with the
    // newer one in UTF-16 behind a byte order mark.
    for (const QByteArray& file :
         {QByteArray("REGEDIT4\r\n\r\n") + body,
          QByteArray("Windows Registry Editor Version 5.00\r\n\r\n") + body,
          Utf16(QString::fromLatin1("Windows Registry Editor Version 5.00\r\n\r\n" + body))}) {
        PutFile(file);
        CSetting settings(profile.Paths());
        EXPECT_EQ(settings.GetConnection(), QStringLiteral("COM3:"));
        EXPECT_EQ(settings.GetIsActivePass(), 1);
        // Holds because both values read above are in the file; reading one that is absent would
        // add its default.
        EXPECT_EQ(FileBytes(), file);
        EXPECT_TRUE(RegistryFile::TakeNotice(RegistryPath()).isEmpty());
        // The pattern matches anything named after the registry file with a further ending, such
        // as a copy kept aside, but not registry.reg itself.
        EXPECT_EQ(QDir(profile.Dir()).entryList({QStringLiteral("registry.reg.*")}), QStringList());
    }
}

TEST(SettingsLocation, RegistryFileFollowsTheDataFolder) {
    TempProfile profile;
    // A variable that is not set gives a null array, one that is set but empty gives an empty one.
    // The isNull check below keeps these apart, so the environment is restored exactly.
    const QByteArray saved = qgetenv("MRSMS_HOME");
    qputenv("MRSMS_HOME", profile.Dir().toUtf8());
    // The folder is looked up here, while the variable points to the profile. The old value is put
    // back before any check runs, so a failing one cannot leave the variable changed for other
    // tests.
    const DataPaths paths = DataPaths::Resolve();
    if (saved.isNull())
        qunsetenv("MRSMS_HOME");
    else
        qputenv("MRSMS_HOME", saved);
    CSetting settings(paths);
    EXPECT_EQ(settings.RegistryFile(), profile.Dir() + QStringLiteral("/registry.reg"));
    // This first read also stores its default and so creates the file, which is why the check for
    // its existence comes last.
    EXPECT_EQ(settings.GetSuaraNewMsg(), profile.Dir() + QStringLiteral("/newmsg.wav"));
    EXPECT_TRUE(QFileInfo::exists(profile.Dir() + QStringLiteral("/registry.reg")));
}

} // namespace
