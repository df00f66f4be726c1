// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/CDlgSearchSms.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Builds a small form that collects a field and a search text, and does no searching itself. The
// button accepts the dialog, after which the caller reads Field and Text; an empty text is
// accepted too.
CDlgSearchSms::CDlgSearchSms(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CDlgSearchSms"));
    setWindowTitle(tr("Search"));
    m_cbType = new QComboBox(this);
    m_cbType->setObjectName(QStringLiteral("cbType"));
    m_cbType->setAccessibleName(tr("Type"));
    m_cbType->addItems({tr("From/To"), tr("Message"), tr("Number")});
    // Index 1 is "Message", the preselected field.
    m_cbType->setCurrentIndex(1);
    m_edtLookFor = new QLineEdit(this);
    m_edtLookFor->setObjectName(QStringLiteral("edtLookFor"));
    m_edtLookFor->setAccessibleName(tr("Look for"));
    auto* search = new QPushButton(tr("Search"), this);
    search->setObjectName(QStringLiteral("btnSearch"));
    // As the default button it also answers Enter in the text field.
    search->setDefault(true);
    connect(search, &QPushButton::clicked, this, &QDialog::accept);

    auto* form = new QFormLayout;
    form->addRow(tr("Type"), m_cbType);
    form->addRow(tr("Look for"), m_edtLookFor);
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(search, 0, Qt::AlignRight);
    m_edtLookFor->setFocus();
    resize(360, sizeHint().height());
}

int CDlgSearchSms::Field() const {
    // The number is the position in the addItems list: 0 for From/To, 1 for Message, 2 for Number.
    // Reordering that list changes what callers get.
    return m_cbType->currentIndex();
}

QString CDlgSearchSms::Text() const {
    return m_edtLookFor->text();
}
