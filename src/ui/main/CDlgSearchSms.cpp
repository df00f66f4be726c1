// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/CDlgSearchSms.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CDlgSearchSms::CDlgSearchSms(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CDlgSearchSms"));
    setWindowTitle(QStringLiteral("Search"));
    m_cbType = new QComboBox(this);
    m_cbType->setObjectName(QStringLiteral("cbType"));
    m_cbType->setAccessibleName(QStringLiteral("Type"));
    m_cbType->addItems(
        {QStringLiteral("From/To"), QStringLiteral("Message"), QStringLiteral("Number")});
    m_cbType->setCurrentIndex(1);
    m_edtLookFor = new QLineEdit(this);
    m_edtLookFor->setObjectName(QStringLiteral("edtLookFor"));
    m_edtLookFor->setAccessibleName(QStringLiteral("Look for"));
    auto* search = new QPushButton(QStringLiteral("Search"), this);
    search->setObjectName(QStringLiteral("btnSearch"));
    search->setDefault(true);
    connect(search, &QPushButton::clicked, this, &QDialog::accept);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Type"), m_cbType);
    form->addRow(QStringLiteral("Look for"), m_edtLookFor);
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(search, 0, Qt::AlignRight);
    m_edtLookFor->setFocus();
    resize(360, sizeHint().height());
}

int CDlgSearchSms::Field() const {
    return m_cbType->currentIndex();
}

QString CDlgSearchSms::Text() const {
    return m_edtLookFor->text();
}
