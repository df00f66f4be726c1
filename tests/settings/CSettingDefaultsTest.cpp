// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtPrinters.h"
#include "TempProfile.h"
#include "settings/CSetting.h"
#include "settings/RegDocument.h"
#include "settings/SettingTable.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QVariant>

#include <functional>

namespace {

// One preference: where it lives, its type and default, and how the program reads and writes
// it. "@" in a text default stands for the data folder.
struct Preference {
    // Last part of the registry path. Several rows share one key, so a row is identified by key
    // and name together.
    const char* key;
    const char* name;
    // kRegDword or kRegSz. The tests branch on it to decide whether the stored value is compared
    // as a number or as text.
    quint32 type;
    // Holds an int in number rows and a QString in text rows. The "@" stays in it unreplaced:
    // Expected() fills in the folder, while the table test compares the raw text.
    QVariant defaultValue;
    // The accessors capture nothing and take the CSetting as an argument, so one row can be run
    // against a new profile in each test.
    std::function<QVariant(const CSetting&)> get;
    std::function<bool(CSetting&, const QVariant&)> set; // empty for read-only values
};

// X is pasted onto Get and Set, so IsHapus calls GetIsHapus and SetIsHapus. The cast to int gives
// each default the same QVariant type, whether it is written as 1, -1 or 0x00FFF3BD.
#define DW(key, name, def, X)                                                                      \
    Preference {                                                                                   \
        key, name, kRegDword, QVariant(int(def)),                                                  \
            [](const CSetting& s) { return QVariant(s.Get##X()); },                                \
            [](CSetting& s, const QVariant& v) { return s.Set##X(v.toInt()); }                     \
    }
// The nullptr becomes an empty std::function, which converts to false. Writable() leaves such a
// row out, and the table test expects its spec not to be writable.
#define DW_READONLY(key, name, def, X)                                                             \
    Preference {                                                                                   \
        key, name, kRegDword, QVariant(int(def)),                                                  \
            [](const CSetting& s) { return QVariant(s.Get##X()); }, nullptr                        \
    }
// QStringLiteral takes only a string literal, so def has to be written out in the row and cannot
// be a variable.
#define SZ(key, name, def, X)                                                                      \
    Preference {                                                                                   \
        key, name, kRegSz, QVariant(QStringLiteral(def)),                                          \
            [](const CSetting& s) { return QVariant(s.Get##X()); },                                \
            [](CSetting& s, const QVariant& v) { return s.Set##X(v.toString()); }                  \
    }
// The one argument is used twice: as text for the value's name in the registry and as the member
// of ColumnWidths, so both must be spelled alike. The setter takes a whole ColumnWidths, so the
// lambda reads the current one, changes a single member and writes it back; otherwise the other
// three widths would be reset.
#define COLUMN(name, def)                                                                          \
    Preference {                                                                                   \
        "Setting", #name, kRegDword, QVariant(int(def)),                                           \
            [](const CSetting& s) { return QVariant(s.GetColumnWidths().name); },                  \
            [](CSetting& s, const QVariant& v) {                                                   \
                ColumnWidths w = s.GetColumnWidths();                                              \
                w.name = v.toInt();                                                                \
                return s.SetColumnWidths(w);                                                       \
            }                                                                                      \
    }

// The expected values are written out here and not taken from SettingTable, so that a default
// changed in the table by mistake fails a test. A new setting needs a row in both places, because
// the table test compares their sizes as well as their contents.
const Preference kPreferences[] = {
    SZ("Setting", "timeout", "10000", Timeout),
    SZ("Setting", "Connection", "BTC1:", Connection),
    DW("Setting", "isHapus", 0, IsHapus),
    DW("Setting", "isSaveToSent", 1, IsSaveToSent),
    SZ("Setting", "suara_rec", "@/finish_rec.wav", SuaraRec),
    SZ("Setting", "suara_sent", "@/sent.wav", SuaraSent),
    SZ("Setting", "suara_newmsg", "@/newmsg.wav", SuaraNewMsg),
    DW("Setting", "isSuaraOn", 1, IsSuaraOn),
    DW("Setting", "isSuaraRecOn", 1, IsSuaraRecOn),
    DW("Setting", "isSuaraSentOn", 1, IsSuaraSentOn),
    DW("Setting", "isSuaraNewMsgOn", 1, IsSuaraNewMsgOn),
    DW("Setting", "isSuaraTapIconOn", 0, IsSuaraTapIconOn),
    DW("Setting", "noFilter", 0, NoFilter),
    DW("Setting", "noCategoryContact", 0, NoCategoryContact),
    DW("Setting", "noFilterShowSms", 0, NoFilterShowSms),
    COLUMN(colTgl, 40),
    COLUMN(colJam, 44),
    COLUMN(colPen, 79),
    COLUMN(colIsi, 62),
    DW("Setting", "SortListSms", 1, SortListSms),
    SZ("Setting", "DialerSkin", "chess-w", DialerSkin),
    DW("Setting", "IsActivePass", 0, IsActivePass),
    DW("Setting", "IsMaskPass", 0, IsMaskPass),
    SZ("Setting", "Password", "", Password),
    DW("Setting", "IsGetSmsWhenActive", 0, IsGetSmsWhenActive),
    DW("Setting", "IsShowSplash", 0, IsShowSplash),
    DW("Setting", "IsLedOnNewSms", 0, IsLedOnNewSms),
    DW("Setting", "IsLimitPreviewSms", 1, IsLimitPreviewSms),
    DW("Setting", "NumLimitPreviewSms", 10, NumLimitPreviewSms),
    DW("Setting", "IsConfirmReplaceSyncContact", 0, IsConfirmReplaceSyncContact),
    DW("Setting", "IsConfirmAddSyncContact", 0, IsConfirmAddSyncContact),
    SZ("Setting", "ContactsFile", "", ContactsFile),
    DW("Setting", "IsNoPhoneOffered", 0, IsNoPhoneOffered),
    SZ("Font", "FontFace", "Tahoma", FontFace),
    DW("Font", "FontSize", 8, FontSize),
    DW("Font", "IsClearType", 0, IsClearType),
    DW("Scheduler", "IsScheduled", 0, IsScheduled),
    DW("Scheduler", "SchedulerHour", 0, SchedulerHour),
    DW("Scheduler", "SchedulerMinute", 5, SchedulerMinute),
    DW_READONLY("Scheduler", "IsScheduledDay", 0, IsScheduledDay),
    DW_READONLY("Scheduler", "IsScheduledAM", 1, IsScheduledAM),
    DW_READONLY("Scheduler", "SchedulerHourDay", 0, SchedulerHourDay),
    DW_READONLY("Scheduler", "SchedulerMinuteDay", 0, SchedulerMinuteDay),
    DW("Theme", "bgColor", 0x00FFF3BD, BgColor),
    DW("Sms", "IsQuoteSms", 0, IsQuoteSms),
    DW("Sms", "IsShowSenderForwardSms", 0, IsShowSenderForwardSms),
    SZ("Sms", "Signature", "", Signature),
    DW("Sms", "IsCutQuotedSms", 0, IsCutQuotedSms),
    DW("Sms", "NumCutQuotedSms", 40, NumCutQuotedSms),
    DW("Sms", "IsConfirmDelSms", 0, IsConfirmDelSms),
    DW("Sms", "IsSmsPrefix", 0, IsSmsPrefix),
    SZ("Sms", "SmsPrefix", "", SmsPrefix),
    DW("Sms", "IsSaveSmsPrefix", 0, IsSaveSmsPrefix),
    DW("ButtonMapper", "IsAktifButMapper", 0, IsAktifButMapper),
    DW("ButtonMapper", "Button1", -1, Button1),
    DW("ButtonMapper", "Button2", -1, Button2),
    DW("ButtonMapper", "Button3", -1, Button3),
    DW("ButtonMapper", "Button4", -1, Button4),
    DW("WindowPos", "Bottom", 180, Bottom),
};

// GoogleTest finds this function by argument lookup and uses it to show a parameter, for example
// as Setting\timeout, where it would otherwise dump the bytes of the struct.
void PrintTo(const Preference& p, std::ostream* os) {
    *os << p.key << "\\" << p.name;
}

// For a row of the key "Font" this gives HKEY_LOCAL_MACHINE\SOFTWARE\Marvosa\Marosms\Font.
// RegDocument is searched by the full path with the root's name in front.
QString KeyPath(const Preference& p) {
    return QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Marvosa\\Marosms\\") +
           QLatin1String(p.key);
}

// Parses the file from disk without going through CSetting, so a test sees what was really stored
// and not what the object remembers.
RegDocument ReadBack(const TempProfile& profile) {
    QFile f(profile.Paths().RegistryPath());
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    std::optional<RegDocument> doc = RegDocument::Parse(f.readAll());
    EXPECT_TRUE(doc.has_value());
    // A failed parse has already been recorded by the EXPECT above. The empty document lets the
    // test go on to its own null check, where using the missing value directly would be an error.
    return doc.value_or(RegDocument());
}

QVariant Expected(const Preference& p, const TempProfile& profile) {
    // With the profile in /tmp/p, "@/sent.wav" becomes /tmp/p/sent.wav. The folder differs from
    // run to run, so the table of preferences cannot hold the final text.
    if (p.type == kRegSz)
        return QVariant(p.defaultValue.toString().replace(QStringLiteral("@"), profile.Dir()));
    return p.defaultValue;
}

// Has no state of its own: each test body makes its own TempProfile, so no row can find a value
// that another row has written.
class PreferenceTest : public ::testing::TestWithParam<Preference> {};

// The first read returns the default and leaves it in the file with its type; other values of
// the key stay uncreated.
TEST_P(PreferenceTest, FirstReadWritesItsDefault) {
    const Preference& p = GetParam();
    TempProfile profile;
    // The object is const, yet the getter called next is expected to write to the file. The
    // profile is declared first, so it is destroyed after the settings that use its paths.
    const CSetting settings(profile.Paths());
    EXPECT_EQ(p.get(settings), Expected(p, profile));

    // Must come after the getter call, since it is that read which puts the value into the file.
    const RegDocument doc = ReadBack(profile);
    const RegValue* stored = doc.FindValue(KeyPath(p), QLatin1String(p.name));
    ASSERT_NE(stored, nullptr) << p.name;
    EXPECT_EQ(stored->type, p.type);
    // Text is compared after Text() has decoded it; a number is compared as a whole RegValue,
    // which covers name, type and data at once.
    if (p.type == kRegSz) {
        EXPECT_EQ(stored->Text(), Expected(p, profile).toString());
    } else {
        EXPECT_EQ(*stored, RegValue::Dword(QLatin1String(p.name), p.defaultValue.toInt()));
    }

    // The four column widths are read together.
    const auto isColumn = [](const Preference& q) {
        // The comparison is case-sensitive, so it matches colTgl, colJam, colPen and colIsi but
        // not Connection or ContactsFile.
        return QLatin1String(q.name).startsWith(QLatin1String("col"));
    };
    // Reading timeout must leave every other row absent; reading colTgl may create the other three
    // widths but nothing else. Comparing names alone is enough to skip the row itself, because no
    // name occurs under two keys in kPreferences.
    for (const Preference& other : kPreferences) {
        if (QLatin1String(other.name) != QLatin1String(p.name) &&
            !(isColumn(p) && isColumn(other))) {
            EXPECT_EQ(doc.FindValue(KeyPath(other), QLatin1String(other.name)), nullptr)
                << other.name << " was created by reading " << p.name;
        }
    }
}

// A setter writes the value its getter reads, under the same name and type, and a second
// CSetting (as another page would make) sees it.
class WritablePreferenceTest : public ::testing::TestWithParam<Preference> {};

// Filters the rows before the suite is built, so the four read-only rows make no test at all in
// the setter suite, where they would call an empty function.
std::vector<Preference> Writable() {
    std::vector<Preference> rows;
    for (const Preference& p : kPreferences) {
        if (p.set)
            rows.push_back(p);
    }
    return rows;
}

TEST_P(WritablePreferenceTest, SetterAndGetterMeet) {
    const Preference& p = GetParam();
    TempProfile profile;
    CSetting writer(profile.Paths());
    // The text contains quotes and backslashes, which have a meaning in the file's syntax, so a
    // setter that did not escape them would fail to read back. The number 7 is not the default of
    // any row, so a setter that did nothing would be noticed.
    const QVariant value =
        p.type == kRegSz ? QVariant(QStringLiteral("C:\\a \"b\" c")) : QVariant(int(7));
    ASSERT_TRUE(p.set(writer, value));
    // A fresh CSetting has to take the value from the file; asking the writer again could be
    // answered from its own memory.
    EXPECT_EQ(p.get(CSetting(profile.Paths())), value);
    const RegDocument doc = ReadBack(profile);
    const RegValue* stored = doc.FindValue(KeyPath(p), QLatin1String(p.name));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->type, p.type);
}

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique, so
// the backslash used by PrintTo will not do. The row for suara_rec becomes Setting_suara_rec.
std::string RowName(const ::testing::TestParamInfo<Preference>& info) {
    return std::string(info.param.key) + "_" + info.param.name;
}

// The first-read test runs for every row, read-only ones included; the setter test below runs only
// for rows that have a setter.
INSTANTIATE_TEST_SUITE_P(AllValues, PreferenceTest, ::testing::ValuesIn(kPreferences), RowName);
INSTANTIATE_TEST_SUITE_P(WritableValues, WritablePreferenceTest, ::testing::ValuesIn(Writable()),
                         RowName);

// The table behind the getters holds exactly the preferences above, with the same keys, types,
// defaults and setters, so that the getters' defaults are today's.
TEST(SettingTableTest, HoldsEveryPreferenceWithItsTypeAndDefault) {
    // Equal counts rule out extra rows in the table: the loop then finds each preference there,
    // and as no key and name pair is listed twice, nothing can be left over. A mismatch stops the
    // test, since the rest would only repeat it.
    ASSERT_EQ(SettingTable::kCount, int(std::size(kPreferences)));
    for (const Preference& p : kPreferences) {
        const SettingSpec* found = nullptr;
        // The loop variable must be a reference, because the address kept in found is used after
        // the loop and compared with the one that Of() returns.
        for (const SettingSpec& spec : SettingTable::All()) {
            if (QLatin1String(spec.key) == QLatin1String(p.key) &&
                QLatin1String(spec.name) == QLatin1String(p.name))
                found = &spec;
        }
        ASSERT_NE(found, nullptr) << p.key << "\\" << p.name;
        EXPECT_EQ(quint32(found->type), p.type) << p.name;
        // The table's flag has to agree with whether this row has a setter; for IsScheduledAM both
        // are false.
        EXPECT_EQ(found->writable, bool(p.set)) << p.name;
        if (p.type == kRegSz) {
            EXPECT_EQ(QString::fromUtf8(found->textDefault), p.defaultValue.toString()) << p.name;
        } else {
            EXPECT_EQ(found->dwordDefault, p.defaultValue.toInt()) << p.name;
        }
        // Compares addresses, not contents: the id of a row must lead back to that very row, so an
        // id that selects a different one is caught even if the two look alike.
        EXPECT_EQ(&SettingTable::Of(found->id), found) << p.name;
    }
    // A default-made ColumnWidths carries its own copy of the widths. The loop has already tied
    // the table to 40 for colTgl and 62 for colIsi, so the struct must start with the same
    // numbers.
    const ColumnWidths widths;
    EXPECT_EQ(SettingTable::Of(SettingId::ColTgl).dwordDefault, widths.colTgl);
    EXPECT_EQ(SettingTable::Of(SettingId::ColIsi).dwordDefault, widths.colIsi);
}

// Every row reads its default through the table, and a writable one gives back what was set,
// stored under its name with its type; a value the program only reads is not written.
class SettingRowTest : public ::testing::TestWithParam<SettingSpec> {};

// Works by id through Text, SetText, Dword and SetDword, not through the named accessors. The rows
// come from the table itself, so a row added there is covered without touching this test.
TEST_P(SettingRowTest, RoundTripsThroughTheTable) {
    const SettingSpec& spec = GetParam();
    TempProfile profile;
    CSetting settings(profile.Paths());
    // SettingTable::KeyPath gives the path without its root, so the root's name is added before
    // the document is searched.
    const QString key = QStringLiteral("HKEY_LOCAL_MACHINE\\") + SettingTable::KeyPath(spec);
    if (spec.type == kRegSz) {
        EXPECT_EQ(settings.Text(spec.id), settings.DefaultText(spec));
        // A line break, a backslash and quotes in one value check that the text survives being
        // written to a line-based file.
        const QString value = QStringLiteral("line one\nC:\\x \"y\"");
        ASSERT_EQ(settings.SetText(spec.id, value), spec.writable);
        EXPECT_EQ(CSetting(profile.Paths()).Text(spec.id), value);
    } else {
        // This first read also stores the default, which is why a row that refuses the write below
        // is still found in the file at the end.
        EXPECT_EQ(settings.Dword(spec.id), spec.dwordDefault);
        // A negative number checks that the sign survives storage as a 32-bit value. For a
        // read-only row the write is refused, so the default must still be there afterwards.
        const int value = spec.writable ? -123456 : spec.dwordDefault;
        ASSERT_EQ(settings.SetDword(spec.id, -123456), spec.writable);
        EXPECT_EQ(CSetting(profile.Paths()).Dword(spec.id), value);
    }
    const RegDocument doc = ReadBack(profile); // FindValue points into it
    const RegValue* stored = doc.FindValue(key, QLatin1String(spec.name));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->type, quint32(spec.type));
}

INSTANTIATE_TEST_SUITE_P(EveryRow, SettingRowTest, ::testing::ValuesIn(SettingTable::All()),
                         [](const ::testing::TestParamInfo<SettingSpec>& info) {
                             // Built in the same way as RowName, which cannot be reused because it
                             // takes a different parameter type.
                             return std::string(info.param.key) + "_" + info.param.name;
                         });

} // namespace
