#pragma once

#include "app/CMarvosa_smsDoc.h"
#include "app/NameLookup.h"
#include "services/CliUserInterface.h"
#include "services/Clock.h"
#include "services/DataPaths.h"
#include "services/Notifier.h"

#include <QString>
#include <QTextStream>
#include <memory>

class CContactTable;
class QLockFile;
class VCardAddressBook;

// What every command gets: the profile's paths, the device named by --device, the services,
// and the store, loaded on first use and saved at the end when a command changed it.
class CliContext {
public:
    CliContext(const DataPaths& paths, const QString& device, CliUserInterface::Answering answering,
               bool verbose);
    ~CliContext();

    const DataPaths& Paths() const { return m_paths; }
    QString Device() const { return m_device; } // empty: use the Connection setting
    CliUserInterface& Ui() { return m_ui; }
    Clock& GetClock() { return m_clock; }
    Notifier& GetNotifier() { return m_notifier; }
    QTextStream& Out() { return m_out; }
    QTextStream& Err() { return m_err; }

    // Loads the store on first call and keeps it locked against other mrsms-cli runs until the
    // command ends. Null when the data folder cannot be made or another run keeps the store.
    CMarvosa_smsDoc* Store();
    // The command changed the store: it is saved when the command ends.
    void MarkStoreChanged() { m_storeChanged = true; }
    // Saves when changed; false when the save failed (the message was shown).
    bool FinishStore();

    // Names from the user's address book, read on first use; numbers stay numbers when there
    // is no address book or it cannot be read.
    NameLookup ContactNames();

    // Prints a usage error for the command and gives kExitUsage.
    int UsageError(const QString& message);

private:
    DataPaths m_paths;
    QString m_device;
    CliUserInterface m_ui;
    SystemClock m_clock;
    NullNotifier m_notifier;
    QTextStream m_out;
    QTextStream m_err;
    std::unique_ptr<QLockFile> m_storeLock;
    std::unique_ptr<CMarvosa_smsDoc> m_store;
    std::unique_ptr<VCardAddressBook> m_book;
    std::unique_ptr<CContactTable> m_contacts;
    bool m_contactsLoaded = false;
    bool m_storeChanged = false;
};
