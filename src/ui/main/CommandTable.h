// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "main/IconFactory.h"

#include <QString>

// Every command of the main window in one table: what its action shows (text, tool tip, icon,
// keys) and what it needs before it may run. The menus, the tool bar, the icon buttons, the
// message menu and the mapped keys all use the one action each row makes; adding a command
// means a row here and a case in its handler.
namespace CommandTable {

// What a command needs. A free phone and a free store both mean that no operation runs on
// the worker and the store is loaded; they are kept apart to say why a row is there.
enum Need : unsigned {
    NoNeed = 0,
    FreePhone = 1u << 0,
    FreeStore = 1u << 1,
    Selection = 1u << 2, // exactly one message selected
    Sender = 1u << 3,    // the selected message has a sender's number to answer
    Selected = 1u << 4,  // one message selected or more
};

// The folders a command is offered in (0: any, or none checked).
enum FolderMask : unsigned {
    AnyFolder = 0,
    InInbox = 1u << 0,
    InOutbox = 1u << 1,
    InSent = 1u << 2,
    InDrafts = 1u << 3,
};

struct Entry {
    int id;
    const char* name; // the action's objectName
    const char* text; // menu text; for a command no menu shows, what it does
    const char* tip;  // tool tip without the keys ("" : the text)
    const char* keys; // portable key sequence text ("" : none)
    IconFactory::Icon icon;
    unsigned needs;
    unsigned folders;
    bool quietWhenRefused; // a refusal says nothing (the scheduler's tick)
};

// What the window is in when a command is asked for.
struct State {
    bool storeFree = false; // store loaded, no operation running
    QString folder;         // the checked tab, "" for none
    int selected = 0;       // messages selected
    bool senderKnown = false;
    QString runningName; // the operation that runs, for the refusal text
};

enum class Verdict {
    Run,
    Busy,        // refused while an operation runs
    Unavailable, // not for this folder or selection: nothing happens
};

// All rows, in no particular order.
const Entry* Begin();
const Entry* End();
// The row of a command number, nullptr when no command has that number.
const Entry* Find(int id);

// Several numbers name one command (an icon button, its menu entry and its mapped key); the
// button's and the key's numbers also play the tap sound.
struct Resolved {
    int id = 0; // the command's own number (0: none)
    bool tap = false;
};
Resolved Resolve(int id);

Verdict Check(const Entry& entry, const State& state);
bool InFolder(unsigned folders, const QString& folder);
// The text of a refusal while busy.
QString BusyText(const State& state);
// The tool tip of an action: its tip (or text) and its keys, as "Receive (F5)".
QString ToolTip(const Entry& entry, const QString& keysShown);
// The command's text in the window's language.
QString Text(const Entry& entry);

} // namespace CommandTable
