// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "contacts/CContactEntry.h"

#include <QAbstractListModel>
#include <vector>

// Rows of the contact table for a list view, one column, with tick boxes when checkable.
class ContactListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit ContactListModel(bool checkable, QObject* parent = nullptr);

    void SetRows(std::vector<CContactEntry> rows);
    const std::vector<CContactEntry>& Rows() const { return m_rows; }
    // Sets every row's tick (Select All) without telling anyone it was ticked by hand.
    void SetAllTicks(bool ticked);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

Q_SIGNALS:
    // A row was ticked or unticked by the user.
    void tickChanged(const QString& entry, bool ticked);

private:
    bool m_checkable;
    std::vector<CContactEntry> m_rows;
};
