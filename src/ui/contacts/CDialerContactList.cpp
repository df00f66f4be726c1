// SPDX-License-Identifier: GPL-3.0-or-later
#include "contacts/CDialerContactList.h"

#include "contacts/ContactListModel.h"
#include "contacts/ContactPickerRules.h"

#include <QKeyEvent>

// Lists contacts for the dialer and emits numberChosen when one is picked. Fill replaces the
// model's rows with those that match the text, and both clicks and keys end in Choose, which looks
// the row up in those same rows.
CDialerContactList::CDialerContactList(QWidget* parent)
    : QListView(parent), m_model(new ContactListModel(false, this)) {
    setObjectName(QStringLiteral("m_lstDialerContact"));
    setAccessibleName(tr("Contacts"));
    setModel(m_model);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QListView::clicked, this, &CDialerContactList::Choose);
}

void CDialerContactList::Choose(const QModelIndex& index) {
    if (index.isValid() && index.row() < int(m_model->Rows().size())) {
        Q_EMIT numberChosen(m_model->Rows()[size_t(index.row())].Number());
    }
}

void CDialerContactList::keyPressEvent(QKeyEvent* e) {
    const int key = e->key();
    // A key handled here does not reach QListView; without a current row it takes the usual path.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
        currentIndex().isValid()) {
        Choose(currentIndex());
        return;
    }
    QListView::keyPressEvent(e);
}

void CDialerContactList::Fill(const std::vector<CContactEntry>& table, const QString& text) {
    m_model->SetRows(ContactPickerRules::Matching(table, text));
}

int CDialerContactList::Count() const {
    return int(m_model->Rows().size());
}

QString CDialerContactList::EntryAt(int row) const {
    // A row outside 0 to Count() - 1 gives a null string.
    return row >= 0 && row < Count() ? m_model->Rows()[size_t(row)].m_strEntry : QString();
}
