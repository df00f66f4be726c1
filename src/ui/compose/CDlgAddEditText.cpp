// SPDX-License-Identifier: GPL-3.0-or-later
#include "compose/CDlgAddEditText.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Builds a small modal-style form of label, line edit and OK and Cancel buttons, with default
// wording that SetCaption and SetLabel replace. The default label is set last, as SetLabel needs
// both widgets to exist.
CDlgAddEditText::CDlgAddEditText(const QString& text, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CDlgAddEditText"));
    m_lblText = new QLabel(this);
    m_lblText->setObjectName(QStringLiteral("m_strLabel"));
    m_edtText = new QLineEdit(text, this);
    m_edtText->setObjectName(QStringLiteral("m_strText"));
    m_edtText->setMinimumWidth(320);
    m_edtText->setCursorPosition(0);
    m_lblText->setBuddy(m_edtText);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lblText);
    layout->addWidget(m_edtText);
    layout->addWidget(buttons);
    SetCaption(tr("Add / Edit MyText"));
    SetLabel(tr("Teks"));
}

void CDlgAddEditText::SetCaption(const QString& caption) {
    setWindowTitle(caption);
}

void CDlgAddEditText::SetLabel(const QString& label) {
    m_lblText->setText(label);
    // Keeps the name a screen reader announces in step with the visible label.
    m_edtText->setAccessibleName(label);
}

// Gives the box's present content untrimmed, after Cancel too, so the caller has to check the
// dialog's result first.
QString CDlgAddEditText::Text() const {
    return m_edtText->text();
}
