// SPDX-License-Identifier: GPL-3.0-or-later
#include "extras/DialerContactPanel.h"

#include "contacts/CAlphabetBar.h"
#include "contacts/CDialerContactList.h"

#include <QVBoxLayout>

// Stacks the contact list over the letter bar and passes a chosen number on as its own signal. A
// letter leads to Filter, which refills the list from m_rows.
DialerContactPanel::DialerContactPanel(QWidget* parent) : QWidget(parent) {
    m_list = new CDialerContactList(this);
    m_list->setMinimumHeight(160);
    connect(m_list, &CDialerContactList::numberChosen, this, &DialerContactPanel::numberChosen);
    m_bar = new CAlphabetBar(this);
    connect(m_bar, &CAlphabetBar::letterChosen, this, [this](QChar letter) {
        Filter(letter == QLatin1Char('#') ? QString() : QString(letter));
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_bar);
}

void DialerContactPanel::SetRows(const std::vector<CContactEntry>& rows) {
    // The full set is kept, so each letter filters all rows and not what the previous letter left.
    // New rows start unfiltered.
    m_rows = rows;
    Filter(QString());
}

void DialerContactPanel::Filter(const QString& prefix) {
    m_list->Fill(m_rows, prefix);
}
