#include "main/CommandTable.h"

#include "app/CSMS.h"
#include "main/CommandIds.h"

namespace CommandTable {

namespace {

using namespace CommandId;

constexpr unsigned kPhone = FreePhone | FreeStore;
constexpr unsigned kOne = Selection;
constexpr unsigned kNotInbox = InOutbox | InSent | InDrafts;
constexpr unsigned kUnsent = InOutbox | InDrafts;

// clang-format off
const Entry kEntries[] = {
    // id, name, text, tip, keys, icon, glyph, colour, needs, folders, quiet
    {NewMessage, "actNewMessage", "New", "New message", "Ctrl+N", "mail-message-new", "+", 0xef6c00, NoNeed, AnyFolder, false},
    {Reply, "actReply", "Reply", "", "Ctrl+R", "mail-reply-sender", "\u21b0", 0x283593, kOne, InInbox, false},
    {ReplyWithQuote, "actReplyWithQuote", "Reply with Quote", "", "", "", "", 0, kOne, InInbox, false},
    {QuickReply, "actQuickReply", "Quick Reply", "Quick Reply to the sender", "", "", "", 0, kOne | Sender | kPhone, InInbox, false},
    {Forward, "actForward", "Forward", "", "Ctrl+L", "mail-forward", "\u21b1", 0x4e342e, kOne, AnyFolder, false},
    {ForwardWithSender, "actForwardWithSender", "Forward with Sender", "", "", "", "", 0, kOne, InInbox, false},
    {Modify, "actModify", "Modify", "", "", "", "", 0, kOne, kUnsent, false},
    {ReCompose, "actReCompose", "ReCompose", "", "", "", "", 0, kOne, kNotInbox, false},
    {SendSelected, "actSend", "Send", "Send this SMS", "", "", "", 0, kOne | kPhone, kUnsent, false},
    {Resend, "actResend", "Resend", "Send this SMS again", "", "", "", 0, kOne | kPhone, InSent, false},
    {DeleteItem, "actDelete", "Delete", "", "Del", "edit-delete", "\u2715", 0xc62828, kOne | FreeStore, AnyFolder, false},
    {CopySenderNumber, "actCopySenderNumber", "Copy Sender Number", "", "", "", "", 0, kOne, InInbox, false},
    {CopyDestNumber, "actCopyDestNumber", "Copy Dest Number", "", "", "", "", 0, kOne, kNotInbox, false},
    {Call, "actCall", "Call", "", "", "", "", 0, kOne | FreePhone, AnyFolder, false},
    {AddToContact, "actAddToContact", "Add to Contact", "", "", "", "", 0, kOne, AnyFolder, false},
    {Dialer, "actDialer", "Dialer", "", "", "call-start", "\u260e", 0x00838f, NoNeed, AnyFolder, false},

    {Receive, "actReceive", "Receive", "", "F5", "mail-receive", "\u2193", 0x2e7d32, kPhone, AnyFolder, false},
    {ScheduledReceive, "actScheduledReceive", "Scheduled Receive", "", "", "", "", 0, kPhone, AnyFolder, true},
    {SendOutbox, "actSendOutbox", "Send", "Send the Outbox", "", "mail-send", "\u2191", 0x1565c0, kPhone, AnyFolder, false},
    {SendReceive, "actSendReceive", "Send + Receive", "", "", "mail-send-receive", "\u21c5", 0x6a1b9a, kPhone, AnyFolder, false},
    {SyncPhoneBook, "actSyncPhoneBook", "Sync PhoneBook", "", "", "", "", 0, kPhone, AnyFolder, false},

    {About, "actAbout", "About mrSMS", "", "", "", "", 0, NoNeed, AnyFolder, false},
    {Help, "actHelp", "Help", "", "F1", "help-contents", "?", 0x1565c0, NoNeed, AnyFolder, false},
    {DeleteAllDrafts, "actDeleteAllDrafts", "Drafts", "Delete all SMS in Drafts", "", "", "", 0, FreeStore, AnyFolder, false},
    {DeleteAllSent, "actDeleteAllSent", "Sent", "Delete all SMS in Sent", "", "", "", 0, FreeStore, AnyFolder, false},
    {DeleteAllOutbox, "actDeleteAllOutbox", "Outbox", "Delete all SMS in Outbox", "", "", "", 0, FreeStore, AnyFolder, false},
    {DeleteAllInbox, "actDeleteAllInbox", "Inbox", "Delete all SMS in Inbox", "", "", "", 0, FreeStore, AnyFolder, false},
    {ClearHistory, "actClearHistory", "Clear history", "", "", "", "", 0, NoNeed, AnyFolder, false},
    {ImportSms, "actImportSms", "Import SMS", "", "", "", "", 0, FreeStore, AnyFolder, false},
    {ExportSms, "actExportSms", "Export SMS", "", "", "", "", 0, FreeStore, AnyFolder, false},
    {RebuildNames, "actRebuildNames", "Rebuild Contacts Name", "", "", "", "", 0, FreeStore, AnyFolder, false},
    {ResetAll, "actResetAll", "Reset all SMS", "", "", "", "", 0, FreeStore, AnyFolder, false},
    {Exit, "actExit", "Exit", "", "Ctrl+Q", "application-exit", "\u21e5", 0x616161, NoNeed, AnyFolder, false},
    {Sounds, "actSounds", "Sounds", "", "", "", "", 0, NoNeed, AnyFolder, false},
    {SearchSms, "actSearchSms", "Search SMS", "", "Ctrl+F", "", "", 0, NoNeed, AnyFolder, false},
    {Settings, "actSettings", "Settings", "", "Ctrl+,", "preferences-system", "\u2699", 0x37474f, NoNeed, AnyFolder, false},
    {SmsOptions, "actSmsOptions", "Message and template options", "", "", "preferences-other", "T", 0x00695c, NoNeed, AnyFolder, false},
    {SwitchOff, "actSwitchOff", "Switch off (hide to the tray)", "", "", "system-shutdown", "\u25cf", 0x424242, NoNeed, AnyFolder, false},
    {ViewLog, "actViewLog", "Log:", "Show the SMS log", "", "", "", 0, NoNeed, AnyFolder, false},
    {TodayScreen, "actTodayScreen", "Today Screen", "Minimise the window", "", "", "", 0, NoNeed, AnyFolder, false},

    {ShowInbox, "actShowInbox", "Inbox", "", "Ctrl+1", "", "", 0, NoNeed, AnyFolder, false},
    {ShowOutbox, "actShowOutbox", "Outbox", "", "Ctrl+2", "", "", 0, NoNeed, AnyFolder, false},
    {ShowSent, "actShowSent", "Sent", "", "Ctrl+3", "", "", 0, NoNeed, AnyFolder, false},
    {ShowDrafts, "actShowDrafts", "Drafts", "", "Ctrl+4", "", "", 0, NoNeed, AnyFolder, false},
    {NextFolder, "actNextFolder", "Next Folder", "", "Ctrl+Tab", "", "", 0, NoNeed, AnyFolder, false},
    {PreviousFolder, "actPreviousFolder", "Previous Folder", "", "Ctrl+Shift+Tab", "", "", 0, NoNeed, AnyFolder, false},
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
