// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtPrinters.h"
#include "TempProfile.h"
#include "contacts/VCardAddressBook.h"
#include "contacts/VCardReader.h"
#include "contacts/VCardWriter.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Checks that changes to a vCard file touch as little as possible and read back as what was
// written. Some tests go through VCardAddressBook on a file in a temporary profile, others call
// VCardWriter directly on parsed bytes. The usual path is to write the original, make one change,
// compare the resulting bytes and then read them again with VCardReader. The byte comparison
// catches damage to neighbouring lines, and the second reading catches a number that lands under
// the wrong kind.
QByteArray Fixture(const QString& name) {
    QFile f(QStringLiteral(MRSMS_TEST_DATA "/contacts/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

// Reads the file again through the book. A failure is reported without stopping, since ASSERT
// cannot be used in a function that returns a value.
std::vector<AddressBookContact> ReadBack(const VCardAddressBook& book) {
    std::vector<AddressBookContact> contacts;
    QString error;
    EXPECT_TRUE(book.Enumerate(&contacts, &error)) << error.toStdString();
    return contacts;
}

// Describes one of two edits. With "before" filled, those bytes are replaced by "after". With
// "before" empty, "after" is an existing line that serves as the anchor, and "inserted" is
// expected directly behind it.
struct EditCase {
    const char* name;
    const char* file;
    const char* fileAs; // UTF-8
    NumberKind kind;
    const char* number;
    QByteArray before; // the bytes replaced (empty: inserted at "after")
    QByteArray after;  // what stands there afterwards; for an insertion, the line it follows
    QByteArray inserted;
};

class NumberEdits : public ::testing::TestWithParam<EditCase> {};

// Setting a number changes that one line (or adds one) and leaves every other byte alone.
TEST_P(NumberEdits, ChangeOnlyTheLineConcerned) {
    const EditCase& c = GetParam();
    TempProfile profile;
    const QByteArray original = Fixture(c.file);
    ASSERT_TRUE(profile.Write("book.vcf", original));
    VCardAddressBook book(profile.File("book.vcf"));

    QString error;
    ASSERT_TRUE(
        book.SetNumber(QString::fromUtf8(c.fileAs), c.kind, QString::fromUtf8(c.number), &error))
        << error.toStdString();

    QByteArray expected = original;
    if (!c.before.isEmpty()) {
        // The replace below changes all occurrences, so the text must occur exactly once for the
        // expected bytes to be right.
        ASSERT_EQ(original.count(c.before), 1);
        expected.replace(c.before, c.after);
    } else {
        const qsizetype at = original.indexOf(c.after);
        ASSERT_GE(at, 0);
        // The insertion point is the end of the anchor, line break included, so the new text
        // starts on a line of its own.
        expected.insert(at + c.after.size(), c.inserted);
    }
    EXPECT_EQ(profile.Read("book.vcf"), expected);

    // Equal bytes show where the number was written; this shows that the reader also files it
    // under the kind that was asked for.
    for (const AddressBookContact& contact : ReadBack(book)) {
        if (contact.fileAs == QString::fromUtf8(c.fileAs)) {
            EXPECT_EQ(contact.Number(c.kind), QString::fromUtf8(c.number));
        }
    }
}

// Kinds such as Business2 and Home2 are told apart by position, as the second WORK or HOME line of
// a card. Jane Roe has no home number, so an empty HOME line is written first; without it 5550222
// would read back as Home. New lines take the form of the card's version (TEL;HOME;VOICE in 2.1,
// TYPE= in 3.0 and 4.0) and the line ending of the file. In the URI case "tel:" stays, but the old
// extension goes with the old number.
INSTANTIATE_TEST_SUITE_P(
    Files, NumberEdits,
    ::testing::Values(
        EditCase{"Replace21", "phone-export-21.vcf", "Jürgen Müller", NumberKind::Mobile,
                 "+491709999999", "TEL;CELL;PREF:+49 170 1234567\r\n",
                 "TEL;CELL;PREF:+491709999999\r\n", ""},
        EditCase{"AddToCardWithBase64Photo", "phone-export-21.vcf", "Иван Петров", NumberKind::Home,
                 "+74950001122", "", "TEL;CELL:+7 912 345-67-89\r\n",
                 "TEL;HOME;VOICE:+74950001122\r\n"},
        EditCase{"SecondWorkNumber30", "desktop-30.vcf", "Doe, John", NumberKind::Business2,
                 "+15550102999", "TEL;TYPE=WORK;TYPE=VOICE:+1 555 010 2001\n",
                 "TEL;TYPE=WORK;TYPE=VOICE:+15550102999\n", ""},
        EditCase{"SecondHomeWithoutFirstGetsAPlaceholder", "desktop-30.vcf", "Jane Roe",
                 NumberKind::Home2, "5550222", "", "TEL;TYPE=pager:555-0111\n",
                 "TEL;TYPE=HOME,VOICE:\nTEL;TYPE=HOME,VOICE:5550222\n"},
        EditCase{"UriKeepsItsForm40", "v40.vcf", "Zoë Ångström", NumberKind::Business,
                 "+4685550999", "tel:+46-8-555-0100;ext=12\r\n", "tel:+4685550999\r\n", ""},
        EditCase{"Add40", "v40.vcf", "Zoë Ångström", NumberKind::Pager, "+46700000001", "",
                 "TEL;TYPE=\"home,voice\":+46 8 555 0200\r\n", "TEL;TYPE=pager:+46700000001\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Lines a writer added must not become part of a broken neighbour: a quoted-printable value
// whose last line ends in a soft break before END, or a TEL we cannot re-encode in place.
TEST(VCardWrite, MalformedNeighboursDoNotSwallowTheChange) {
    // In DanglingNote the final "=" joins the next line to the note, so a TEL put behind it would
    // become note text; it goes in front instead. DanglingTel cannot do that, because Business2
    // must follow the first WORK line. There the open "=" is written as =3D, which ends the value.
    // In IndentedEnd the new line goes before the END with its leading blank, which must still
    // close the card and not continue the number.
    struct Case {
        const char* name;
        QByteArray card;
        // The kind decides whether an existing TEL is rewritten or a line is added. Base64Tel is
        // rewritten in place and loses its ENCODING parameter, because the new value is plain
        // text.
        NumberKind kind;
        // The complete card is compared, so the long TEL line shows that a rewritten line is not
        // folded, although it is longer than 75 octets. The card without VERSION gets its new line
        // in the 2.1 form, TEL;CAR.
        QByteArray expected;
    } cases[] = {
        {"DanglingNote",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:A\r\nNOTE;ENCODING=QUOTED-PRINTABLE:x=\r\n"
         "END:VCARD\r\n",
         NumberKind::Mobile,
         "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:A\r\nTEL;CELL:+123\r\n"
         "NOTE;ENCODING=QUOTED-PRINTABLE:x=\r\nEND:VCARD\r\n"},
        {"DanglingTel",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:A\r\nTEL;WORK;QUOTED-PRINTABLE:1=\r\n"
         "END:VCARD\r\n",
         NumberKind::Business2,
         "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:A\r\nTEL;WORK;QUOTED-PRINTABLE:1=3D\r\n"
         "TEL;WORK;VOICE:+123\r\nEND:VCARD\r\n"},
        {"VersionAfterALongTel",
         "BEGIN:VCARD\r\nTEL;TYPE=WORK;X-NOTE=a-parameter-long-enough-to-need-folding-at-seventy-"
         "five-octets:1\r\n"
         "VERSION:3.0\r\nEND:VCARD\r\n",
         NumberKind::Business,
         "BEGIN:VCARD\r\nTEL;TYPE=WORK;X-NOTE=a-parameter-long-enough-to-need-folding-at-seventy-"
         "five-octets:+123"
         "\r\nVERSION:3.0\r\nEND:VCARD\r\n"},
        {"SoftBreakIntoABlankLine",
         "BEGIN:VCARD\r\nNOTE;ENCODING=QUOTED-PRINTABLE:x==\r\n\r\nEND:VCARD\r\n", NumberKind::Car,
         "BEGIN:VCARD\r\nTEL;CAR:+123\r\nNOTE;ENCODING=QUOTED-PRINTABLE:x==\r\n\r\n"
         "END:VCARD\r\n"},
        {"IndentedEnd", "BEGIN:VCARD\r\n END:VCARD\r\n", NumberKind::Mobile,
         "BEGIN:VCARD\r\nTEL;CELL:+123\r\n END:VCARD\r\n"},
        {"Base64Tel",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:A\r\nTEL;TYPE=CELL;ENCODING=b:KzE=\r\n"
         "END:VCARD\r\n",
         NumberKind::Mobile,
         "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:A\r\nTEL;TYPE=CELL:+123\r\nEND:VCARD\r\n"},
    };
    for (const Case& c : cases) {
        VCardFile file;
        QString error;
        ASSERT_TRUE(VCardReader::Read(c.card, &file, &error)) << c.name;
        // The 0 is the index of the card to change. The call returns the bytes of the whole file
        // and writes nothing to disk.
        const QByteArray written = VCardWriter::SetNumber(file, 0, c.kind, "+123");
        EXPECT_EQ(written, c.expected) << c.name;
        VCardFile back;
        // The result has to parse again and give the number back, which a swallowed or joined line
        // would prevent.
        ASSERT_TRUE(VCardReader::Read(written, &back, &error));
        EXPECT_EQ(ContactCard::Read(back.cards[0]).Number(c.kind), "+123") << c.name;
    }
}

// A new card goes after the last byte, in the version of the file's last card, and reads back
// with every field, whatever the name holds.
TEST(VCardWrite, CreatedContactsReadBackInEveryVersion) {
    const char* files[] = {"phone-export-21.vcf", "desktop-30.vcf", "v40.vcf"};
    // The names cover what needs escaping (comma, semicolon, backslash, quotes) and a text whose
    // Cyrillic letters take two bytes each in UTF-8, so that it has to be broken over several
    // lines.
    const char* names[] = {"Doe, John", "O'Brien; Seán \\ \"Jr\"",
                           "Ляля Тополева-Длиннофамильная Александровна из Санкт-Петербурга, "
                           "Россия и окрестностей"};
    for (const char* fileName : files) {
        for (const char* name : names) {
            TempProfile profile;
            const QByteArray original = Fixture(fileName);
            ASSERT_TRUE(profile.Write("book.vcf", original));
            VCardAddressBook book(profile.File("book.vcf"));
            NewContact c;
            c.firstName = QStringLiteral("First");
            c.lastName = QString::fromUtf8(name);
            c.fileAs = QString::fromUtf8(name);
            // The comma belongs to the value and must come back the same, whatever form the card's
            // version gives it.
            c.category = QStringLiteral("Work, Golf");
            c.kind = NumberKind::Car;
            c.number = QStringLiteral("+49 171 000");
            QString error;
            ASSERT_TRUE(book.CreateContact(c, &error)) << error.toStdString();

            const QByteArray written = profile.Read("book.vcf");
            // Appending must leave the old bytes untouched as a prefix, so the new contact is also
            // the last one enumerated.
            EXPECT_TRUE(written.startsWith(original)) << fileName;
            const std::vector<AddressBookContact> all = ReadBack(book);
            ASSERT_FALSE(all.empty());
            const AddressBookContact& back = all.back();
            EXPECT_EQ(back.fileAs, QString::fromUtf8(name)) << fileName;
            EXPECT_EQ(back.categories, c.category) << fileName;
            EXPECT_EQ(back.Number(NumberKind::Car), c.number) << fileName;
            VCardFile parsed;
            ASSERT_TRUE(VCardReader::Read(written, &parsed, &error));
            EXPECT_EQ(parsed.cards.back().version, parsed.cards.front().version) << fileName;
            // No physical line of 3.0 and 4.0 cards goes past 75 octets (2.1 soft breaks: 76).
            for (const QByteArray& line : written.mid(original.size()).split('\n'))
                EXPECT_LE(line.size(), 77) << line.constData();
        }
    }
}

// Every kind written into a new card of every version reads back as that kind and no other.
TEST(VCardWrite, EveryKindReadsBackAsItself) {
    for (const char* version : {"2.1", "3.0", "4.0"}) {
        for (NumberKind kind : NumberKinds::All()) {
            NewContact c;
            c.fileAs = QStringLiteral("K");
            c.kind = kind;
            c.number = QStringLiteral("+123");
            VCardFile file;
            QString error;
            ASSERT_TRUE(VCardReader::Read(VCardWriter::NewCard(c, version, "\r\n"), &file, &error));
            ASSERT_EQ(file.cards.size(), 1u);
            const AddressBookContact back = ContactCard::Read(file.cards[0]);
            // All kinds are checked, not just the one written. A second number such as Home2 must
            // come back as Home2 and leave Home empty, and a kind with no matching type would show
            // up under another label.
            for (NumberKind other : NumberKinds::All())
                EXPECT_EQ(back.Number(other), other == kind ? c.number : QString())
                    << version << " " << NumberKinds::Label(kind).toStdString() << " as "
                    << NumberKinds::Label(other).toStdString();
        }
    }
}

// Covers the two ends of appending: a file that does not exist yet, and one whose last line is not
// closed.
TEST(VCardWrite, NewFileIsPrivateAndAppendedFileWithoutFinalLineEndStaysIntact) {
    TempProfile profile;
    VCardAddressBook fresh(profile.File("contacts.vcf"));
    NewContact c;
    c.fileAs = QStringLiteral("Solo");
    c.lastName = QStringLiteral("Solo");
    c.number = QStringLiteral("123");
    QString error;
    ASSERT_TRUE(fresh.CreateContact(c, &error)) << error.toStdString();
    const QFile::Permissions perms = QFileInfo(profile.File("contacts.vcf")).permissions();
    EXPECT_TRUE(perms.testFlag(QFile::ReadOwner) && perms.testFlag(QFile::WriteOwner));
    // Contacts are personal data, so a newly created file must give group and others neither read
    // nor write access.
    EXPECT_FALSE(perms &
                 (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
    EXPECT_EQ(ReadBack(fresh).size(), 1u);

    // The bytes use plain LF and stop right after END:VCARD. The writer has to add a line break
    // first, or the text would run on as END:VCARDBEGIN:VCARD and neither card would be delimited.
    // The new card also takes over LF and version 3.0 from the file.
    const QByteArray noFinalEol = "BEGIN:VCARD\nVERSION:3.0\nFN:A\nEND:VCARD";
    ASSERT_TRUE(profile.Write("open.vcf", noFinalEol));
    VCardAddressBook open(profile.File("open.vcf"));
    ASSERT_TRUE(open.CreateContact(c, &error));
    EXPECT_TRUE(profile.Read("open.vcf").startsWith(noFinalEol + "\nBEGIN:VCARD\nVERSION:3.0\n"));
    EXPECT_EQ(ReadBack(open).size(), 2u);
}

// Writes never replace a file that could not be read, and a name nobody has writes nothing.
TEST(VCardWrite, DamagedFileAndUnknownNameLeaveTheFileAlone) {
    TempProfile profile;
    const QByteArray damaged = Fixture("bad/unclosed.vcf");
    ASSERT_TRUE(profile.Write("bad.vcf", damaged));
    VCardAddressBook bad(profile.File("bad.vcf"));
    NewContact c;
    c.fileAs = QStringLiteral("X");
    c.number = QStringLiteral("1");
    QString error;
    // Creating and changing both have to read the file first, so the read failure stops them
    // before a byte is written.
    EXPECT_FALSE(bad.CreateContact(c, &error));
    EXPECT_FALSE(bad.SetNumber(QStringLiteral("Cut Off"), NumberKind::Mobile, "2", &error));
    EXPECT_EQ(profile.Read("bad.vcf"), damaged);

    ASSERT_TRUE(profile.Write("good.vcf", Fixture("desktop-30.vcf")));
    VCardAddressBook good(profile.File("good.vcf"));
    // File-as names are compared exactly: "Doe John" and "doe, john" are nobody.
    EXPECT_TRUE(good.SetNumber(QStringLiteral("Doe John"), NumberKind::Mobile, "2", &error));
    EXPECT_TRUE(good.SetNumber(QStringLiteral("doe, john"), NumberKind::Mobile, "2", &error));
    // An unknown name counts as success with nothing to do, unlike the damaged file above, where
    // the same call returns false. The unchanged bytes are what shows that nothing was written.
    EXPECT_EQ(profile.Read("good.vcf"), Fixture("desktop-30.vcf"));
}

} // namespace
