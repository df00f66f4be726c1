// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/CSmsListCtrl.h"

#include "app/CSMS.h"
#include "main/CommandIds.h"
#include "main/SmsListModel.h"
#include "main/SmsListRules.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGestureEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTapAndHoldGesture>
#include <algorithm>

CSmsListCtrl::CSmsListCtrl(SmsListModel* model, QWidget* parent)
    : QTableView(parent), m_model(model) {
    setObjectName(QStringLiteral("m_lstSms"));
    setAccessibleName(tr("Messages"));
    setModel(model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Shift and Ctrl clicks and Ctrl+A select several messages for Delete and the read marks.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    setAlternatingRowColors(false);
    setMouseTracking(true);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSortIndicatorShown(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &CSmsListCtrl::OnHeaderClicked);
    grabGesture(Qt::TapAndHoldGesture);
}

void CSmsListCtrl::ShowSortArrow() {
    const int key = m_model->SortKey();
    // A sort key is the column number counted from 1, and its sign is the direction. Zero or
    // anything beyond 4 either way fits no column here, and section -1 takes the arrow away.
    if (key == 0 || key > 4 || key < -4) {
        horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        return;
    }
    // The first direction of "Dt" is newest first, of the others ascending.
    const int column = (key > 0 ? key : -key) - 1;
    const bool first = key > 0;
    // Key 2 gives column 1 with an ascending arrow, key -2 the same column with a descending one;
    // the date column turns this round.
    Qt::SortOrder order = first ? Qt::AscendingOrder : Qt::DescendingOrder;
    if (column == SmsListRules::ColDate) {
        order = first ? Qt::DescendingOrder : Qt::AscendingOrder;
    }
    horizontalHeader()->setSortIndicator(column, order);
}

void CSmsListCtrl::OnHeaderClicked(int section) {
    // The next key depends on the present one as well as on the column. The model takes it before
    // the arrow is drawn and the signal sent, so both report the key now in force.
    m_model->SetSortKey(SmsListRules::KeyAfterClick(m_model->SortKey(), section));
    ShowSortArrow();
    Q_EMIT sortKeyChanged(m_model->SortKey());
}

int CSmsListCtrl::SelectedRow() const {
    // Gives -1 when no row is selected, which SelectRow accepts as a request to clear the
    // selection.
    const QModelIndexList rows =
        selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    return rows.isEmpty() ? -1 : rows.first().row();
}

int CSmsListCtrl::SelectedCount() const {
    if (!selectionModel()) {
        return 0;
    }
    // Ctrl+A in a large folder is one range: counted without an index for each row.
    const QItemSelection selection = selectionModel()->selection();
    if (selection.size() == 1 && selection.first().left() == 0 &&
        selection.first().right() == m_model->columnCount() - 1) {
        return selection.first().height();
    }
    return static_cast<int>(SelectedIds().size());
}

void CSmsListCtrl::SelectRow(int row) {
    // Valid rows run from 0 to ItemCount() - 1, so in an empty list every row number ends here.
    if (row < 0 || row >= m_model->ItemCount()) {
        clearSelection();
        return;
    }
    // Moves the current index together with the selection, so the arrow keys continue from this
    // row.
    selectionModel()->setCurrentIndex(m_model->index(row, 0), QItemSelectionModel::ClearAndSelect |
                                                                  QItemSelectionModel::Rows);
    scrollTo(m_model->index(row, 0));
}

std::vector<RecordId> CSmsListCtrl::SelectedIds() const {
    std::vector<RecordId> ids;
    if (!selectionModel()) {
        return ids;
    }
    // By ranges: a whole list selected is one range, not a row each.
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            if (row < m_model->ItemCount()) {
                ids.push_back(m_model->IdAt(row));
            }
        }
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

RecordId CSmsListCtrl::CurrentId() const {
    const QModelIndex current = selectionModel() ? selectionModel()->currentIndex() : QModelIndex();
    return current.isValid() && current.row() < m_model->ItemCount() ? m_model->IdAt(current.row())
                                                                     : 0;
}

int CSmsListCtrl::SelectIds(const std::vector<RecordId>& ids, RecordId current) {
    const std::vector<int> rows = m_model->RowsOf(ids);
    QItemSelection selection;
    const int last = m_model->columnCount() - 1;
    for (size_t i = 0; i < rows.size();) {
        size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1) {
            ++j;
        }
        selection.select(m_model->index(rows[i], 0), m_model->index(rows[j], last));
        i = j + 1;
    }
    const int currentRow = current ? m_model->RowOf(current) : -1;
    if (currentRow >= 0) {
        selectionModel()->setCurrentIndex(m_model->index(currentRow, 0),
                                          QItemSelectionModel::NoUpdate);
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (currentRow >= 0) {
        scrollTo(m_model->index(currentRow, 0));
    }
    return static_cast<int>(rows.size());
}

void CSmsListCtrl::SetCommandActions(std::function<QAction*(int)> actionOf) {
    m_actionOf = std::move(actionOf);
}

QMenu* CSmsListCtrl::BuildContextMenu() {
    using namespace CommandId;
    Q_EMIT menuAboutToOpen();
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("menusms"));
    menu->setTitle(tr("Message"));
    menu->setAccessibleName(tr("Message menu"));
    if (!m_actionOf) {
        return menu;
    }
    auto add = [this](QMenu* to, std::initializer_list<int> ids) {
        for (int id : ids) {
            if (id == 0) {
                to->addSeparator();
            } else if (QAction* a = m_actionOf(id)) {
                to->addAction(a);
            }
        }
    };
    add(menu, {QuickReply, Reply, Forward, Modify, ReCompose, 0, SendSelected, Resend, 0,
               DeleteItem, MarkRead, MarkUnread});
    QMenu* tools = menu->addMenu(tr("Tools"));
    tools->setObjectName(QStringLiteral("menuTools"));
    add(tools, {CopySenderNumber, CopyDestNumber, 0, ReplyWithQuote, ForwardWithSender, 0, Call,
                AddToContact});
    return menu;
}

void CSmsListCtrl::OpenMenuAt(const QPoint& viewportPos) {
    const QModelIndex under = indexAt(viewportPos);
    // On a selected row the menu is for all that are selected.
    if (under.isValid() && !selectionModel()->isRowSelected(under.row(), QModelIndex())) {
        SelectRow(under.row());
    }
    if (under.isValid()) {
        setFocus();
    }
    if (SelectedCount() < 1) {
        return;
    }
    QMenu* menu = BuildContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(viewport()->mapToGlobal(viewportPos));
}

void CSmsListCtrl::contextMenuEvent(QContextMenuEvent* e) {
    // indexAt expects viewport coordinates, and the header makes those differ from the widget's
    // own.
    OpenMenuAt(viewport()->mapFromGlobal(e->globalPos()));
    e->accept();
}

bool CSmsListCtrl::event(QEvent* e) {
    if (e->type() == QEvent::Gesture) {
        auto* ge = static_cast<QGestureEvent*>(e);
        if (auto* hold = static_cast<QTapAndHoldGesture*>(ge->gesture(Qt::TapAndHoldGesture))) {
            // The menu waits for the finished hold. The other states are accepted too, but do
            // nothing.
            if (hold->state() == Qt::GestureFinished) {
                OpenMenuAt(viewport()->mapFromGlobal(hold->position().toPoint()));
            }
            ge->accept(hold);
            return true;
        }
    }
    return QTableView::event(e);
}

void CSmsListCtrl::mouseDoubleClickEvent(QMouseEvent* e) {
    const QModelIndex under = indexAt(e->pos());
    QTableView::mouseDoubleClickEvent(e);
    if (!under.isValid()) {
        return;
    }
    // The row is selected before the signal goes out, so a receiver that reads the selection finds
    // the message that was clicked.
    SelectRow(under.row());
    const QString folder = m_model->CurrentQuery().folder;
    // Each command asked for here is one that DisabledFor leaves enabled in the same folder;
    // change the two together. An unknown folder asks for nothing.
    if (Folder::Same(folder, Folder::Inbox())) {
        Q_EMIT commandRequested(CommandId::Reply);
    } else if (Folder::Same(folder, Folder::Sent())) {
        Q_EMIT commandRequested(CommandId::ReCompose);
    } else if (Folder::Same(folder, Folder::Drafts()) || Folder::Same(folder, Folder::Outbox())) {
        Q_EMIT commandRequested(CommandId::Modify);
    }
}

void CSmsListCtrl::keyReleaseEvent(QKeyEvent* e) {
    QTableView::keyReleaseEvent(e);
    Q_EMIT keyReleased(e->key());
    e->accept(); // told already: the view must not see it a second time
}
