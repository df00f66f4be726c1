// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The eleven functions the four application buttons can run, and the keys that stand for the
// buttons on the desktop (F9 to F12).
namespace MappedFunctions {
enum Function : int {
    None = 0,
    SyncReceive = 1,
    SyncSend = 2,
    SyncSendReceive = 3,
    ComposeNew = 4,
    ReplySms = 5,
    ForwardSms = 6,
    Dialer = 7,
    SwitchFolder = 8,
    QuickReply = 9,
    TodayScreen = 10,
    Quit = 11,
};
// 1..4 for the keys of the four buttons, 0 for any other key.
int ButtonForKey(int qtKey);
// The command a function runs; 0 for none.
int CommandFor(int function);
// The tab after folder in the order Inbox, Outbox, Sent, Drafts, Inbox; and the one before.
QString NextFolder(const QString& folder);
QString PreviousFolder(const QString& folder);
// The names shown on the button page, index = function number.
QString Name(int function);
} // namespace MappedFunctions
