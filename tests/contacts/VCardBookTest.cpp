// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtPrinters.h"
#include "contacts/CContactTable.h"
#include "contacts/VCardAddressBook.h"
#include "contacts/VCardReader.h"
#include "services/RecordingUserInterface.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Checks reading of vCard files at two levels: VCardReader on raw bytes, and CContactTable loading
// through a VCardAddressBook. The parameterised test compares whole exported files with the table
// rows they must give. The others cover files that are refused, a file that does not exist, and
// stray or nested content. A refusal has to carry its reason from the reader through the book to
// the table's last error, while a missing file is no error at all.
QByteArray Fixture(const QString& name) {
    QFile f(QStringLiteral(MRSMS_TEST_DATA "/contacts/") + name);
    // EXPECT is used because a fatal ASSERT works just in functions returning void. If the file
    // does not open, the test is marked failed and goes on with empty bytes.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

// Flattens the table to its display texts, so that one comparison covers names, numbers, kinds and
// row order.
QStringList Entries(const CContactTable& table) {
    QStringList out;
    for (const CContactEntry& row : table.Rows())
        out << row.m_strEntry;
    return out;
}

// The rows are listed in the order the table must hold them, with one row for each number and not
// for each contact.
struct BookCase {
    const char* file;
    QStringList rows;
    QString categoryList;
};

class AddressBookFiles : public ::testing::TestWithParam<BookCase> {};

// Real exports read into the contact table: names through quoted-printable (with soft breaks
// inside a character), character sets, escapes and folding; numbers through both TYPE forms,
// bare 2.1 types, grouped and URI values.
TEST_P(AddressBookFiles, GiveTheTableRowsInKindOrder) {
    const BookCase& c = GetParam();
    VCardAddressBook book(QStringLiteral(MRSMS_TEST_DATA "/contacts/") + c.file);
    RecordingUserInterface ui;
    CContactTable table(book, ui);
    ASSERT_TRUE(table.LoadContacts()) << table.LastError().toStdString();
    EXPECT_EQ(Entries(table), c.rows);
    EXPECT_EQ(table.CategoryList(), c.categoryList);
    EXPECT_TRUE(ui.boxes.isEmpty());
}

// Within a contact the rows follow the number kind: Doe, John gives WK1, MOB, HM1 and then WK2, so
// the second work number does not sit beside the first. In the category list each entry is closed
// by "|", so "Work,Golf|Workshop|" is two entries and the comma does not divide them. A file
// without categories gives an empty list.
INSTANTIATE_TEST_SUITE_P(
    Exports, AddressBookFiles,
    ::testing::Values(
        BookCase{"phone-export-21.vcf",
                 {QString::fromUtf8("Jürgen Müller<+49305550001>,BFX"),
                  QString::fromUtf8("Jürgen Müller<+49305550000>,WK1"),
                  QString::fromUtf8("Jürgen Müller<+491701234567>,MOB"),
                  QString::fromUtf8("Jürgen Müller<0309876543>,HM1"),
                  QString::fromUtf8("Иван Петров<+79123456789>,MOB"), "Smith Anna<1234>,PGR",
                  "Smith Anna<01712223334>,CAR", "Smith Anna<01715556667>,AST",
                  QString::fromUtf8("João Gonçalves<+351912000111>,MOB"),
                  QString::fromUtf8("René Dupont<0123456789>,HM1")},
                 ""},
        BookCase{"desktop-30.vcf",
                 {"Doe, John<+15550102000>,WK1", "Doe, John<+15550103000>,MOB",
                  "Doe, John<5550104000>,HM1", "Doe, John<+15550102001>,WK2",
                  "Jane Roe<5550111>,PGR", "Jane Roe<5550100>,HFX", "Jane Roe<5550199>,RAD"},
                 "Work,Golf|Workshop|"},
        BookCase{"v40.vcf",
                 {QString::fromUtf8("Zoë Ångström<+4685550100>,WK1"),
                  QString::fromUtf8("Zoë Ångström<+46701234567>,MOB"),
                  QString::fromUtf8("Zoë Ångström<+4685550200>,HM1")},
                 "Family|"}));

// The parameterised tests are registered as Exports/AddressBookFiles, so these plain tests form a
// suite of their own despite the shared name.
TEST(AddressBookFiles, DamagedFilesFailWithTheirReason) {
    struct Bad {
        const char* file;
        const char* reason;
    } cases[] = {{"bad/unclosed.vcf", "line 1 has no END:VCARD"},
                 {"bad/utf16.vcf", "line 1: not a vCard text file (NUL byte"}};
    for (const Bad& c : cases) {
        VCardFile file;
        QString error;
        EXPECT_FALSE(VCardReader::Read(Fixture(c.file), &file, &error)) << c.file;
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();

        // The same file again, now by way of the book and table: the load must fail, leave no
        // rows, show the error box and keep the reader's reason.
        VCardAddressBook book(QStringLiteral(MRSMS_TEST_DATA "/contacts/") + c.file);
        RecordingUserInterface ui;
        CContactTable table(book, ui);
        EXPECT_FALSE(table.LoadContacts());
        EXPECT_TRUE(table.Rows().empty());
        EXPECT_TRUE(ui.SawBox("Error Login Outlook Contact", "ERROR"));
        EXPECT_TRUE(table.LastError().contains(QLatin1String(c.reason)));
    }
}

// A line over 1 MiB, as written or once unfolded, is not read into memory: the book is refused
// with the line, and nothing is written over it.
TEST(AddressBookFiles, LinesOverTheLimitRefuseTheBookWithTheLine) {
    const QByteArray card = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann\r\n";
    // One piece is 614400 bytes and fits the limit of 1048576; two make 1228800 and do not. In the
    // folded case each physical line is therefore short enough, and just the joined property is
    // too long.
    const QByteArray piece(600 * 1024, 'x');
    const struct {
        const char* name;
        QByteArray bytes;
        const char* says;
    } cases[] = {
        {"physical", card + "NOTE:" + piece + piece + "\r\nEND:VCARD\r\n",
         "line 4 is longer than 1048576 bytes"},
        {"folded", card + "NOTE:" + piece + "\r\n " + piece + "\r\nEND:VCARD\r\n",
         "the property that begins on line 4 is longer than 1048576 bytes"},
        {"nul", card + "TEL:1\r\n" + QByteArray("NOTE:a\0b", 8) + "\r\nEND:VCARD\r\n",
         "line 5: not a vCard text file (NUL byte at offset"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VCardFile file;
        QString error;
        EXPECT_FALSE(VCardReader::Read(c.bytes, &file, &error));
        EXPECT_TRUE(error.startsWith(QLatin1String(c.says))) << error.toStdString();
        // A refused read must not hand back the card it had begun.
        EXPECT_TRUE(file.cards.empty());
    }
    // Just below the limit the card reads.
    VCardFile file;
    QString error;
    ASSERT_TRUE(VCardReader::Read(card + "NOTE:" + piece + "\r\nEND:VCARD\r\n", &file, &error))
        << error.toStdString();
    EXPECT_EQ(file.cards.size(), 1u);
}

TEST(AddressBookFiles, MissingFileIsAnEmptyBook) {
    // The folder is missing too, not just the file. Loading still succeeds with no rows and no
    // box, so a user without a book yet sees no error.
    VCardAddressBook book(QStringLiteral("/nonexistent/folder/contacts.vcf"));
    RecordingUserInterface ui;
    CContactTable table(book, ui);
    EXPECT_TRUE(table.LoadContacts());
    EXPECT_TRUE(table.Rows().empty());
    EXPECT_TRUE(ui.boxes.isEmpty());
}

// Text between cards and lines inside a card that are not properties are kept but not read;
// a card inside a card (2.1 AGENT) does not end the outer one.
TEST(AddressBookFiles, StrayLinesAndEmbeddedCardsDoNotDisturbReading) {
    // The inner card's 111 stands before the outer card's 222. Were the inner END taken for the
    // outer one, 222 would be lost; were the inner card read as part of the outer, 111 or the name
    // Inner could show up.
    const QByteArray bytes = "garbage before\r\n"
                             "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Outer\r\nnot a property\r\n"
                             "AGENT:\r\nBEGIN:VCARD\r\nVERSION:2.1\r\nFN:Inner\r\n"
                             "TEL;CELL:111\r\nEND:VCARD\r\n"
                             "TEL;CELL:222\r\nEND:VCARD\r\n"
                             "END:VCARD\r\ntrailing";
    VCardFile file;
    QString error;
    ASSERT_TRUE(VCardReader::Read(bytes, &file, &error)) << error.toStdString();
    // The nested card is not counted as a card of its own, and the lone END:VCARD after it closes
    // nothing.
    ASSERT_EQ(file.cards.size(), 1u);
    const AddressBookContact c = ContactCard::Read(file.cards[0]);
    EXPECT_EQ(c.fileAs, "Outer");
    EXPECT_EQ(c.Number(NumberKind::Mobile), "222");
}

} // namespace
