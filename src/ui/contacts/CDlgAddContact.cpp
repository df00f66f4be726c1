// SPDX-License-Identifier: GPL-3.0-or-later
#include "contacts/CDlgAddContact.h"

#include "contacts/AddContactForm.h"
#include "contacts/CContactTable.h"
#include "contacts/NumberKind.h"
#include "desktop/DesktopSession.h"
#include "desktop/WindowUserInterface.h"
#include "profile/ProfileContext.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Runs the form that turns a message's number into a contact in the address book. The constructor
// builds the fields, and a change of either name goes to RebuildSaveAs, which renews the Save As
// choices. Save passes through three steps in accept(): AddContactForm::ConfirmSave, getting the
// contact table from the profile, and CreateContact. A step that fails returns early, which leaves
// the dialog open with its fields.
QComboBox* EditableCombo(QWidget* parent, const QString& name, const QString& accessible) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setAccessibleName(accessible);
    c->setEditable(true);
    // Without NoInsert, Return in the edit field would add the typed text to the list.
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}
} // namespace

CDlgAddContact::CDlgAddContact(DesktopSession& session, const QString& number, QWidget* parent)
    : QDialog(parent), m_session(session) {
    setObjectName(QStringLiteral("CDlgAddContact"));
    setWindowTitle(tr("Dialog"));
    m_edtFirstName = new QLineEdit(this);
    m_edtFirstName->setObjectName(QStringLiteral("m_strFirstName"));
    m_edtFirstName->setAccessibleName(tr("First Name"));
    m_edtLastName = new QLineEdit(this);
    m_edtLastName->setObjectName(QStringLiteral("m_strLastName"));
    m_edtLastName->setAccessibleName(tr("Last Name"));
    m_cmbFileAs = EditableCombo(this, QStringLiteral("m_strFileAs"), tr("Save As"));
    const QStringList recipients = AddContactForm::Recipients(number);
    // A text with several recipients is cut to the first, which is also the one the recipient box
    // shows at the start. Otherwise the number goes in just as it came.
    m_edtNumber = new QLineEdit(recipients.size() > 1 ? recipients.first() : number, this);
    m_edtNumber->setObjectName(QStringLiteral("m_strNumber"));
    m_edtNumber->setAccessibleName(tr("Number"));
    if (recipients.size() > 1) {
        m_cmbRecipient = new QComboBox(this);
        m_cmbRecipient->setObjectName(QStringLiteral("m_cmbRecipient"));
        m_cmbRecipient->setAccessibleName(tr("Recipient"));
        m_cmbRecipient->setToolTip(tr("The recipient whose number is saved"));
        m_cmbRecipient->addItems(recipients);
        // Choosing another recipient overwrites the number field, even if it was edited by hand.
        connect(m_cmbRecipient, &QComboBox::currentTextChanged, m_edtNumber, &QLineEdit::setText);
    }
    m_cmbKind = new QComboBox(this);
    m_cmbKind->setObjectName(QStringLiteral("m_strKindLabel"));
    m_cmbKind->setAccessibleName(tr("Kind of number"));
    m_cmbKind->addItems(NumberKinds::Labels());
    // findText gives -1 when no item has this label, and max then makes it 0, the first kind.
    m_cmbKind->setCurrentIndex(std::max(0, int(m_cmbKind->findText("Mobile Number"))));
    m_cmbCategory = EditableCombo(this, QStringLiteral("m_strCategory"), tr("Category"));
    // With no table the box has no choices, but a category can still be typed.
    if (const CContactTable* table = m_session.Profile().Contacts()) {
        m_cmbCategory->addItems(AddContactForm::CategoryChoices(table->CategoryList()));
    }
    // Adding items to an empty box makes the first one current; this blanks the field, so no
    // category is set unless the user gives one.
    m_cmbCategory->setCurrentText(QString());

    auto* form = new QFormLayout;
    form->addRow(tr("First Name"), m_edtFirstName);
    form->addRow(tr("Last Name"), m_edtLastName);
    form->addRow(tr("Save As"), m_cmbFileAs);
    if (m_cmbRecipient) {
        form->addRow(tr("Recipient"), m_cmbRecipient);
    }
    form->addRow(tr("Number"), m_edtNumber);
    form->addRow(tr("Category"), m_cmbKind);
    form->addRow(tr("Category"), m_cmbCategory);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgAddContact::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_edtFirstName, &QLineEdit::textChanged, this, &CDlgAddContact::RebuildSaveAs);
    connect(m_edtLastName, &QLineEdit::textChanged, this, &CDlgAddContact::RebuildSaveAs);
    m_edtFirstName->setFocus();
    setMinimumWidth(380);
}

// Starts from an empty list at each change of a name, so a Save As text typed by hand lasts only
// until the next such change. The first choice becomes current, or index -1 when there is none.
void CDlgAddContact::RebuildSaveAs() {
    m_cmbFileAs->clear();
    m_cmbFileAs->addItems(
        AddContactForm::SaveAsChoices(m_edtFirstName->text(), m_edtLastName->text()));
    m_cmbFileAs->setCurrentIndex(m_cmbFileAs->count() > 0 ? 0 : -1);
}

void CDlgAddContact::accept() {
    const QString first = m_edtFirstName->text();
    const QString last = m_edtLastName->text();
    const QString fileAs = m_cmbFileAs->currentText();
    const QString number = m_edtNumber->text();
    WindowUserInterface& ui = m_session.Ui();
    // Comes before the table is fetched, so a refused form never touches the address book.
    if (!AddContactForm::ConfirmSave(first, last, fileAs, number, ui)) {
        return;
    }
    QString error;
    CContactTable* table = m_session.Profile().Contacts(&error);
    if (!table) {
        ui.MessageBox(tr("The address book cannot be read: %1").arg(error), tr("Error"),
                      MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    // A contact the address book did not take is said so; what was typed stays for another try.
    if (!table->CreateContact(first, last, m_cmbKind->currentText(), number, fileAs,
                              m_cmbCategory->currentText())) {
        ui.MessageBox(tr("The contact was not saved: %1").arg(table->LastError()), tr("Error"),
                      MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    QDialog::accept();
}
