// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/CRegistry.h"
#include "QtPrinters.h"
#include "TempProfile.h"
#include "settings/RegistryFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

namespace {

const QString kKey = QStringLiteral("SOFTWARE\\Marvosa\\Marosms\\Setting");

class RegistryKey : public ::testing::Test {
protected:
    QString Path() const { return profile.Paths().RegistryPath(); }
    // Returns the registry file as text. The first two bytes, where a UTF-16 file has its byte
    // order mark, are skipped and the rest is counted in two-byte units: a file of 10 bytes gives
    // 4 units. A file that cannot be opened gives an empty string, so only call this once a key
    // has been created.
    QString FileText() const {
        QFile f(Path());
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        const QByteArray b = f.readAll();
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(b.constData() + 2),
                                  (b.size() - 2) / 2);
    }
    TempProfile profile;
};

TEST_F(RegistryKey, OpeningWithoutCreateNeedsTheKey) {
    CRegistry reg(Path());
    // Neither constructing a CRegistry nor a failed Open may create the file, which the exists
    // check below confirms.
    EXPECT_FALSE(reg.Open(RegRoot::LocalMachine, kKey, false));
    EXPECT_FALSE(reg.IsOpen());
    EXPECT_FALSE(QFileInfo::exists(Path()));
    // A closed key reads defaults and writes nothing.
    EXPECT_EQ(reg.ReadDword(QStringLiteral("x"), 5), 5);
    EXPECT_FALSE(reg.WriteString(QStringLiteral("x"), QStringLiteral("y")));
    EXPECT_FALSE(QFileInfo::exists(Path()));

    ASSERT_TRUE(reg.Open(RegRoot::LocalMachine, kKey, true));
    // A second object finds the key while the first is still open, so creating a key must reach
    // the file at once and not wait for a close.
    CRegistry again(Path());
    EXPECT_TRUE(again.Open(RegRoot::LocalMachine, kKey, false));
    // Two rules in one call: key names ignore case, and creating a deep key also makes its
    // parents, here SOFTWARE\Marvosa.
    EXPECT_TRUE(again.Open(RegRoot::LocalMachine, QStringLiteral("software\\MARVOSA"), false));
    // The same path under another root is a different key.
    EXPECT_FALSE(again.Open(RegRoot::CurrentUser, kKey, false));
}

TEST_F(RegistryKey, ReadsWriteTheirDefaultUnlessToldNot) {
    CRegistry reg(Path());
    ASSERT_TRUE(reg.Open(RegRoot::LocalMachine, kKey, true));

    // With NoDefault a read leaves the file alone. A missing number then comes back as 57072, so a
    // caller cannot tell it from a stored 57072 without ValueExists.
    EXPECT_EQ(reg.ReadDword(QStringLiteral("marker"), CRegistry::NoDefault), 57072);
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("marker")));
    EXPECT_EQ(reg.ReadString(QStringLiteral("text")), QString());
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("text")));

    // A read with a default stores that default when the value is missing. The signed -1 is
    // written as its 32-bit pattern, ffffffff.
    EXPECT_EQ(reg.ReadDword(QStringLiteral("n"), -1), -1);
    EXPECT_TRUE(FileText().contains(QStringLiteral("\"n\"=dword:ffffffff\r\n")));
    EXPECT_EQ(reg.ReadString(QStringLiteral("s"), QStringLiteral("")), QString());
    EXPECT_TRUE(FileText().contains(QStringLiteral("\"s\"=\"\"\r\n")));
    // The value exists by now, so the new default is neither returned nor stored.
    EXPECT_EQ(reg.ReadString(QStringLiteral("s"), QStringLiteral("other")), QString());

    // A value that is not four bytes cannot be read as a number.
    ASSERT_TRUE(reg.WriteString(QStringLiteral("wide"), QStringLiteral("12345")));
    EXPECT_EQ(reg.ReadDword(QStringLiteral("wide"), CRegistry::NoDefault), 57072);
    // The failed read must not replace or delete the string that is there.
    EXPECT_TRUE(reg.ValueExists(QStringLiteral("wide")));
}

TEST_F(RegistryKey, NamesThatCannotBeValuesAreRefused) {
    CRegistry reg(Path());
    ASSERT_TRUE(reg.Open(RegRoot::LocalMachine, kKey, true));
    // The file is line based, so a line break in a name would end its line. The second name,
    // written as it stands, would add a section header of its own for HKEY_LOCAL_MACHINE\X. The
    // empty name is refused too.
    for (const QString& name :
         {QString(), QStringLiteral("a\r\n[HKEY_LOCAL_MACHINE\\X]"), QStringLiteral("a\nb")}) {
        EXPECT_FALSE(reg.WriteDword(name, 1));
        EXPECT_FALSE(reg.WriteString(name, QStringLiteral("v")));
        EXPECT_FALSE(reg.ValueExists(name));
    }
    EXPECT_FALSE(FileText().contains(QStringLiteral("HKEY_LOCAL_MACHINE\\X")));
    // Key names follow the same rule: this one would close its header after A and open another for
    // B.
    EXPECT_FALSE(reg.Open(RegRoot::LocalMachine, QStringLiteral("A]\r\n[B"), true));
    EXPECT_FALSE(reg.Open(RegRoot::LocalMachine, QString(), true));
}

TEST_F(RegistryKey, SubkeysAreEnumeratedOnceToTheEnd) {
    // Created out of alphabetical order, and one of them two levels deep. The enumeration below
    // must return them sorted and list only direct children, so Bluetooth appears without Profile.
    for (const char* sub : {"Serial2", "IrDA", "Bluetooth\\Profile"}) {
        CRegistry reg(Path());
        ASSERT_TRUE(reg.Open(RegRoot::LocalMachine,
                             QStringLiteral("Drivers\\BuiltIn\\") + QLatin1String(sub), true));
    }
    CRegistry reg(Path());
    ASSERT_TRUE(reg.Open(RegRoot::LocalMachine, QStringLiteral("Drivers\\BuiltIn"), false));
    QStringList seen;
    // Starts with a leftover value to show that the calls overwrite it, and that reaching the end
    // clears it.
    QString name = QStringLiteral("junk");
    for (bool more = reg.FirstSubkey(name); more; more = reg.NextSubkey(name))
        seen.append(name);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Bluetooth"), QStringLiteral("IrDA"),
                                 QStringLiteral("Serial2")}));
    EXPECT_EQ(name, QString());
    // Past the end NextSubkey keeps returning false; only FirstSubkey starts again from the
    // beginning.
    EXPECT_FALSE(reg.NextSubkey(name));
    EXPECT_TRUE(reg.FirstSubkey(name));
    EXPECT_EQ(name, QStringLiteral("Bluetooth"));

    CRegistry leaf(Path());
    ASSERT_TRUE(leaf.Open(RegRoot::LocalMachine, QStringLiteral("Drivers\\BuiltIn\\IrDA"), false));
    // A key without subkeys ends at once, and name, which still held "Bluetooth", is cleared here
    // as well.
    EXPECT_FALSE(leaf.FirstSubkey(name));
    EXPECT_EQ(name, QString());
}

// Without --data-dir the file lives in a config folder that may not exist yet.
TEST(RegistryFolder, MissingFolderIsCreatedPrivate) {
    TempProfile profile;
    // Neither "config" nor "marvosa-sms" exists in the fresh profile, so Open has to create more
    // than one level.
    const QString path = profile.Dir() + QStringLiteral("/config/marvosa-sms/registry.reg");
    CRegistry reg(path);
    ASSERT_TRUE(reg.Open(RegRoot::LocalMachine, kKey, true));
    EXPECT_TRUE(reg.WriteDword(QStringLiteral("n"), 3));
    // These are Qt permission flags in hexadecimal, not octal modes: 0x0700 is read, write and
    // execute for the user. The mask drops the separate owner digit, 0x7000, and keeps user, group
    // and others.
    EXPECT_EQ(QFile::permissions(QFileInfo(path).absolutePath()) & 0x0777, 0x0700);
    // Reading with NoDefault makes sure the 3 comes from the stored value and not from a default.
    EXPECT_EQ(reg.ReadDword(QStringLiteral("n"), CRegistry::NoDefault), 3);
}

// The registry's lock file, like the store's: what a killed run or anyone else left there
// neither blocks a change nor is followed.
TEST_F(RegistryKey, LeftoverAndSymlinkedLockFiles) {
    const QString lock = Path() + QStringLiteral(".lock");
    // Modify hands the document to the callback and reports through its result whether the change
    // was made. Any failure text goes to error.
    const auto change = [&](QString* error) {
        return RegistryFile::Modify(
            Path(),
            [](RegDocument& d) { return d.CreateKey(QStringLiteral("HKEY_CURRENT_USER\\A")); },
            error);
    };
    // An ordinary leftover file with content must not count as a held lock. The change succeeds,
    // and the lock file is gone afterwards.
    ASSERT_TRUE(profile.Write(QStringLiteral("registry.reg.lock"), "junk"));
    QString error;
    EXPECT_TRUE(change(&error)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(lock));

    const QString target = profile.File(QStringLiteral("elsewhere"));
    // The target does not exist, so opening the lock through the link with creation allowed would
    // make it. That is what the check on target below rules out.
    ASSERT_TRUE(QFile::link(target, lock));
    error.clear();
    // Uses key B because A is already stored by the first change. The file can therefore be
    // loaded, and a missing B shows that the refused change wrote nothing.
    EXPECT_FALSE(RegistryFile::Modify(
        Path(), [](RegDocument& d) { return d.CreateKey(QStringLiteral("HKEY_CURRENT_USER\\B")); },
        &error));
    EXPECT_TRUE(error.contains(lock + QStringLiteral(" is a symbolic link")))
        << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_FALSE(RegistryFile::Load(Path())->HasKey(QStringLiteral("HKEY_CURRENT_USER\\B")));
}

} // namespace
