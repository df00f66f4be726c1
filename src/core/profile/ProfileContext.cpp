// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProfileContext.h"

#include "app/CMarvosa_smsDoc.h"
#include "contacts/CContactTable.h"
#include "contacts/VCardAddressBook.h"
#include "services/Clock.h"
#include "services/Notifier.h"
#include "services/UserInterface.h"

// Members are initialised in the order of their declaration, so m_notify and m_lock, which are
// given m_paths, must stay declared after it.
ProfileContext::ProfileContext(const DataPaths& paths, UserInterface& ui, Clock& clock,
                               Notifier& notifier, const QString& device)
    : m_paths(paths), m_ui(ui), m_clock(clock), m_notifier(notifier), m_device(device),
      m_notify(m_paths, m_notifier, m_ui), m_lock(m_paths) {}

// Defined here because the owning pointers need the complete types to delete them, and the header
// only declares those names. The contact table, declared last, goes before the address book it was
// built on.
ProfileContext::~ProfileContext() = default;

QString ProfileContext::Device() const {
    return m_device.isEmpty() ? Settings().GetConnection() : m_device;
}

ProfileContext::StoreOpening
ProfileContext::OpenStore(int lockWaitMs, const std::function<void(const QString&)>& onWait,
                          bool loadBeside) {
    StoreOpening opening;
    if (m_store) {
        opening.store = m_store.get();
        opening.lock.outcome =
            m_lock.IsHeld() ? StoreLock::Outcome::Acquired : StoreLock::Outcome::Unavailable;
        if (!m_lock.IsHeld())
            opening.lock.message = QStringLiteral("the store is loaded; its lock is not held");
        return opening;
    }
    opening.error = m_paths.Untrusted();
    if (!opening.error.isEmpty() || !m_paths.EnsureFolders(&opening.error))
        return opening;
    // Two programs that both load and later save the store would lose the records of one.
    opening.lock = m_lock.Acquire(lockWaitMs, onWait);
    if (opening.lock.outcome == StoreLock::Outcome::Busy ||
        opening.lock.outcome == StoreLock::Outcome::Refused)
        return opening;
    // Unavailable: a folder where no lock can be made (read-only) can still be read.
    m_store = std::make_unique<CMarvosa_smsDoc>(m_paths, m_ui);
    if (loadBeside)
        m_store->StartLoad();
    else
        m_store->LoadStore();
    opening.store = m_store.get();
    return opening;
}

VCardAddressBook& ProfileContext::AddressBook() {
    if (!m_book)
        m_book = std::make_unique<VCardAddressBook>(m_paths);
    return *m_book;
}

CContactTable* ProfileContext::Contacts(QString* error) {
    const QString untrusted = m_paths.Untrusted();
    if (!untrusted.isEmpty()) {
        if (error)
            *error = untrusted;
        return nullptr;
    }
    if (!m_contacts) {
        m_contacts = std::make_unique<CContactTable>(AddressBook(), m_ui);
        m_contactsLoaded = m_contacts->LoadContacts();
    }
    if (!m_contactsLoaded) {
        if (error)
            *error = m_contacts->LastError();
        return nullptr;
    }
    return m_contacts.get();
}

bool ProfileContext::ReloadContacts() {
    // The first use already reads the address book, so it is not read twice.
    if (!m_contacts)
        return Contacts() != nullptr;
    m_contactsLoaded = m_contacts->LoadContacts();
    return m_contactsLoaded;
}

NameLookup ProfileContext::ContactNames() {
    const CContactTable* table = Contacts();
    return table ? table->MakeNameLookup() : NameLookup(NoLookup);
}

std::unique_ptr<CSMSConnection> ProfileContext::NewConnection() {
    auto link = std::make_unique<CSMSConnection>(m_paths, m_ui, m_clock);
    // Without a device named for the run the link reads the Connection setting when it opens.
    if (!m_device.isEmpty())
        link->SetDevice(m_device);
    return link;
}

CSMSConnection::Notices ProfileContext::ReceiveNotices() {
    CSMSConnection::Notices n;
    // The hooks hold a pointer to m_notify, so this profile must outlive whatever calls them.
    CNotify* notify = &m_notify;
    n.playRecSound = [notify] { notify->PlayRecSound(); };
    n.playNewMsgSound = [notify] { notify->PlayNewMsgSound(); };
    n.ledBlink = [notify] { notify->SetLedBlink(true); };
    return n;
}

std::unique_ptr<CSMSConnection> ProfileContext::NewReceiveConnection() {
    std::unique_ptr<CSMSConnection> link = NewConnection();
    link->SetNameLookup(ContactNames());
    link->SetNotices(ReceiveNotices());
    return link;
}

std::function<std::unique_ptr<CSMSConnection>()> ProfileContext::ReceiveConnections() {
    return [this] { return NewReceiveConnection(); };
}
