// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class CMarvosa_smsDoc;
class UserInterface;

// The menu commands that empty a folder or the whole store, with their confirmations. Shared
// by the main frame and the command line; neither saves (the next save writes the result).
class StoreMenuCommands {
public:
    StoreMenuCommands(CMarvosa_smsDoc& doc, UserInterface& ui) : m_doc(doc), m_ui(ui) {}

    // "Inbox", "Outbox", "Sent" or "Drafts" in any case as the folder's own name; empty for
    // any other text.
    static QString FolderName(const QString& text);

    // Asks the folder's question; on Yes removes the folder's records and shows the folder.
    // Gives the number removed, or -1 when the answer was No or the folder is unknown.
    int DeleteFolder(const QString& folder);

    // Asks both questions; only Yes to both removes every record. False when declined.
    bool ResetAll();

private:
    bool Confirm(const QString& question);

    CMarvosa_smsDoc& m_doc;
    UserInterface& m_ui;
};
