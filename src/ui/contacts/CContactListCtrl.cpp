// SPDX-License-Identifier: GPL-3.0-or-later
#include "contacts/CContactListCtrl.h"

#include "contacts/ContactListModel.h"

// Shows contact rows with tick boxes and keeps the chosen entries in m_lstTicked, apart from the
// model's rows. Single ticks come in through tickChanged, SelectAll updates the set itself, and
// Fill passes the set along when it makes new rows.
CContactListCtrl::CContactListCtrl(QWidget* parent)
    : QListView(parent), m_model(new ContactListModel(true, this)) {
    setObjectName(QStringLiteral("m_lstContact"));
    setAccessibleName(tr("Contacts"));
    setModel(m_model);
    setUniformItemSizes(true); // a long book lays out at once
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_model, &ContactListModel::tickChanged, this,
            [this](const QString& entry, bool ticked) {
                if (ticked) {
                    m_lstTicked.insert(entry);
                } else {
                    m_lstTicked.remove(entry);
                }
            });
}

void CContactListCtrl::Fill(const std::vector<CContactEntry>& table,
                            const ContactPickerRules::Query& query) {
    m_model->SetRows(ContactPickerRules::Shown(table, query, m_lstTicked));
}

void CContactListCtrl::SelectAll(bool ticked) {
    m_model->SetAllTicks(ticked);
    // Rows ticked so are chosen as much as rows ticked one by one: a refill keeps them.
    for (const CContactEntry& e : m_model->Rows()) {
        if (ticked) {
            // The entry text is the key, so rows with equal text share one place in the set.
            m_lstTicked.insert(e.m_strEntry);
        } else {
            m_lstTicked.remove(e.m_strEntry);
        }
    }
}

const std::vector<CContactEntry>& CContactListCtrl::Shown() const {
    return m_model->Rows();
}

void CContactListCtrl::ClearTicks() {
    // Only the model is told here; ClearRemembered() is the call that empties m_lstTicked.
    m_model->SetAllTicks(false);
}
