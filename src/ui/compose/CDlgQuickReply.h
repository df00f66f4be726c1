// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QListWidget;
class UserInterface;

// Picks one quick-reply text with a single click, or the selected one (the first at opening)
// with OK; the list is made with the defaults when its file is missing.
class CDlgQuickReply : public QDialog {
    Q_OBJECT
public:
    CDlgQuickReply(const QString& path, UserInterface& ui, QWidget* parent = nullptr);

    // The text chosen; empty when the list was empty or nothing was chosen.
    QString Chosen() const { return m_strChosen; }

    // However the dialog ends, the chosen text is the selected one.
    void done(int result) override;

private:
    QListWidget* m_lstReply = nullptr;
    QString m_strChosen;
};
