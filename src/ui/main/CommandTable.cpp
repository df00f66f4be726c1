// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/CommandTable.h"

#include "app/CSMS.h"
#include "main/CommandIds.h"

#include <QCoreApplication>

namespace CommandTable {

namespace {

using namespace CommandId;
using IconFactory::Icon;

constexpr unsigned kPhone = FreePhone | FreeStore;
constexpr unsigned kOne = Selection;
constexpr unsigned kNotInbox = InOutbox | InSent | InDrafts;
constexpr unsigned kUnsent = InOutbox | InDrafts;
constexpr unsigned kMarked = InInbox | InSent; // the folders whose list marks unread messages

// The texts and tips are translated where they are shown.
// clang-format off
const Entry kEntries[] = {
    // id, name, text, tip, keys, icon, needs, folders, quiet
    {NewMessage, "actNewMessage", QT_TRANSLATE_NOOP("CommandTable", "New"), QT_TRANSLATE_NOOP("CommandTable", "New message"), "Ctrl+N", Icon::MailNew, NoNeed, AnyFolder, false},
    {Reply, "actReply", QT_TRANSLATE_NOOP("CommandTable", "Reply"), "", "Ctrl+R", Icon::MailReply, kOne, InInbox, false},
    {ReplyWithQuote, "actReplyWithQuote", QT_TRANSLATE_NOOP("CommandTable", "Reply with Quote"), "", "", Icon::None, kOne, InInbox, false},
    {QuickReply, "actQuickReply", QT_TRANSLATE_NOOP("CommandTable", "Quick Reply"), QT_TRANSLATE_NOOP("CommandTable", "Quick Reply to the sender"), "", Icon::None, kOne | Sender | kPhone, InInbox, false},
    {Forward, "actForward", QT_TRANSLATE_NOOP("CommandTable", "Forward"), "", "Ctrl+L", Icon::MailForward, kOne, AnyFolder, false},
    {ForwardWithSender, "actForwardWithSender", QT_TRANSLATE_NOOP("CommandTable", "Forward with Sender"), "", "", Icon::None, kOne, InInbox, false},
    {Modify, "actModify", QT_TRANSLATE_NOOP("CommandTable", "Modify"), "", "", Icon::None, kOne, kUnsent, false},
    {ReCompose, "actReCompose", QT_TRANSLATE_NOOP("CommandTable", "ReCompose"), "", "", Icon::None, kOne, kNotInbox, false},
    {SendSelected, "actSend", QT_TRANSLATE_NOOP("CommandTable", "Send"), QT_TRANSLATE_NOOP("CommandTable", "Send this SMS"), "", Icon::None, kOne | kPhone, kUnsent, false},
    {Resend, "actResend", QT_TRANSLATE_NOOP("CommandTable", "Resend"), QT_TRANSLATE_NOOP("CommandTable", "Send this SMS again"), "", Icon::None, kOne | kPhone, InSent, false},
    {DeleteItem, "actDelete", QT_TRANSLATE_NOOP("CommandTable", "Delete"), "", "Del", Icon::EditDelete, Selected | FreeStore, AnyFolder, false},
    {MarkRead, "actMarkRead", QT_TRANSLATE_NOOP("CommandTable", "Mark as Read"), "", "Ctrl+M", Icon::None, Selected, kMarked, false},
    {MarkUnread, "actMarkUnread", QT_TRANSLATE_NOOP("CommandTable", "Mark as Unread"), "", "Ctrl+U", Icon::None, Selected, kMarked, false},
    {CopySenderNumber, "actCopySenderNumber", QT_TRANSLATE_NOOP("CommandTable", "Copy Sender Number"), "", "", Icon::None, kOne, InInbox, false},
    {CopyDestNumber, "actCopyDestNumber", QT_TRANSLATE_NOOP("CommandTable", "Copy Dest Number"), "", "", Icon::None, kOne, kNotInbox, false},
    {Call, "actCall", QT_TRANSLATE_NOOP("CommandTable", "Call"), "", "", Icon::None, kOne | FreePhone, AnyFolder, false},
    {AddToContact, "actAddToContact", QT_TRANSLATE_NOOP("CommandTable", "Add to Contact"), "", "", Icon::None, kOne, AnyFolder, false},
    {Dialer, "actDialer", QT_TRANSLATE_NOOP("CommandTable", "Dialer"), "", "", Icon::CallStart, NoNeed, AnyFolder, false},

    {Receive, "actReceive", QT_TRANSLATE_NOOP("CommandTable", "Receive"), "", "F5", Icon::MailReceive, kPhone, AnyFolder, false},
    {ScheduledReceive, "actScheduledReceive", QT_TRANSLATE_NOOP("CommandTable", "Scheduled Receive"), "", "", Icon::None, kPhone, AnyFolder, true},
    {SendOutbox, "actSendOutbox", QT_TRANSLATE_NOOP("CommandTable", "Send"), QT_TRANSLATE_NOOP("CommandTable", "Send the Outbox"), "", Icon::MailSend, kPhone, AnyFolder, false},
    {SendReceive, "actSendReceive", QT_TRANSLATE_NOOP("CommandTable", "Send + Receive"), "", "", Icon::MailSendReceive, kPhone, AnyFolder, false},
    {SyncPhoneBook, "actSyncPhoneBook", QT_TRANSLATE_NOOP("CommandTable", "Sync PhoneBook"), "", "", Icon::None, kPhone, AnyFolder, false},

    {About, "actAbout", QT_TRANSLATE_NOOP("CommandTable", "About mrSMS"), "", "", Icon::None, NoNeed, AnyFolder, false},
    {Help, "actHelp", QT_TRANSLATE_NOOP("CommandTable", "Help"), "", "F1", Icon::Help, NoNeed, AnyFolder, false},
    {DeleteAllDrafts, "actDeleteAllDrafts", QT_TRANSLATE_NOOP("CommandTable", "Drafts"), QT_TRANSLATE_NOOP("CommandTable", "Delete all SMS in Drafts"), "", Icon::None, FreeStore, AnyFolder, false},
    {DeleteAllSent, "actDeleteAllSent", QT_TRANSLATE_NOOP("CommandTable", "Sent"), QT_TRANSLATE_NOOP("CommandTable", "Delete all SMS in Sent"), "", Icon::None, FreeStore, AnyFolder, false},
    {DeleteAllOutbox, "actDeleteAllOutbox", QT_TRANSLATE_NOOP("CommandTable", "Outbox"), QT_TRANSLATE_NOOP("CommandTable", "Delete all SMS in Outbox"), "", Icon::None, FreeStore, AnyFolder, false},
    {DeleteAllInbox, "actDeleteAllInbox", QT_TRANSLATE_NOOP("CommandTable", "Inbox"), QT_TRANSLATE_NOOP("CommandTable", "Delete all SMS in Inbox"), "", Icon::None, FreeStore, AnyFolder, false},
    {ClearHistory, "actClearHistory", QT_TRANSLATE_NOOP("CommandTable", "Clear history"), "", "", Icon::None, NoNeed, AnyFolder, false},
    {ImportSms, "actImportSms", QT_TRANSLATE_NOOP("CommandTable", "Import SMS"), "", "", Icon::None, FreeStore, AnyFolder, false},
    {ExportSms, "actExportSms", QT_TRANSLATE_NOOP("CommandTable", "Export SMS"), "", "", Icon::None, FreeStore, AnyFolder, false},
    {RebuildNames, "actRebuildNames", QT_TRANSLATE_NOOP("CommandTable", "Rebuild Contacts Name"), "", "", Icon::None, FreeStore, AnyFolder, false},
    {ResetAll, "actResetAll", QT_TRANSLATE_NOOP("CommandTable", "Reset all SMS"), "", "", Icon::None, FreeStore, AnyFolder, false},
    {Exit, "actExit", QT_TRANSLATE_NOOP("CommandTable", "Exit"), "", "Ctrl+Q", Icon::Exit, NoNeed, AnyFolder, false},
    {Sounds, "actSounds", QT_TRANSLATE_NOOP("CommandTable", "Sounds"), "", "", Icon::None, NoNeed, AnyFolder, false},
    {SearchSms, "actSearchSms", QT_TRANSLATE_NOOP("CommandTable", "Search SMS"), "", "Ctrl+F", Icon::None, NoNeed, AnyFolder, false},
    {FocusFilter, "actFilter", QT_TRANSLATE_NOOP("CommandTable", "Filter"), QT_TRANSLATE_NOOP("CommandTable", "Filter the messages shown"), "Ctrl+K", Icon::None, NoNeed, AnyFolder, false},
    {Settings, "actSettings", QT_TRANSLATE_NOOP("CommandTable", "Settings"), "", "Ctrl+,", Icon::PreferencesSystem, NoNeed, AnyFolder, false},
    {SmsOptions, "actSmsOptions", QT_TRANSLATE_NOOP("CommandTable", "Message and template options"), "", "", Icon::PreferencesOther, NoNeed, AnyFolder, false},
    {SwitchOff, "actSwitchOff", QT_TRANSLATE_NOOP("CommandTable", "Switch off (hide to the tray)"), "", "", Icon::Shutdown, NoNeed, AnyFolder, false},
    {ViewLog, "actViewLog", QT_TRANSLATE_NOOP("CommandTable", "Log:"), QT_TRANSLATE_NOOP("CommandTable", "Show the SMS log"), "", Icon::None, NoNeed, AnyFolder, false},
    {TodayScreen, "actTodayScreen", QT_TRANSLATE_NOOP("CommandTable", "Today Screen"), QT_TRANSLATE_NOOP("CommandTable", "Minimise the window"), "", Icon::None, NoNeed, AnyFolder, false},

    {ShowInbox, "actShowInbox", QT_TRANSLATE_NOOP("CommandTable", "Inbox"), "", "Ctrl+1", Icon::None, NoNeed, AnyFolder, false},
    {ShowOutbox, "actShowOutbox", QT_TRANSLATE_NOOP("CommandTable", "Outbox"), "", "Ctrl+2", Icon::None, NoNeed, AnyFolder, false},
    {ShowSent, "actShowSent", QT_TRANSLATE_NOOP("CommandTable", "Sent"), "", "Ctrl+3", Icon::None, NoNeed, AnyFolder, false},
    {ShowDrafts, "actShowDrafts", QT_TRANSLATE_NOOP("CommandTable", "Drafts"), "", "Ctrl+4", Icon::None, NoNeed, AnyFolder, false},
    {NextFolder, "actNextFolder", QT_TRANSLATE_NOOP("CommandTable", "Next Folder"), "", "Ctrl+Tab", Icon::None, NoNeed, AnyFolder, false},
    {PreviousFolder, "actPreviousFolder", QT_TRANSLATE_NOOP("CommandTable", "Previous Folder"), "", "Ctrl+Shift+Tab", Icon::None, NoNeed, AnyFolder, false},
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
        return QCoreApplication::translate("CommandTable", "busy: the messages are not loaded yet");
    }
    return QCoreApplication::translate("CommandTable", "busy: %1 is still running")
        .arg(s.runningName);
}

QString Text(const Entry& e) {
    return QCoreApplication::translate("CommandTable", e.text);
}

QString ToolTip(const Entry& e, const QString& keysShown) {
    QString tip = *e.tip ? QCoreApplication::translate("CommandTable", e.tip) : Text(e);
    if (!keysShown.isEmpty()) {
        tip += QStringLiteral(" (") + keysShown + QLatin1Char(')');
    }
    return tip;
}

} // namespace CommandTable
