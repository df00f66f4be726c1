// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "main/RowFilter.h"

#include <QSortFilterProxyModel>

// The conversations the tool bar's filter leaves: those whose name, number or newest message
// holds the text typed (in any case), in the list's own order.
class ConversationFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void SetFilter(const RowFilter& filter);
    const RowFilter& Filter() const { return m_filter; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    RowFilter m_filter;
};
