// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The numbers of the message and frame commands; menus, buttons, the double click and the
// mapped keys all name a command by one of these (CommandTable says what each one is).
namespace CommandId {
enum : int {
    NewMessage = 114,
    Delete = 115,
    ForwardButton = 116,
    ViewLog = 107,
    Receive = 117,
    ScheduledReceive = 1224, // the scheduler timer: skipped while an operation runs
    SendOutbox = 118,
    SendReceive = 119,
    ReplyButton = 120,
    Dialer = 155,
    MenuSendReceive = 140,
    Settings = 141,
    Sounds = 142,
    Help = 143,
    MenuReceive = 145,
    MenuSend = 146,
    ResetAll = 147,
    ClearHistory = 148,
    ImportSms = 149,
    ExportSms = 150,
    SwitchOff = 152,
    Reply = 32774,
    Forward = 32775,
    DeleteItem = 32777,
    Modify = 32778,
    SendSelected = 32779,
    CopySenderNumber = 32807,
    CopyDestNumber = 32808,
    DeleteAllInbox = 32809,
    DeleteAllOutbox = 32810,
    DeleteAllSent = 32811,
    DeleteAllDrafts = 32812,
    Call = 32824,
    AddToContact = 32852,
    Resend = 32853,
    SmsOptions = 32854,
    ReplyWithQuote = 32855,
    ForwardWithSender = 32856,
    SearchSms = 32866,
    ReCompose = 32877,
    RebuildNames = 32882,
    QuickReply = 32883,
    About = 32884,
    SyncPhoneBook = 65535,
    Exit = 57665,
    TodayScreen = 0x7F10, // minimise the window (no command number of its own)
    // The folder keys of the desktop (no command numbers of their own either).
    ShowInbox = 0x7F11,
    ShowOutbox = 0x7F12,
    ShowSent = 0x7F13,
    ShowDrafts = 0x7F14,
    NextFolder = 0x7F15,
    PreviousFolder = 0x7F16,
    FocusFilter = 0x7F17, // the keyboard to the tool bar's filter
    MarkRead = 0x7F18,    // the selected messages (a message never went back to unread before)
    MarkUnread = 0x7F19,
};
} // namespace CommandId
