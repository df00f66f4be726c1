// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/UserInterface.h"

#include <QStringList>
#include <mutex>

// For work whose outcome is told elsewhere than in boxes (a reply sent from a notification):
// the status line, the wait cursor and refreshes go on to the window, each box's text is kept
// and its question answered as nobody could answer it.
class CollectingUserInterface : public UserInterface {
public:
    explicit CollectingUserInterface(UserInterface& window) : m_window(window) {}

    MsgAnswer MessageBox(const QString& text, const QString& caption,
                         MsgButtons buttons = MsgButtons::Ok,
                         MsgIcon icon = MsgIcon::None) override;
    void SetStatus(const QString& text) override { m_window.SetStatus(text); }
    void SetWaitCursor(bool on) override { m_window.SetWaitCursor(on); }
    void RefreshFolder() override { m_window.RefreshFolder(); }
    void ShowFolder(const QString& folder) override { m_window.ShowFolder(folder); }

    QStringList Boxes() const;

private:
    UserInterface& m_window;
    mutable std::mutex m_mutex;
    QStringList m_boxes;
};
