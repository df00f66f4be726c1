// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/CommandActions.h"

#include "main/IconFactory.h"

#include <QAction>
#include <QWidget>

CommandActions::CommandActions(QWidget* window) : QObject(window) {
    for (const CommandTable::Entry* e = CommandTable::Begin(); e != CommandTable::End(); ++e) {
        auto* a = new QAction(CommandTable::Text(*e), window);
        a->setObjectName(QString::fromLatin1(e->name));
        const QKeySequence keys =
            QKeySequence::fromString(QString::fromLatin1(e->keys), QKeySequence::PortableText);
        if (!keys.isEmpty()) {
            a->setShortcut(keys);
            a->setShortcutContext(Qt::WindowShortcut);
        }
        a->setToolTip(CommandTable::ToolTip(*e, keys.toString(QKeySequence::NativeText)));
        a->setIcon(IconFactory::Themed(e->icon));
        connect(a, &QAction::triggered, this, [this, id = e->id] { Q_EMIT triggered(id); });
        m_actions.insert(e->id, a);
    }
}

QAction* CommandActions::Action(int id) const {
    return m_actions.value(CommandTable::Resolve(id).id, nullptr);
}

void CommandActions::Update(const CommandTable::State& state) {
    for (const CommandTable::Entry* e = CommandTable::Begin(); e != CommandTable::End(); ++e) {
        m_actions.value(e->id)->setEnabled(CommandTable::Check(*e, state) ==
                                           CommandTable::Verdict::Run);
    }
}
