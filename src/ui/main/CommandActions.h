// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "main/CommandTable.h"

#include <QHash>
#include <QObject>

class QAction;
class QWidget;

// One QAction per row of the command table, owned by the main window: the menus, the tool bar,
// the icon buttons, the message menu and the mapped keys all use these, so that enabling one
// enables it everywhere.
class CommandActions : public QObject {
    Q_OBJECT
public:
    explicit CommandActions(QWidget* window);

    // The action of a command number (any of its numbers); nullptr for none.
    QAction* Action(int id) const;
    // Enables each action as the table allows in this state.
    void Update(const CommandTable::State& state);

Q_SIGNALS:
    // An enabled action was triggered (a menu, a button, a key): its command number.
    void triggered(int id);

private:
    QHash<int, QAction*> m_actions;
};
