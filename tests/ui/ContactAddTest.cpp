// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiFixture.h"
#include "contacts/CContactTable.h"
#include "contacts/CDlgAddContact.h"
#include "profile/ProfileContext.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

namespace {

// Exercises the dialog that saves a phone number as a contact, from filling the form to finding
// the new row in the session's contact table. Each test writes a small address book before
// starting the program, types into the dialog's fields by object name and calls accept(). A
// refused or failed save must leave the dialog open with an explanation, while a good one closes
// it and makes the row appear.
class AddContact : public UiTest {
protected:
    QString BookPath() const { return profile.Paths().File(QStringLiteral("contacts.vcf")); }
    // Opening for writing empties an existing file, so the book holds just Ann afterwards. The
    // text reaches the disk when f goes out of scope.
    void WriteBook() {
        QFile f(BookPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        f.write("BEGIN:VCARD\nVERSION:3.0\nFN:Ann Lee\nCATEGORIES:Family\nTEL;TYPE=CELL:0811\n"
                "END:VCARD\n");
    }
    // The text of the label a form row gives its field.
    static QString LabelOf(const QWidget* dialog, const QWidget* field) {
        // A label is tied to its field through its buddy, so this finds the right one even when
        // two labels have the same text. No match gives an empty string.
        for (const QLabel* l : dialog->findChildren<QLabel*>()) {
            if (l->buddy() == field) {
                return l->text();
            }
        }
        return QString();
    }
    // Compares the whole entry, as in "Park, Dee<0815>,MOB": the name as filed, the number, then
    // the kind. A profile without a contact table counts as not listed.
    bool Listed(const QString& entry) {
        const CContactTable* t = Session().Profile().Contacts();
        if (!t) {
            return false;
        }
        for (const CContactEntry& e : t->Rows()) {
            if (e.m_strEntry == entry) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(AddContact, SavesThroughTheAddressBookWithTheFormsChoices) {
    WriteBook();
    Start();
    CDlgAddContact d(Session(), QStringLiteral("0815"), Frame());
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Dialog"));
    auto* category = d.findChild<QComboBox*>("m_strCategory");
    // Family comes from Ann's card in the book, which shows that the choices are filled from
    // existing contacts.
    ASSERT_EQ(category->findText(QStringLiteral("Family")), 0);
    // The kind of number and the contact's category are both labelled "Category".
    EXPECT_EQ(LabelOf(&d, d.findChild<QComboBox*>("m_strKindLabel")), QStringLiteral("Category"));
    EXPECT_EQ(LabelOf(&d, category), QStringLiteral("Category"));
    // Accepting with both names empty must be refused, and the same dialog is then filled in and
    // used again.
    d.accept();
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(boxes.SawBox(QStringLiteral("Last Name / First Name must be filled"),
                             QStringLiteral("Error")));

    QTest::keyClicks(d.findChild<QLineEdit*>("m_strFirstName"), QStringLiteral("Dee"));
    QTest::keyClicks(d.findChild<QLineEdit*>("m_strLastName"), QStringLiteral("Park"));
    auto* fileAs = d.findChild<QComboBox*>("m_strFileAs");
    EXPECT_EQ(fileAs->count(), 6);
    // The choice made after the first name stays selected when the last name adds more forms.
    EXPECT_EQ(fileAs->currentText(), QStringLiteral("Dee"));
    fileAs->setCurrentText(QStringLiteral("Park, Dee"));
    EXPECT_EQ(d.findChild<QComboBox*>("m_strKindLabel")->currentText(),
              QStringLiteral("Mobile Number"));
    // No contact has this category yet, so the field must also take a new one.
    category->setCurrentText(QStringLiteral("Club"));
    d.accept();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(Listed(QStringLiteral("Park, Dee<0815>,MOB")));
}

// A message to several recipients: the form offers them, one number per contact, and a list
// typed into the number is refused rather than saved as one number.
TEST_F(AddContact, SeveralRecipientsAreOfferedOneNumberPerContact) {
    WriteBook();
    Start();
    CDlgAddContact d(Session(), QStringLiteral("+6281111111;0812222222; +6281111111"), Frame());
    d.show();
    auto* recipient = d.findChild<QComboBox*>("m_cmbRecipient");
    ASSERT_NE(recipient, nullptr);
    EXPECT_EQ(LabelOf(&d, recipient), QStringLiteral("Recipient"));
    // Three numbers were given, one of them twice and one after a blank. The duplicate is dropped,
    // which leaves two.
    ASSERT_EQ(recipient->count(), 2);
    auto* number = d.findChild<QLineEdit*>("m_strNumber");
    EXPECT_EQ(number->text(), QStringLiteral("+6281111111"));
    recipient->setCurrentIndex(1);
    EXPECT_EQ(number->text(), QStringLiteral("0812222222"));
    QTest::keyClicks(d.findChild<QLineEdit*>("m_strFirstName"), QStringLiteral("Budi"));

    // Overwrites the number by hand while the recipient stays on index 1.
    number->setText(QStringLiteral("0812222222;0813"));
    d.accept();
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(boxes.SawBox(QStringLiteral("A contact takes one number: choose one of the "
                                            "recipients"),
                             QStringLiteral("Error")));
    // Index 1 is already current, and setting it again would signal no change. Going through 0
    // makes the dialog fill the number in afresh and so replaces the typed list.
    recipient->setCurrentIndex(0);
    recipient->setCurrentIndex(1);
    d.accept();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(Listed(QStringLiteral("Budi<0812222222>,MOB")));

    // With one recipient there is nothing to choose, so the extra row is left out.
    CDlgAddContact single(Session(), QStringLiteral("0815"), Frame());
    EXPECT_EQ(single.findChild<QComboBox*>("m_cmbRecipient"), nullptr);
    EXPECT_EQ(single.findChild<QLineEdit*>("m_strNumber")->text(), QStringLiteral("0815"));
}

// The address book refuses the write: the dialog says why and keeps what was typed.
TEST_F(AddContact, AFailedWriteIsShownAndTheValuesStay) {
    WriteBook();
    Start();
    CDlgAddContact d(Session(), QStringLiteral("0815"), Frame());
    d.show();
    QTest::keyClicks(d.findChild<QLineEdit*>("m_strFirstName"), QStringLiteral("Dee"));
    // The book is replaced only after the program has started and the dialog is open, so it is the
    // save that fails and not the loading.
    ASSERT_TRUE(QFile::remove(BookPath()));
    ASSERT_TRUE(QDir().mkdir(BookPath())); // a folder where the book was: it cannot be read
    d.accept();
    EXPECT_TRUE(d.isVisible());
    EXPECT_NE(d.result(), QDialog::Accepted);
    bool said = false;
    for (const RecordingUserInterface::Box& b : boxes.boxes) {
        // Only the fixed beginning is compared; the reason after it is left open.
        said = said || b.text.startsWith(QStringLiteral("The contact was not saved: "));
    }
    EXPECT_TRUE(said) << boxes.BoxTexts().join("; ").toStdString();
    EXPECT_EQ(d.findChild<QLineEdit*>("m_strFirstName")->text(), QStringLiteral("Dee"));
    EXPECT_EQ(d.findChild<QLineEdit*>("m_strNumber")->text(), QStringLiteral("0815"));
}

} // namespace
