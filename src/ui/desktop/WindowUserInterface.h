// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/UserInterface.h"

#include <QObject>
#include <atomic>
#include <functional>

class WorkerMailbox;

// What the core sees as its UserInterface while the window runs. Message boxes go to the box
// service (QMessageBox in the program, a recorder in tests); the status line, the wait cursor
// and refresh requests become signals for the window. Safe to call from the phone worker: a
// question waits for its answer on the interface thread, a box with only OK is shown there
// without holding the operation, and everything else arrives queued.
class WindowUserInterface : public QObject, public UserInterface {
    Q_OBJECT
public:
    explicit WindowUserInterface(UserInterface& boxes, QObject* parent = nullptr);

    // Calls from the thread mailbox serves come through it, the status texts kept newest only;
    // from other threads each arrives as a queued call of its own.
    void PaceThrough(WorkerMailbox* mailbox) { m_mailbox = mailbox; }

    // While the window closes, open and later questions are answered No (Cancel where there
    // is no No), so that an operation can end.
    void SetClosing(bool closing) { m_closing = closing; }
    bool IsClosing() const { return m_closing; }
    // Nobody is there to see a box (SIGTERM, the end of the desktop session): boxes go to the
    // log (stderr) instead and questions are answered as while closing.
    void SetUnattended(bool unattended) { m_unattended = unattended; }

    MsgAnswer MessageBox(const QString& text, const QString& caption,
                         MsgButtons buttons = MsgButtons::Ok,
                         MsgIcon icon = MsgIcon::None) override;
    void SetStatus(const QString& text) override;
    void SetWaitCursor(bool on) override;
    void RefreshFolder() override;
    void ShowFolder(const QString& folder) override;

    // The answer a question gets when nobody can be asked.
    static MsgAnswer DeclineAnswer(MsgButtons buttons);

Q_SIGNALS:
    void statusChanged(const QString& text);
    // A message box is shown (or, from the worker, about to be): its text.
    void boxShown(const QString& text);
    void waitCursorChanged(bool on);
    void refreshRequested();
    void folderRequested(const QString& folder);

private:
    bool OnInterfaceThread() const;
    // Runs call on the interface thread: now when there, else after what came before it.
    void ToWindow(std::function<void()> call);

    UserInterface& m_boxes;
    WorkerMailbox* m_mailbox = nullptr;
    std::atomic<bool> m_closing{false};
    std::atomic<bool> m_unattended{false};
};
