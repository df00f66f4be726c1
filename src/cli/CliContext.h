// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CMarvosa_smsDoc.h"
#include "app/NameLookup.h"
#include "profile/ProfileContext.h"
#include "services/CliUserInterface.h"
#include "services/Clock.h"
#include "services/DataPaths.h"
#include "services/Notifier.h"

#include <QString>
#include <QTextStream>

// What every command gets: the profile (paths, settings, store, address book, device) opened
// with the command line's services, and the terminal's streams. The store is loaded on first
// use and saved at the end when a command changed it.
class CliContext {
public:
    CliContext(const DataPaths& paths, const QString& device, CliUserInterface::Answering answering,
               bool verbose);
    ~CliContext();

    ProfileContext& Profile() { return m_profile; }
    const DataPaths& Paths() const { return m_profile.Paths(); }
    QString Device() const { return m_profile.DeviceOverride(); } // empty: the Connection setting
    CliUserInterface& Ui() { return m_ui; }
    Clock& GetClock() { return m_clock; }
    Notifier& GetNotifier() { return m_notifier; }
    QTextStream& Out() { return m_out; }
    QTextStream& Err() { return m_err; }

    // Loads the store on first call and keeps it locked against other runs until the command
    // ends. Null (after saying why) when the data folder cannot be made, the lock file cannot
    // be used or another run keeps the store past the wait.
    // With loadBeside the file is read while the command goes on; the first use of the
    // records waits for it.
    CMarvosa_smsDoc* Store(bool loadBeside = false);
    // Store() for a command that changes the store: null (after saying why) also when no lock
    // can be had here, as another run could lose what this one writes or the other way round.
    CMarvosa_smsDoc* StoreToChange(bool loadBeside = false);
    // The command changed the store: it is saved when the command ends.
    void MarkStoreChanged() { m_storeChanged = true; }
    // Saves when changed; false when the save failed (the message was shown).
    bool FinishStore();

    // Names from the user's address book, read on first use; numbers stay numbers when there
    // is no address book or it cannot be read.
    // An address book that cannot be read is named, with what is wrong, once on stderr.
    NameLookup ContactNames();

    // Makes the data folder; false after saying why.
    bool EnsureDataFolder();
    // Prints a usage error for the command and gives kExitUsage.
    int UsageError(const QString& message);

private:
    CliUserInterface m_ui;
    SystemClock m_clock;
    NullNotifier m_notifier;
    ProfileContext m_profile;
    QTextStream m_out;
    QTextStream m_err;
    bool m_storeChanged = false;
    bool m_contactsErrorShown = false;
    QString m_noLock; // why the store was opened without its lock, "" when it is held
};
