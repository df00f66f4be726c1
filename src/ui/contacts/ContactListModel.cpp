// SPDX-License-Identifier: GPL-3.0-or-later
#include "contacts/ContactListModel.h"

ContactListModel::ContactListModel(bool checkable, QObject* parent)
    : QAbstractListModel(parent), m_checkable(checkable) {}

void ContactListModel::SetRows(std::vector<CContactEntry> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void ContactListModel::SetAllTicks(bool ticked) {
    for (CContactEntry& e : m_rows) {
        e.m_bChecked = ticked ? 1 : 0;
    }
    // With no rows the last index would be row -1, which is not valid, so nothing is announced.
    if (!m_rows.empty()) {
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), {Qt::CheckStateRole});
    }
}

int ContactListModel::rowCount(const QModelIndex& parent) const {
    // A list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ContactListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(m_rows.size())) {
        return {};
    }
    const CContactEntry& e = m_rows[size_t(index.row())];
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        return e.m_strEntry;
    }
    if (role == Qt::CheckStateRole && m_checkable) {
        return e.m_bChecked ? Qt::Checked : Qt::Unchecked;
    }
    return {};
}

bool ContactListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!m_checkable || role != Qt::CheckStateRole || !index.isValid() ||
        index.row() >= int(m_rows.size())) {
        return false;
    }
    CContactEntry& e = m_rows[size_t(index.row())];
    const bool ticked = value.toInt() == Qt::Checked;
    e.m_bChecked = ticked ? 1 : 0;
    Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
    // e still refers into m_rows here, so a slot on dataChanged must not replace the rows.
    Q_EMIT tickChanged(e.m_strEntry, ticked);
    return true;
}

Qt::ItemFlags ContactListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractListModel::flags(index);
    if (m_checkable) {
        f |= Qt::ItemIsUserCheckable;
    }
    return f;
}
