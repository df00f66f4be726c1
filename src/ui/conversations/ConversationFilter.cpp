// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversations/ConversationFilter.h"

#include "conversations/ConversationListModel.h"

void ConversationFilter::SetFilter(const RowFilter& filter) {
    m_filter = filter;
    invalidateFilter();
}

bool ConversationFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    if (m_filter.IsEmpty()) {
        return true;
    }
    const QModelIndex i = sourceModel()->index(sourceRow, 0, sourceParent);
    return m_filter.Holds(i.data().toString()) ||
           m_filter.Holds(i.data(ConversationListModel::NumberRole).toString()) ||
           m_filter.Holds(i.data(ConversationListModel::LastTextRole).toString());
}
