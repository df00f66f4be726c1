// SPDX-License-Identifier: GPL-3.0-or-later
#include "contacts/CDlgContact.h"

#include "contacts/CAlphabetBar.h"
#include "contacts/CContactListCtrl.h"
#include "contacts/CContactTable.h"
#include "desktop/DesktopSession.h"
#include "desktop/WindowUserInterface.h"
#include "main/ListFont.h"
#include "profile/ProfileContext.h"
#include "settings/CSetting.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Runs the contact picker: the find text, filter, category and letter bar select the rows of one
// list, and the ticked rows become the result text. FillContactList is where these controls meet;
// it builds a query from their current state and refills the list. The letter bar gets there by
// way of the find field, whose change triggers the refill. Filter and category are stored in
// CSetting as indexes, which FillFilters restores for the next dialog.
const char* const kKindsHelp = QT_TRANSLATE_NOOP(
    "CDlgContact",
    "BFX = Business Fax\nPGR = Pager\nWK1 = Business 1\nWK2 = Business 2\nMOB = Mobile\nHM1 = "
    "Home 1\nHM2 = Home 2\nHFX = Home Fax\nCAR = Car\nAST = Assistant\nRAD = Radio");
// The comparison in accept() is strict: 100 ticked rows pass without a question, 101 bring it up.
constexpr int kManyContacts = 100;
} // namespace

CDlgContact::CDlgContact(DesktopSession& session, QWidget* parent)
    : QDialog(parent), m_session(session) {
    setObjectName(QStringLiteral("CDlgContact"));
    setWindowTitle(tr("Contact"));
    auto* menuBar = new QMenuBar(this);
    QMenu* menu = menuBar->addMenu(tr("&Contacts"));
    QAction* refresh = menu->addAction(tr("Refresh Contacts"));
    refresh->setObjectName(QStringLiteral("actRefreshContacts"));
    connect(refresh, &QAction::triggered, this, &CDlgContact::RefreshContacts);

    m_edtFind = new QLineEdit(this);
    m_edtFind->setObjectName(QStringLiteral("m_edtFind"));
    m_edtFind->setAccessibleName(tr("Find"));
    m_cmbFilter = new QComboBox(this);
    m_cmbFilter->setObjectName(QStringLiteral("m_cmbFilter"));
    m_cmbFilter->setAccessibleName(tr("Filter"));
    auto* help = new QPushButton(QStringLiteral("?"), this);
    help->setObjectName(QStringLiteral("btnKinds"));
    help->setToolTip(tr("What the number kinds mean"));
    help->setAccessibleName(tr("Number kinds"));
    help->setFixedWidth(32);
    m_cmbCategory = new QComboBox(this);
    m_cmbCategory->setObjectName(QStringLiteral("m_cmbCategory"));
    m_cmbCategory->setAccessibleName(tr("Category"));
    m_chkSelectAll = new QCheckBox(tr("Select All"), this);
    m_chkSelectAll->setObjectName(QStringLiteral("m_chkSelectAll"));
    m_wndAlphabet = new CAlphabetBar(this);
    m_lstContact = new CContactListCtrl(this);
    m_lstContact->setFont(ListFont::FromSettings(m_session.Paths()));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));

    auto* grid = new QGridLayout;
    auto* lblFind = new QLabel(tr("Find"), this);
    lblFind->setBuddy(m_edtFind);
    auto* lblFilter = new QLabel(tr("Filter"), this);
    lblFilter->setBuddy(m_cmbFilter);
    auto* lblCategory = new QLabel(tr("Category"), this);
    lblCategory->setBuddy(m_cmbCategory);
    grid->addWidget(lblFind, 0, 0);
    grid->addWidget(m_edtFind, 0, 1);
    grid->addWidget(lblFilter, 0, 2);
    grid->addWidget(m_cmbFilter, 0, 3);
    grid->addWidget(help, 0, 4);
    grid->addWidget(lblCategory, 1, 0);
    grid->addWidget(m_cmbCategory, 1, 1);
    grid->addWidget(m_chkSelectAll, 1, 2, 1, 3);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addLayout(grid);
    layout->addWidget(m_wndAlphabet);
    layout->addWidget(m_lstContact, 1);
    layout->addWidget(buttons);

    // Must come before FillContactList, which reads the filter and category restored here.
    FillFilters();
    FillContactList();
    connect(m_edtFind, &QLineEdit::textChanged, this, &CDlgContact::FillContactList);
    // activated() comes only from a user's choice, so the setCurrentIndex calls in FillFilters and
    // RefreshContacts do not write the settings.
    connect(m_cmbFilter, &QComboBox::activated, this, &CDlgContact::OnChoiceChanged);
    connect(m_cmbCategory, &QComboBox::activated, this, &CDlgContact::OnChoiceChanged);
    // A drop-down closed without a choice gives no activated(): its list's hiding tells.
    m_cmbFilter->view()->installEventFilter(this);
    m_cmbCategory->view()->installEventFilter(this);
    connect(help, &QPushButton::clicked, this,
            [this] { m_session.Ui().MessageBox(tr(kKindsHelp), tr("Info")); });
    connect(m_chkSelectAll, &QCheckBox::toggled, m_lstContact, &CContactListCtrl::SelectAll);
    connect(m_wndAlphabet, &CAlphabetBar::letterChosen, this, &CDlgContact::OnLetter);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgContact::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_lstContact->setFocus();
    resize(480, 520);
}

// Gives the focus to the list when the popup of either drop-down hides. The event is only watched:
// it goes on to the base class in every case.
bool CDlgContact::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide &&
        (watched == m_cmbFilter->view() || watched == m_cmbCategory->view())) {
        // Once the popup has gone, or the focus would go back to the drop-down.
        QMetaObject::invokeMethod(
            this, [this] { m_lstContact->setFocus(Qt::PopupFocusReason); }, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

void CDlgContact::FillFilters() {
    const CSetting settings(m_session.Paths());
    m_cmbFilter->addItems(ContactPickerRules::FilterChoices());
    const int filter = settings.GetNoFilter();
    // The stored index may not fit the choices: with 5 of them, 0 to 4 are taken as they are,
    // while -1 or 7 falls back to 0.
    m_cmbFilter->setCurrentIndex(filter >= 0 && filter < m_cmbFilter->count() ? filter : 0);
    const CContactTable* table = m_session.Profile().Contacts();
    m_cmbCategory->clear();
    m_cmbCategory->addItems(
        ContactPickerRules::CategoryChoices(table ? table->CategoryList() : QString()));
    // The category is remembered by its position in the list, not by its name, so it is checked
    // against the present count.
    const int category = settings.GetNoCategoryContact();
    m_cmbCategory->setCurrentIndex(category >= 0 && category < m_cmbCategory->count() ? category
                                                                                      : 0);
}

void CDlgContact::FillContactList() {
    const CContactTable* table = m_session.Profile().Contacts();
    // Takes the place of the rows when there is no table, so the list is emptied instead of
    // keeping old rows.
    static const std::vector<CContactEntry> none;
    ContactPickerRules::Query query;
    query.find = m_edtFind->text();
    query.filter = m_cmbFilter->currentIndex();
    // The first choice, or no choice at all (-1), gives an empty category in the query; a later
    // one gives its text.
    query.category = m_cmbCategory->currentIndex() > 0 ? m_cmbCategory->currentText() : QString();
    m_lstContact->Fill(table ? table->Rows() : none, query);
}

// Serves both drop-downs and stores both indexes, whichever of the two was changed.
void CDlgContact::OnChoiceChanged() {
    FillContactList();
    CSetting settings(m_session.Paths());
    settings.SetNoCategoryContact(m_cmbCategory->currentIndex());
    settings.SetNoFilter(m_cmbFilter->currentIndex());
    m_lstContact->setFocus();
}

void CDlgContact::OnLetter(QChar letter) {
    // "#" lists everything again.
    m_edtFind->setText(letter == QLatin1Char('#') ? QString() : QString(letter));
}

void CDlgContact::RefreshContacts() {
    // Override cursors stack, so this one needs its restore at the end; an early return in between
    // would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_session.Profile().ReloadContacts();
    // Read before clear(), which resets the index. The position is kept where it still exists:
    // with 6 selected and only 4 choices after the reload, 6 < 4 fails and the first is taken.
    const int category = m_cmbCategory->currentIndex();
    // Fetched after the reload, so the categories and the list are both built from what was just
    // read.
    const CContactTable* table = m_session.Profile().Contacts();
    m_cmbCategory->clear();
    m_cmbCategory->addItems(
        ContactPickerRules::CategoryChoices(table ? table->CategoryList() : QString()));
    m_cmbCategory->setCurrentIndex(category < m_cmbCategory->count() ? category : 0);
    FillContactList();
    QApplication::restoreOverrideCursor();
}

void CDlgContact::accept() {
    const std::vector<CContactEntry>& shown = m_lstContact->Shown();
    // The question is asked only above the limit. An answer other than Yes returns to the open
    // dialog with the ticks untouched.
    if (ContactPickerRules::TickedCount(shown) > kManyContacts &&
        m_session.Ui().MessageBox(
            tr("You will insert contacts more than 100, do you want to continue ?"), tr("Confirm"),
            MsgButtons::YesNo, MsgIcon::Warning) != MsgAnswer::Yes) {
        return;
    }
    // Must come before ClearTicks(): shown refers to the list's own rows, and unticking them first
    // would leave nothing to put in the text.
    m_strResult = ContactPickerRules::ResultText(shown);
    m_lstContact->ClearTicks();
    QDialog::accept();
}
