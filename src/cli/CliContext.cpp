#include "CliContext.h"

#include "CliCommand.h"
#include "contacts/CContactTable.h"
#include "contacts/VCardAddressBook.h"

#include <cstdio>

CliContext::CliContext(const DataPaths& paths, const QString& device,
                       CliUserInterface::Answering answering, bool verbose)
    : m_paths(paths), m_device(device), m_ui(answering, verbose), m_out(stdout), m_err(stderr) {}

CliContext::~CliContext() = default;

NameLookup CliContext::ContactNames() {
    if (!m_contacts) {
        m_book = std::make_unique<VCardAddressBook>(VCardAddressBook::DefaultPath(m_paths));
        m_contacts = std::make_unique<CContactTable>(*m_book, m_ui);
        m_contactsLoaded = m_contacts->LoadContacts();
    }
    if (!m_contactsLoaded)
        return NoLookup;
    return m_contacts->MakeNameLookup();
}

CMarvosa_smsDoc* CliContext::Store() {
    if (m_store)
        return m_store.get();
    QString error;
    if (!m_paths.EnsureFolders(&error)) {
        m_err << error << Qt::endl;
        return nullptr;
    }
    m_store = std::make_unique<CMarvosa_smsDoc>(m_paths, m_ui);
    m_store->LoadStore();
    return m_store.get();
}

bool CliContext::FinishStore() {
    m_out.flush();
    if (!m_store || !m_storeChanged)
        return true;
    m_storeChanged = false;
    return m_store->SaveStore();
}

int CliContext::UsageError(const QString& message) {
    m_err << "mrsms-cli: " << message << Qt::endl;
    return kExitUsage;
}
