// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "contacts/ContactPickerRules.h"

#include <QListView>
#include <QSet>

class ContactListModel;

// The picker's list: contact rows with tick boxes. The rows ticked, one by one or by Select All
// (which ticks what is shown now), are remembered across refills.
class CContactListCtrl : public QListView {
    Q_OBJECT
public:
    explicit CContactListCtrl(QWidget* parent = nullptr);

    void Fill(const std::vector<CContactEntry>& table, const ContactPickerRules::Query& query);
    void SelectAll(bool ticked);
    void ClearRemembered() { m_lstTicked.clear(); }
    const QSet<QString>& Remembered() const { return m_lstTicked; }
    const std::vector<CContactEntry>& Shown() const;
    ContactListModel* Model() const { return m_model; }
    // Unticks every shown row (after the result was taken).
    void ClearTicks();

private:
    ContactListModel* m_model;
    QSet<QString> m_lstTicked;
};
