// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiFixture.h"
#include "VirtualPhone.h"
#include "contacts/CDlgSyncContact.h"
#include "desktop/WindowUserInterface.h"
#include "services/SecureFile.h"

#include <QCheckBox>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

class SyncContact : public UiTest {
protected:
    // ASSERT_TRUE returns only from the function it stands in, so after a failed open this helper
    // ends early and the calling test goes on with the failure recorded.
    void WriteBook() {
        QFile f(profile.Paths().File(QStringLiteral("contacts.vcf")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The text is flushed and the file closed when f is destroyed at the end of the helper,
        // before the test calls Start.
        f.write("BEGIN:VCARD\nVERSION:3.0\nFN:Ann Lee\nTEL;TYPE=CELL:0811\nEND:VCARD\n");
    }
};

// The confirmations are stored as they are clicked; Sync runs on the worker against the phone,
// shows its status on the page and writes the address book's number into the phone's book.
// The main window's status line hears only that the message mode is set; the page takes the
// rest, in the list font.
TEST_F(SyncContact, SyncWritesThePhoneBookAndShowsItsStatus) {
    WriteBook();
    Settings().SetFontSize(13);
    VirtualPhone phone;
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    Start(phone.Device());
    QStringList mainLine;
    QObject::connect(&Session().Ui(), &WindowUserInterface::statusChanged,
                     [&mainLine](const QString& text) { mainLine << text; });
    auto sheet = CDlgSyncContact::NewSheet(Session(), Frame());
    sheet->show();
    QApplication::processEvents();
    auto* page = sheet->findChild<CDlgSyncContact*>();
    ASSERT_NE(page, nullptr);
    // The list turns four widget types into QWidget*; a child that was not found arrives as null,
    // so it is asserted before its font is read.
    for (QWidget* w : std::initializer_list<QWidget*>{sheet->findChild<QRadioButton*>("rdoBoth"),
                                                      sheet->findChild<QCheckBox*>("m_bConfirmAdd"),
                                                      sheet->findChild<QLabel*>("m_strStatus"),
                                                      sheet->findChild<QPushButton*>("btnSync")}) {
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->font().pointSize(), 13) << w->objectName().toStdString();
    }
    EXPECT_TRUE(sheet->findChild<QRadioButton*>("rdoPdaToPhone")->isChecked());
    auto* add = sheet->findChild<QCheckBox*>("m_bConfirmAdd");
    add->click();
    EXPECT_EQ(Settings().GetIsConfirmAddSyncContact(), 1) << "stored at once";
    // The second click also leaves the confirmation off for the sync below.
    add->click();
    EXPECT_EQ(Settings().GetIsConfirmAddSyncContact(), 0);

    QTest::mouseClick(sheet->findChild<QPushButton*>("btnSync"), Qt::LeftButton);
    EXPECT_TRUE(page->IsSyncing());
    QTest::mouseClick(sheet->findChild<QPushButton*>("btnSync"), Qt::LeftButton); // ignored
    ASSERT_TRUE(WaitIdle());
    QApplication::processEvents();
    EXPECT_FALSE(page->IsSyncing());
    EXPECT_EQ(sheet->findChild<QLabel*>("m_strStatus")->text(),
              QStringLiteral("sync contact finished"));
    EXPECT_TRUE(mainLine.contains(QStringLiteral("setting SMS mode")))
        << mainLine.join('|').toStdString();
    // contains on a string list compares whole elements, so each of these has to be a complete
    // status text to count as a match.
    for (const char* pageOnly : {"set phonebook to mobile phone", "Reading contacts from Outlook",
                                 "writing Ann Lee to mobilephone", "sync contact finished"}) {
        EXPECT_FALSE(mainLine.contains(QLatin1String(pageOnly))) << pageOnly;
    }
    EXPECT_NE(View()->StatusLine()->text(), QStringLiteral("sync contact finished"));
    const QJsonArray entries = phone.PhonebookEntries(QStringLiteral("ME"));
    ASSERT_EQ(entries.size(), 1) << QJsonDocument(entries).toJson().toStdString();
    // Searching the entry as JSON text keeps the checks independent of the field names the phone
    // uses.
    const QString entry = QString::fromUtf8(QJsonDocument(entries).toJson());
    EXPECT_TRUE(entry.contains(QStringLiteral("Ann Lee/M"))) << entry.toStdString();
    EXPECT_TRUE(entry.contains(QStringLiteral("0811"))) << entry.toStdString();
}

// A full phone book: the sync warns as it always did, and the page's last word names the
// contact that was not written rather than "sync contact finished".
TEST_F(SyncContact, APageSyncThatLeavesAContactUnwrittenEndsNamingIt) {
    QFile f(profile.Paths().File(QStringLiteral("contacts.vcf")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("BEGIN:VCARD\nVERSION:3.0\nFN:Ann Lee\nTEL;TYPE=CELL:0811\nEND:VCARD\n"
            "BEGIN:VCARD\nVERSION:3.0\nFN:Budi\nTEL;TYPE=CELL:0812\nEND:VCARD\n");
    f.close();
    VirtualPhone phone(VirtualPhone::State({}, {}), {"--phonebook-capacity", "1"});
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    Start(phone.Device());
    auto sheet = CDlgSyncContact::NewSheet(Session(), Frame());
    sheet->show();
    QApplication::processEvents();
    QTest::mouseClick(sheet->findChild<QPushButton*>("btnSync"), Qt::LeftButton);
    ASSERT_TRUE(WaitIdle());
    QApplication::processEvents();
    EXPECT_EQ(sheet->findChild<QLabel*>("m_strStatus")->text(),
              QStringLiteral("sync contact finished\n1 contact not written: Budi"));
    EXPECT_EQ(View()->StatusLine()->text(),
              QStringLiteral("sync contact finished; 1 contact not written: Budi"));
    EXPECT_TRUE(
        boxes.BoxTexts().contains(QStringLiteral("your mobilephone book is full. Aborting sync "
                                                 "contact.")))
        << boxes.BoxTexts().join("; ").toStdString();
    EXPECT_EQ(phone.PhonebookEntries(QStringLiteral("ME")).size(), 1);
}

// Phone to PC into an address book that takes no write: one box with the reason, and the page
// and the main status line end with the cancelled run and the entries not written.
TEST_F(SyncContact, AnUnwritableAddressBookIsSaidOnce) {
    WriteBook();
    QJsonObject state = VirtualPhone::State({}, {});
    QJsonObject books = state["phonebooks"].toObject();
    books["ME"] =
        QJsonObject{{"capacity", 100},
                    {"entries", QJsonArray{VirtualPhone::Entry(1, "0821", 129, "Budi/M"),
                                           VirtualPhone::Entry(2, "0822", 129, "Cici/M"),
                                           VirtualPhone::Entry(3, "0823", 129, "Dedi/H")}}};
    state["phonebooks"] = books;
    VirtualPhone phone(state);
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    Start(phone.Device());
    auto sheet = CDlgSyncContact::NewSheet(Session(), Frame());
    sheet->show();
    QApplication::processEvents();
    sheet->findChild<QRadioButton*>("rdoPhoneToPda")->click();
    QStringList mainLine;
    QObject listening; // goes before mainLine does
    QObject::connect(&Session().Ui(), &WindowUserInterface::statusChanged, &listening,
                     [&mainLine](const QString& text) { mainLine << text; });
    // The disk is full until the sync has said so: the window's own saves after it go through.
    SecureFile::SetSpaceLeftForTesting(0);
    QTest::mouseClick(sheet->findChild<QPushButton*>("btnSync"), Qt::LeftButton);
    QElapsedTimer waited;
    waited.start();
    while (Session().Worker().IsBusy() && waited.elapsed() < 30000 &&
           !boxes.BoxTexts().join(u'|').contains(QStringLiteral("Error Login Outlook Contact"))) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    SecureFile::SetSpaceLeftForTesting(-1);
    ASSERT_TRUE(WaitIdle());
    QApplication::processEvents();
    QStringList login;
    for (const QString& text : boxes.BoxTexts()) {
        if (text.startsWith(QStringLiteral("Error Login Outlook Contact"))) {
            login << text;
        }
    }
    ASSERT_EQ(login.size(), 1) << boxes.BoxTexts().join("; ").toStdString();
    EXPECT_TRUE(login[0].contains(QStringLiteral("contacts.vcf"))) << login[0].toStdString();
    const QString ended =
        QStringLiteral("sync contact cancelled\n3 contacts not written: Budi, Cici, Dedi");
    EXPECT_EQ(sheet->findChild<QLabel*>("m_strStatus")->text(), ended);
    // The seam fills the disk for the store too, whose warning may come later on that line.
    EXPECT_TRUE(mainLine.contains(QString(ended).replace('\n', QStringLiteral("; "))))
        << mainLine.join('|').toStdString();
}

// Closing the sheet while the phone book is read from a silent phone stops the sync at its
// next wait.
TEST_F(SyncContact, ClosingTheSheetStopsTheSync) {
    WriteBook();
    VirtualPhone phone(VirtualPhone::State({}, {}), {"--silent-after", "1"});
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    // The time-out is three times the 10 s given to WaitIdle below, so the worker can be idle in
    // time only if closing the sheet ended the wait.
    Settings().SetTimeout(QStringLiteral("30000"));
    Start(phone.Device());
    auto sheet = CDlgSyncContact::NewSheet(Session(), Frame());
    sheet->show();
    QApplication::processEvents();
    QTest::mouseClick(sheet->findChild<QPushButton*>("btnSync"), Qt::LeftButton);
    // Without this check the test would also pass when no sync had started and there was nothing
    // to stop.
    ASSERT_TRUE(Session().Worker().IsBusy());
    sheet.reset();
    ASSERT_TRUE(WaitIdle(10000)) << "a 30 s time-out was waited out";
    // A sync ended by closing its sheet must not report that in a message box.
    EXPECT_TRUE(boxes.BoxTexts().isEmpty()) << boxes.BoxTexts().join("; ").toStdString();
}

} // namespace
