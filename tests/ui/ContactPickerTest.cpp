// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiFixture.h"
#include "compose/CDlgComposeSms.h"
#include "contacts/CAlphabetBar.h"
#include "contacts/CContactListCtrl.h"
#include "contacts/CDialerContactList.h"
#include "contacts/CDlgContact.h"
#include "contacts/ContactPickerRules.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>

namespace {

using ContactPickerRules::Query;

// Tests picking contacts, first the filtering rules on a fixed table and then the picker dialog
// and the dialer's list that show such rows. The rules take rows, a query and the set of
// remembered entries, and give back the visible rows with their ticks. The dialog tests write an
// address book, start the program and then work the find field, drop-downs, letter bar and check
// boxes. A tick must outlast each refill that keeps its row, and the ticked rows finally become
// one string joined by semicolons.
CContactEntry Row(const char* entry, const char* categories = "") {
    CContactEntry e;
    e.m_strEntry = QString::fromUtf8(entry);
    e.m_strCategories = QString::fromUtf8(categories);
    return e;
}

// Keeps the row order, so the tests can compare lists directly. With tickedOnly, rows without a
// tick are left out.
QStringList Entries(const std::vector<CContactEntry>& rows, bool tickedOnly = false) {
    QStringList out;
    for (const CContactEntry& e : rows) {
        if (!tickedOnly || e.m_bChecked) {
            out.append(e.m_strEntry);
        }
    }
    return out;
}

// Ann and Bob each have a mobile-type and a fixed number, so the filters can split one person's
// rows. Cy has two categories in one text, which the whole-text category match must not find under
// "work".
const std::vector<CContactEntry> kTable = {
    Row("Ann<0811>,MOB", "Family"),     Row("Ann<0211>,HM1", "Family"),
    Row("Bob<0812>,CAR", "Work"),       Row("Bob<0213>,WK1", "Work"),
    Row("Cy<0814>,RAD", "Family|Work"),
};

TEST(ContactPickerRules, ListsByFindFilterAndCategoryKeepingRememberedRows) {
    const struct {
        const char* name;
        Query query;
        QSet<QString> remembered;
        QStringList shown;
        QStringList ticked;
    } cases[] = {
        {"everything", {}, {}, Entries(kTable), {}},
        {"find any case", {"an", 0, ""}, {}, {"Ann<0811>,MOB", "Ann<0211>,HM1"}, {}},
        {"mobile", {"", 1, ""}, {}, {"Ann<0811>,MOB"}, {}},
        {"mobile keeps a remembered home number",
         {"", 1, ""},
         {"Ann<0211>,HM1"},
         {"Ann<0811>,MOB", "Ann<0211>,HM1"},
         {"Ann<0211>,HM1"}},
        {"mob+car+rad hides a remembered home number",
         {"", 2, ""},
         {"Ann<0211>,HM1"},
         {"Ann<0811>,MOB", "Bob<0812>,CAR", "Cy<0814>,RAD"},
         {}},
        {"category by whole text", {"", 0, "work"}, {}, {"Bob<0812>,CAR", "Bob<0213>,WK1"}, {}},
        {"a ticked row stays listed when Find excludes it",
         {"B", 0, ""},
         {"Ann<0811>,MOB"},
         {"Ann<0811>,MOB", "Bob<0812>,CAR", "Bob<0213>,WK1"},
         {"Ann<0811>,MOB"}},
    };
    // Ticks are worked out anew from the remembered entries. With filter 1 the remembered
    // Ann<0211>,HM1 is shown and ticked although it is a home number; with filter 2 the same row
    // is gone and nothing is ticked.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<CContactEntry> shown =
            ContactPickerRules::Shown(kTable, c.query, c.remembered);
        EXPECT_EQ(Entries(shown), c.shown);
        EXPECT_EQ(Entries(shown, true), c.ticked);
    }
}

TEST(ContactPickerRules, CategoriesLettersAndResult) {
    // Blanks around a name, empty parts and duplicates are dropped, and "All" is put in front. The
    // rest is in order with capitals before small letters.
    EXPECT_EQ(ContactPickerRules::CategoryChoices(" Work |Family||Family|Work|a|b|"),
              (QStringList{"All", "Family", "Work", "a", "b"}));
    // Zone bounds 26, 52, ... 240 on a 240-wide bar, scaled on a wider one.
    EXPECT_EQ(ContactPickerRules::LetterZone(0, 240), 0);
    EXPECT_EQ(ContactPickerRules::LetterZone(25, 240), 0);
    EXPECT_EQ(ContactPickerRules::LetterZone(26, 240), 1);
    EXPECT_EQ(ContactPickerRules::LetterZone(239, 240), 8);
    // The right edge is already outside the bar, so it gives -1 and not the last zone.
    EXPECT_EQ(ContactPickerRules::LetterZone(240, 240), -1);
    // Position 52 on a bar of 480 scales to 26 on one of 240, the first position of zone 1.
    EXPECT_EQ(ContactPickerRules::LetterZone(52, 480), 1);
    // Nine zones with three characters each make 27 places: the hash sign followed by the 26
    // letters.
    EXPECT_EQ(ContactPickerRules::LetterOf(0, 0), QLatin1Char('#'));
    EXPECT_EQ(ContactPickerRules::LetterOf(8, 2), QLatin1Char('Z'));

    std::vector<CContactEntry> shown = kTable;
    EXPECT_EQ(ContactPickerRules::ResultText(shown), QString());
    shown[0].m_bChecked = 1;
    shown[2].m_bChecked = 1;
    // The result drops the kind after the comma and keeps name and number. With no ticks it is an
    // empty string, as checked above.
    EXPECT_EQ(ContactPickerRules::ResultText(shown), QStringLiteral("Ann<0811>;Bob<0812>"));
    EXPECT_EQ(ContactPickerRules::Matching(kTable, "b").size(), 2u);
    EXPECT_EQ(ContactPickerRules::Matching(kTable, "").size(), kTable.size());
}

class ContactPicker : public UiTest {
protected:
    // Ann has two numbers and Bob one, so the plain book gives three rows, and each extra contact
    // adds one more. The number i is put into both the name and the phone number, which keeps the
    // extra rows distinct.
    void WriteBook(int extraMobiles = 0) {
        QString vcf = QStringLiteral("BEGIN:VCARD\nVERSION:3.0\nFN:Ann Lee\nCATEGORIES:Family\n"
                                     "TEL;TYPE=CELL:0811\nTEL;TYPE=HOME:0211\nEND:VCARD\n"
                                     "BEGIN:VCARD\nVERSION:3.0\nFN:Bob Ray\nCATEGORIES:Work\n"
                                     "TEL;TYPE=CELL:0812\nEND:VCARD\n");
        for (int i = 0; i < extraMobiles; ++i) {
            vcf += QStringLiteral("BEGIN:VCARD\nVERSION:3.0\nFN:Zed %1\nTEL;TYPE=CELL:09%1\n"
                                  "END:VCARD\n")
                       .arg(1000 + i);
        }
        QFile f(profile.Paths().File(QStringLiteral("contacts.vcf")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        f.write(vcf.toUtf8());
    }
    QStringList Listed(CDlgContact& d, bool tickedOnly = false) {
        return Entries(d.List()->Shown(), tickedOnly);
    }
    // Goes through the model's check state as the view does. It sets the tick and does not toggle
    // it, so a row already ticked stays ticked.
    void Tick(CDlgContact& d, int row) {
        auto* model = d.List()->model();
        model->setData(model->index(row, 0), Qt::Checked, Qt::CheckStateRole);
    }
};

TEST_F(ContactPicker, TicksSurviveRefillsAndChoicesAreStored) {
    WriteBook();
    Start();
    CDlgContact d(Session(), Frame());
    d.show();
    ASSERT_EQ(Listed(d).size(), 3) << Listed(d).join(";").toStdString();
    const int bob = int(Listed(d).indexOf(QStringLiteral("Bob Ray<0812>,MOB")));
    // Guards the row number, as indexOf gives -1 when Bob is missing.
    ASSERT_GE(bob, 0);
    Tick(d, bob);
    QTest::keyClicks(d.findChild<QLineEdit*>("m_edtFind"), QStringLiteral("ann"));
    EXPECT_EQ(Listed(d).size(), 3) << "Bob stays, ticked";
    EXPECT_EQ(Listed(d, true), QStringList{"Bob Ray<0812>,MOB"});

    auto* filter = d.findChild<QComboBox*>("m_cmbFilter");
    filter->setCurrentIndex(1);
    // Changing the index from code does not send activated(), which Qt keeps for a choice by the
    // user, so the test sends it itself.
    Q_EMIT filter->activated(1);
    EXPECT_EQ(Settings().GetNoFilter(), 1);
    EXPECT_FALSE(Listed(d).contains(QStringLiteral("Ann Lee<0211>,HM1")));

    // Rows ticked by Select All are chosen too: a refill keeps them, unticking it lets them go.
    auto* all = d.findChild<QCheckBox*>("m_chkSelectAll");
    auto* find = d.findChild<QLineEdit*>("m_edtFind");
    all->setChecked(true);
    EXPECT_EQ(Listed(d, true).size(), Listed(d).size());
    // Ann does not match "bob" and stays only because Select All ticked her row.
    find->setText(QStringLiteral("bob"));
    EXPECT_EQ(Listed(d, true), (QStringList{"Ann Lee<0811>,MOB", "Bob Ray<0812>,MOB"}))
        << "a refill dropped the rows Select All ticked";
    // Must also forget the remembered rows, or clearing the find text below would bring the ticks
    // back.
    all->setChecked(false);
    find->clear();
    EXPECT_TRUE(Listed(d, true).isEmpty());
    all->setChecked(true);
    find->clear();

    auto* category = d.findChild<QComboBox*>("m_cmbCategory");
    const int work = category->findText(QStringLiteral("Work"));
    ASSERT_GT(work, 0);
    // Ann belongs to Family and falls outside this category, yet her ticked mobile row stays and
    // is part of the result below.
    category->setCurrentIndex(work);
    Q_EMIT category->activated(work);
    EXPECT_EQ(Settings().GetNoCategoryContact(), work);

    d.accept();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.Result(), QStringLiteral("Ann Lee<0811>;Bob Ray<0812>"));
}

// A drop-down closed without a choice hands the focus to the list, as a choice does; the list
// is in the font chosen for lists.
TEST_F(ContactPicker, ClosingADropDownFocusesTheListInTheListFont) {
    WriteBook();
    // Set before the program starts, so that the picker is created with this size.
    Settings().SetFontSize(13);
    Start();
    CDlgContact d(Session(), Frame());
    d.show();
    d.activateWindow();
    // Focus changes are only dependable in an active window, so the test does not go on without
    // one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    EXPECT_EQ(d.List()->font().pointSize(), 13);
    for (const char* name : {"m_cmbFilter", "m_cmbCategory"}) {
        SCOPED_TRACE(name);
        auto* combo = d.findChild<QComboBox*>(name);
        const int chosen = combo->currentIndex();
        QTest::mouseClick(combo, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return combo->view()->isVisible(); }));
        EXPECT_EQ(d.focusWidget(), combo);
        // Escape goes to the popup's view, which has the keyboard while it is open. It closes the
        // list without choosing, so the index must stay the same.
        QTest::keyClick(combo->view(), Qt::Key_Escape);
        // The offscreen platform leaves no window active after a popup: the dialog's own focus
        // widget is what gets the keys when it is.
        EXPECT_TRUE(QTest::qWaitFor([&] { return d.focusWidget() == d.List(); }))
            << (d.focusWidget() ? d.focusWidget()->objectName().toStdString() : "none");
        EXPECT_FALSE(combo->view()->isVisible());
        EXPECT_EQ(combo->currentIndex(), chosen);
    }
}

TEST_F(ContactPicker, LetterBarCyclesAndHashListsEverything) {
    WriteBook();
    Start();
    CDlgContact d(Session(), Frame());
    d.resize(480, 520);
    d.show();
    QApplication::processEvents();
    auto* bar = d.findChild<CAlphabetBar*>("m_wndAlphabet");
    auto* find = d.findChild<QLineEdit*>("m_edtFind");
    // A point near the left edge lies in the first zone, which holds the hash sign, A and B.
    const QPoint first(2, bar->height() / 2);
    QStringList seen;
    for (int i = 0; i < 4; ++i) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, first);
        seen.append(QString(bar->Current()) + "=" + find->text());
    }
    // Repeated clicks in one zone step through its three characters and wrap round on the fourth.
    // The hash sign empties the find text, so all three rows are listed again.
    EXPECT_EQ(seen, (QStringList{"#=", "A=A", "B=B", "#="}));
    EXPECT_EQ(Listed(d).size(), 3);
}

TEST_F(ContactPicker, MoreThanAHundredAsksFirst) {
    // 99 extra contacts and the three standard rows make 102, just above the limit.
    WriteBook(99);
    Start();
    CDlgContact d(Session(), Frame());
    d.show();
    auto* all = d.findChild<QCheckBox*>("m_chkSelectAll");
    all->setChecked(true);
    ASSERT_EQ(Listed(d, true).size(), 102);
    // Queued before accept(), because the question is answered from this queue while accept()
    // runs.
    boxes.QueueAnswers({MsgAnswer::No});
    d.accept();
    EXPECT_TRUE(d.isVisible()) << "No keeps the picker open";
    EXPECT_TRUE(boxes.SawBox(
        QStringLiteral("You will insert contacts more than 100, do you want to continue ?"),
        QStringLiteral("Confirm")));
    Tick(d, 0); // untick two: exactly 100 go without a question
    auto* model = d.List()->model();
    model->setData(model->index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
    model->setData(model->index(1, 0), Qt::Unchecked, Qt::CheckStateRole);
    // Remembers how many boxes there were, so that the second accept() can be shown to add none.
    const int asked = boxes.boxes.size();
    d.accept();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(boxes.boxes.size(), asked);
    // 100 entries are joined by 99 semicolons.
    EXPECT_EQ(d.Result().count(QLatin1Char(';')), 99);
}

// "Refresh Contacts" reads the address book again, keeping the ticks.
TEST_F(ContactPicker, RefreshReadsTheBookAgain) {
    WriteBook();
    Start();
    CDlgContact d(Session(), Frame());
    d.show();
    ASSERT_EQ(Listed(d).size(), 3);
    Tick(d, 0);
    // Rewrites the file behind the open dialog: three rows become five, but the list shows them
    // only after the refresh.
    WriteBook(2);
    QAction* refresh = d.findChild<QAction*>("actRefreshContacts");
    ASSERT_NE(refresh, nullptr);
    refresh->trigger();
    EXPECT_EQ(Listed(d).size(), 5);
    EXPECT_EQ(Listed(d, true).size(), 1);
}

TEST_F(ContactPicker, DialerListGivesTheNumberOfTheRowClicked) {
    CDialerContactList list;
    // "bo" leaves the two Bob rows in table order, so row 1 is the work number 0213.
    list.Fill(kTable, QStringLiteral("bo"));
    ASSERT_EQ(list.Count(), 2);
    list.resize(300, 200);
    list.show();
    QSignalSpy chosen(&list, &CDialerContactList::numberChosen);
    const QRect r = list.visualRect(list.model()->index(1, 0));
    // Clicks go to the viewport, because visualRect gives its rectangle in viewport coordinates.
    // One click must send the signal exactly once.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, r.center());
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), QStringLiteral("0213"));
}

} // namespace
