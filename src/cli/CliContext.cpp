#include "CliContext.h"

#include "CliCommand.h"
#include "contacts/CContactTable.h"
#include "contacts/VCardAddressBook.h"

#include <QLockFile>
#include <cstdio>

namespace {
// How long a command waits for another run to finish with the store; a retrieval or an
// Outbox run against a slow phone can take minutes.
constexpr int kStoreLockWaitMs = 5 * 60 * 1000;
} // namespace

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
    // Two runs that both load and later save the store would lose the records of one.
    m_storeLock = std::make_unique<QLockFile>(m_paths.StorePath() + QStringLiteral(".lock"));
    m_storeLock->setStaleLockTime(0); // only a lock whose process has gone is stale
    if (!m_storeLock->tryLock(0) && m_storeLock->error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host;
        QString app;
        m_storeLock->getLockInfo(&pid, &host, &app);
        const QString holder = QStringLiteral("%1 (process %2)").arg(app).arg(pid);
        m_err << "mrsms-cli: waiting for " << holder << " to finish with the message store"
              << Qt::endl;
        if (!m_storeLock->tryLock(kStoreLockWaitMs)) {
            m_err << "mrsms-cli: the message store " << m_paths.StorePath()
                  << " is still in use by " << holder << "; nothing was done" << Qt::endl;
            return nullptr;
        }
    }
    // A folder where no lock can be made (read-only) can still be read.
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
