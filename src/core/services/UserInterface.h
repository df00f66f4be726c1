// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The buttons, icons and answers of a message box shown by a core operation.
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgAnswer { Ok, Cancel, Yes, No, Retry };

// What the core asks of whichever front end runs it: message boxes with their exact text and
// caption, the status line, the wait cursor and the refresh of the shown folder. The GUI shows
// them, the CLI prints them, tests record them.
class UserInterface {
public:
    virtual ~UserInterface() = default;

    virtual MsgAnswer MessageBox(const QString& text, const QString& caption,
                                 MsgButtons buttons = MsgButtons::Ok,
                                 MsgIcon icon = MsgIcon::None) = 0;
    virtual void SetStatus(const QString& text) = 0;
    virtual void SetWaitCursor(bool on) = 0;

    // The shown list must be filled again (records were added, removed or renamed).
    virtual void RefreshFolder() {}
    // The main view should switch to this folder.
    virtual void ShowFolder(const QString& folder) { (void)folder; }
};
