// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/MappedFunctions.h"

#include "app/CSMS.h"
#include "main/CommandIds.h"

#include <QCoreApplication>
#include <Qt>

namespace MappedFunctions {

// Maps keys to button numbers and function numbers to command ids or display names, and steps
// through the four main folders in a ring. The step from a button to its function is left to the
// caller. Nothing here keeps state, and input outside the known values gets a fallback instead of
// an error: 0 for keys and commands, Inbox for folders, None for names.
int ButtonForKey(int qtKey) {
    switch (qtKey) {
    case Qt::Key_F9:
        return 1;
    case Qt::Key_F10:
        return 2;
    case Qt::Key_F11:
        return 3;
    case Qt::Key_F12:
        return 4;
    default:
        return 0;
    }
}

int CommandFor(int function) {
    using namespace CommandId;
    switch (function) {
    case SyncReceive:
        return Receive;
    case SyncSend:
        return SendOutbox;
    case SyncSendReceive:
        return SendReceive;
    case ComposeNew:
        return NewMessage;
    case ReplySms:
        return ReplyButton;
    case ForwardSms:
        return ForwardButton;
    case Dialer:
        // Must be qualified: the enum of this namespace hides the names the using directive brings
        // in, so a plain Dialer would return the function number 7.
        return CommandId::Dialer;
    case SwitchFolder:
        return CommandId::NextFolder;
    case QuickReply:
        return CommandId::QuickReply;
    case TodayScreen:
        return CommandId::TodayScreen;
    case Quit:
        return CommandId::Exit;
    default:
        return 0;
    }
}

QString NextFolder(const QString& folder) {
    if (Folder::Same(folder, Folder::Inbox())) {
        return Folder::Outbox();
    }
    if (Folder::Same(folder, Folder::Outbox())) {
        return Folder::Sent();
    }
    if (Folder::Same(folder, Folder::Sent())) {
        return Folder::Drafts();
    }
    // Drafts wraps round to Inbox, and a folder that is none of the four lands there too.
    return Folder::Inbox();
}

QString PreviousFolder(const QString& folder) {
    if (Folder::Same(folder, Folder::Outbox())) {
        return Folder::Inbox();
    }
    if (Folder::Same(folder, Folder::Sent())) {
        return Folder::Outbox();
    }
    if (Folder::Same(folder, Folder::Drafts())) {
        return Folder::Sent();
    }
    return Folder::Same(folder, Folder::Inbox()) ? Folder::Drafts() : Folder::Inbox();
}

QString Name(int function) {
    static const char* const kNames[] = {
        QT_TRANSLATE_NOOP("MappedFunctions", "None"),
        QT_TRANSLATE_NOOP("MappedFunctions", "Sync Receive"),
        QT_TRANSLATE_NOOP("MappedFunctions", "Sync Send"),
        QT_TRANSLATE_NOOP("MappedFunctions", "Sync Send+Receive"),
        QT_TRANSLATE_NOOP("MappedFunctions", "Compose New Sms"),
        QT_TRANSLATE_NOOP("MappedFunctions", "Reply Sms"),
        QT_TRANSLATE_NOOP("MappedFunctions", "Forward Sms"),
        QT_TRANSLATE_NOOP("MappedFunctions", "Dialer"),
        QT_TRANSLATE_NOOP("MappedFunctions", "Switch Folder"),
        QT_TRANSLATE_NOOP("MappedFunctions", "Quick Reply"),
        QT_TRANSLATE_NOOP("MappedFunctions", "Today Screen"),
        QT_TRANSLATE_NOOP("MappedFunctions", "Quit"),
    };
    // A number outside 0 to 11, such as 12 or -1, shows as None. The array is indexed by function
    // number, so a function added after Quit needs its name at the same index and a new upper
    // bound here.
    const bool known = function >= 0 && function <= Quit;
    return QCoreApplication::translate("MappedFunctions", kNames[known ? function : None]);
}

} // namespace MappedFunctions
