// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/CommandTable.h"

#include "app/CSMS.h"
#include "main/CommandIds.h"

namespace CommandTable {

namespace {

using namespace CommandId;
using IconFactory::Icon;

constexpr unsigned kPhone = FreePhone | FreeStore;
constexpr unsigned kOne = Selection;
constexpr unsigned kNotInbox = InOutbox | InSent | InDrafts;
constexpr unsigned kUnsent = InOutbox | InDrafts;
constexpr unsigned kMarked = InInbox | InSent; // the folders whose list marks unread messages

// clang-format off
const Entry kEntries[] = {
    // id, name, text, tip, keys, icon, needs, folders, quiet
    {NewMessage, "actNewMessage", "New", "New message", "Ctrl+N", Icon::MailNew, NoNeed, AnyFolder, false},
    {Reply, "actReply", "Reply", "", "Ctrl+R", Icon::MailReply, kOne, InInbox, false},
    {ReplyWithQuote, "actReplyWithQuote", "Reply with Quote", "", "", Icon::None, kOne, InInbox, false},
    {QuickReply, "actQuickReply", "Quick Reply", "Quick Reply to the sender", "", Icon::None, kOne | Sender | kPhone, InInbox, false},
    {Forward, "actForward", "Forward", "", "Ctrl+L", Icon::MailForward, kOne, AnyFolder, false},
    {ForwardWithSender, "actForwardWithSender", "Forward with Sender", "", "", Icon::None, kOne, InInbox, false},
    {Modify, "actModify", "Modify", "", "", Icon::None, kOne, kUnsent, false},
    {ReCompose, "actReCompose", "ReCompose", "", "", Icon::None, kOne, kNotInbox, false},
    {SendSelected, "actSend", "Send", "Send this SMS", "", Icon::None, kOne | kPhone, kUnsent, false},
    {Resend, "actResend", "Resend", "Send this SMS again", "", Icon::None, kOne | kPhone, InSent, false},
    {DeleteItem, "actDelete", "Delete", "", "Del", Icon::EditDelete, Selected | FreeStore, AnyFolder, false},
    {MarkRead, "actMarkRead", "Mark as Read", "", "Ctrl+M", Icon::None, Selected, kMarked, false},
    {MarkUnread, "actMarkUnread", "Mark as Unread", "", "Ctrl+U", Icon::None, Selected, kMarked, false},
    {CopySenderNumber, "actCopySenderNumber", "Copy Sender Number", "", "", Icon::None, kOne, InInbox, false},
    {CopyDestNumber, "actCopyDestNumber", "Copy Dest Number", "", "", Icon::None, kOne, kNotInbox, false},
    {Call, "actCall", "Call", "", "", Icon::None, kOne | FreePhone, AnyFolder, false},
    {AddToContact, "actAddToContact", "Add to Contact", "", "", Icon::None, kOne, AnyFolder, false},
    {Dialer, "actDialer", "Dialer", "", "", Icon::CallStart, NoNeed, AnyFolder, false},

    {Receive, "actReceive", "Receive", "", "F5", Icon::MailReceive, kPhone, AnyFolder, false},
    {ScheduledReceive, "actScheduledReceive", "Scheduled Receive", "", "", Icon::None, kPhone, AnyFolder, true},
    {SendOutbox, "actSendOutbox", "Send", "Send the Outbox", "", Icon::MailSend, kPhone, AnyFolder, false},
    {SendReceive, "actSendReceive", "Send + Receive", "", "", Icon::MailSendReceive, kPhone, AnyFolder, false},
    {SyncPhoneBook, "actSyncPhoneBook", "Sync PhoneBook", "", "", Icon::None, kPhone, AnyFolder, false},

    {About, "actAbout", "About mrSMS", "", "", Icon::None, NoNeed, AnyFolder, false},
    {Help, "actHelp", "Help", "", "F1", Icon::Help, NoNeed, AnyFolder, false},
    {DeleteAllDrafts, "actDeleteAllDrafts", "Drafts", "Delete all SMS in Drafts", "", Icon::None, FreeStore, AnyFolder, false},
    {DeleteAllSent, "actDeleteAllSent", "Sent", "Delete all SMS in Sent", "", Icon::None, FreeStore, AnyFolder, false},
    {DeleteAllOutbox, "actDeleteAllOutbox", "Outbox", "Delete all SMS in Outbox", "", Icon::None, FreeStore, AnyFolder, false},
    {DeleteAllInbox, "actDeleteAllInbox", "Inbox", "Delete all SMS in Inbox", "", Icon::None, FreeStore, AnyFolder, false},
    {ClearHistory, "actClearHistory", "Clear history", "", "", Icon::None, NoNeed, AnyFolder, false},
    {ImportSms, "actImportSms", "Import SMS", "", "", Icon::None, FreeStore, AnyFolder, false},
    {ExportSms, "actExportSms", "Export SMS", "", "", Icon::None, FreeStore, AnyFolder, false},
    {RebuildNames, "actRebuildNames", "Rebuild Contacts Name", "", "", Icon::None, FreeStore, AnyFolder, false},
    {ResetAll, "actResetAll", "Reset all SMS", "", "", Icon::None, FreeStore, AnyFolder, false},
    {Exit, "actExit", "Exit", "", "Ctrl+Q", Icon::Exit, NoNeed, AnyFolder, false},
    {Sounds, "actSounds", "Sounds", "", "", Icon::None, NoNeed, AnyFolder, false},
    {SearchSms, "actSearchSms", "Search SMS", "", "Ctrl+F", Icon::None, NoNeed, AnyFolder, false},
    {FocusFilter, "actFilter", "Filter", "Filter the messages shown", "Ctrl+K", Icon::None, NoNeed, AnyFolder, false},
    {Settings, "actSettings", "Settings", "", "Ctrl+,", Icon::PreferencesSystem, NoNeed, AnyFolder, false},
    {SmsOptions, "actSmsOptions", "Message and template options", "", "", Icon::PreferencesOther, NoNeed, AnyFolder, false},
    {SwitchOff, "actSwitchOff", "Switch off (hide to the tray)", "", "", Icon::Shutdown, NoNeed, AnyFolder, false},
    {ViewLog, "actViewLog", "Log:", "Show the SMS log", "", Icon::None, NoNeed, AnyFolder, false},
    {TodayScreen, "actTodayScreen", "Today Screen", "Minimise the window", "", Icon::None, NoNeed, AnyFolder, false},

    {ShowInbox, "actShowInbox", "Inbox", "", "Ctrl+1", Icon::None, NoNeed, AnyFolder, false},
    {ShowOutbox, "actShowOutbox", "Outbox", "", "Ctrl+2", Icon::None, NoNeed, AnyFolder, false},
    {ShowSent, "actShowSent", "Sent", "", "Ctrl+3", Icon::None, NoNeed, AnyFolder, false},
    {ShowDrafts, "actShowDrafts", "Drafts", "", "Ctrl+4", Icon::None, NoNeed, AnyFolder, false},
    {NextFolder, "actNextFolder", "Next Folder", "", "Ctrl+Tab", Icon::None, NoNeed, AnyFolder, false},
    {PreviousFolder, "actPreviousFolder", "Previous Folder", "", "Ctrl+Shift+Tab", Icon::None, NoNeed, AnyFolder, false},
};
// clang-format on

const struct {
    int id;
    int command;
    bool tap;
} kNumbers[] = {
    {CommandId::Delete, DeleteItem, true},
    {ReplyButton, Reply, true},
    {ForwardButton, Forward, true},
    {NewMessage, NewMessage, true},
    {Dialer, Dialer, true},
    {MenuReceive, Receive, false},
    {MenuSend, SendOutbox, false},
    {MenuSendReceive, SendReceive, false},
};

} // namespace

const Entry* Begin() {
    return std::begin(kEntries);
}

const Entry* End() {
    return std::end(kEntries);
}

const Entry* Find(int id) {
    for (const Entry& e : kEntries) {
        if (e.id == id) {
            return &e;
        }
    }
    return nullptr;
}

Resolved Resolve(int id) {
    for (const auto& n : kNumbers) {
        if (n.id == id) {
            return {n.command, n.tap};
        }
    }
    return {Find(id) ? id : 0, false};
}

bool InFolder(unsigned folders, const QString& folder) {
    if (folders == AnyFolder) {
        return true;
    }
    const struct {
        unsigned bit;
        QString name;
    } names[] = {{InInbox, Folder::Inbox()},
                 {InOutbox, Folder::Outbox()},
                 {InSent, Folder::Sent()},
                 {InDrafts, Folder::Drafts()}};
    for (const auto& n : names) {
        if ((folders & n.bit) && Folder::Same(folder, n.name)) {
            return true;
        }
    }
    return false;
}

Verdict Check(const Entry& e, const State& s) {
    if (!InFolder(e.folders, s.folder)) {
        return Verdict::Unavailable;
    }
    if ((e.needs & Selection) && s.selected != 1) {
        return Verdict::Unavailable;
    }
    if ((e.needs & Selected) && s.selected < 1) {
        return Verdict::Unavailable;
    }
    if ((e.needs & Sender) && !s.senderKnown) {
        return Verdict::Unavailable;
    }
    if ((e.needs & (FreePhone | FreeStore)) && !s.storeFree) {
        return Verdict::Busy;
    }
    return Verdict::Run;
}

QString BusyText(const State& s) {
    if (s.runningName.isEmpty()) {
        return QStringLiteral("busy: the messages are not loaded yet");
    }
    return QStringLiteral("busy: ") + s.runningName + QStringLiteral(" is still running");
}

QString ToolTip(const Entry& e, const QString& keysShown) {
    QString tip = QString::fromUtf8(*e.tip ? e.tip : e.text);
    if (!keysShown.isEmpty()) {
        tip += QStringLiteral(" (") + keysShown + QLatin1Char(')');
    }
    return tip;
}

} // namespace CommandTable
