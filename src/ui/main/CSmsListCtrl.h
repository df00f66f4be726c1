// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CSMS.h"

#include <QTableView>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class SmsListModel;

// The SMS list: a table over the working copies of one folder. Header clicks set the sort
// key (a second click flips it), right click or a long press opens the message menu, a double
// click asks for the folder's natural command, a key release goes to the button dispatch.
class CSmsListCtrl : public QTableView {
    Q_OBJECT
public:
    explicit CSmsListCtrl(SmsListModel* model, QWidget* parent = nullptr);

    SmsListModel* Model() const { return m_model; }
    // Shows the header arrow of the model's sort key.
    void ShowSortArrow();
    // The message menu holds the window's actions of its commands (their enabled state is the
    // command table's for the folder and the selection).
    void SetCommandActions(std::function<QAction*(int)> actionOf);
    // The message menu as it opens for the current folder and selection (for tests).
    QMenu* BuildContextMenu();
    int SelectedRow() const;
    int SelectedCount() const;
    void SelectRow(int row);
    // The records of the selected rows, and of the current row (0: none).
    std::vector<RecordId> SelectedIds() const;
    RecordId CurrentId() const;
    // Selects the rows of these records that are listed, the current one current; gives how
    // many were selected.
    int SelectIds(const std::vector<RecordId>& ids, RecordId current);

Q_SIGNALS:
    void commandRequested(int commandId);
    void keyReleased(int key);
    void sortKeyChanged(int key);
    // The message menu is about to be built: the actions' states are brought up to date.
    void menuAboutToOpen();

protected:
    bool event(QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    void OnHeaderClicked(int section);
    void OpenMenuAt(const QPoint& viewportPos);

    SmsListModel* m_model;
    std::function<QAction*(int)> m_actionOf;
};
