// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "StoreLock.h"

#include "app/NameLookup.h"
#include "link/at/CSMSConnection.h"
#include "services/DataPaths.h"
#include "settings/CNotify.h"
#include "settings/CSetting.h"

#include <QString>
#include <functional>
#include <memory>

class CContactTable;
class CMarvosa_smsDoc;
class Clock;
class Notifier;
class UserInterface;
class VCardAddressBook;

// One profile opened the way every front end opens it: its data paths and settings, the
// message store under its lock, the address book, the device to use and the notifier. The
// front end owns the services (user interface, clock, notifier) and gives them here.
class ProfileContext {
public:
    // How a store was opened; store is null when it could not be.
    struct StoreOpening {
        CMarvosa_smsDoc* store = nullptr;
        StoreLock::Result lock;
        QString error; // the data folder could not be made (lock.message tells lock failures)
    };

    // device: what the user named for this run (mrsms-cli --device); empty: the Connection
    // setting.
    ProfileContext(const DataPaths& paths, UserInterface& ui, Clock& clock, Notifier& notifier,
                   const QString& device = QString());
    ProfileContext(const ProfileContext&) = delete;
    ProfileContext& operator=(const ProfileContext&) = delete;
    ~ProfileContext();

    const DataPaths& Paths() const { return m_paths; }
    UserInterface& Ui() { return m_ui; }
    Clock& GetClock() { return m_clock; }
    Notifier& GetNotifier() { return m_notifier; }
    // The sounds, the LED and the display, after the settings.
    CNotify& Notify() { return m_notify; }
    CSetting Settings() const { return CSetting(m_paths); }
    bool EnsureFolders(QString* error = nullptr) const { return m_paths.EnsureFolders(error); }

    // The device named for this run, else the Connection setting.
    QString Device() const;
    // Only the device named for this run ("" when none was).
    QString DeviceOverride() const { return m_device; }

    // --- The store ------------------------------------------------------------------------
    // Makes the data folder, takes the store lock (waiting up to lockWaitMs; onWait is told
    // whom it waits for) and loads the store, once; later calls give the same store. Where
    // no lock can be made (a read-only folder) the store is still loaded for reading. After the
    // first load, lock says whether the lock is still held.
    // With loadBeside the file is read on a thread of its own while the caller goes on (see
    // CMarvosa_smsDoc::StartLoad).
    StoreOpening OpenStore(int lockWaitMs,
                           const std::function<void(const QString& holder)>& onWait = {},
                           bool loadBeside = false);
    // The store opened by OpenStore, or null.
    CMarvosa_smsDoc* Store() const { return m_store.get(); }
    // The lock of the store; a front end that keeps the store in memory takes it only while it
    // loads or saves (Acquire with a short time-out), never while it waits on a person.
    StoreLock& Lock() { return m_lock; }
    // Lets other programs at the store again; the loaded store stays in memory.
    void ReleaseStoreLock() { m_lock.Release(); }

    // --- The address book ------------------------------------------------------------------
    // The address book named by the ContactsFile setting, else contacts.vcf.
    VCardAddressBook& AddressBook();
    // The contact table, read on first use; null when the address book could not be read
    // (the user was told; error, when given, says why).
    CContactTable* Contacts(QString* error = nullptr);
    // Reads the address book again (after it changed on disk); false as Contacts gives null.
    bool ReloadContacts();
    // Names from the address book; numbers stay numbers when it cannot be read.
    NameLookup ContactNames();

    // --- The phone link ----------------------------------------------------------------------
    // A connection on Device() with nothing else set up (a test, a dial, a phone book sync).
    std::unique_ptr<CSMSConnection> NewConnection();
    // The hooks of a retrieval: the receive sound, then the new-message sound and the LED.
    CSMSConnection::Notices ReceiveNotices();
    // A connection set up for "Receive": Device(), names from the address book, the notices.
    std::unique_ptr<CSMSConnection> NewReceiveConnection();
    // NewReceiveConnection as a factory for the operations that retrieve on their own (the
    // wake-up retrieval, Send + Receive). The profile must outlive it.
    std::function<std::unique_ptr<CSMSConnection>()> ReceiveConnections();

private:
    DataPaths m_paths;
    UserInterface& m_ui;
    Clock& m_clock;
    Notifier& m_notifier;
    QString m_device;
    CNotify m_notify;
    StoreLock m_lock;
    std::unique_ptr<CMarvosa_smsDoc> m_store;
    std::unique_ptr<VCardAddressBook> m_book;
    std::unique_ptr<CContactTable> m_contacts;
    bool m_contactsLoaded = false;
};
