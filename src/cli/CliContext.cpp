// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliContext.h"

#include "CliCommand.h"

#include <cstdio>

namespace {
// How long a command waits for another run to finish with the store; a retrieval or an
// Outbox run against a slow phone can take minutes.
constexpr int kStoreLockWaitMs = 5 * 60 * 1000;
} // namespace

// Members are initialised in the order of their declaration, and the profile is handed the user
// interface, clock and notifier, so these must stay declared above it.
CliContext::CliContext(const DataPaths& paths, const QString& device,
                       CliUserInterface::Answering answering, bool verbose)
    : m_ui(answering, verbose), m_profile(paths, m_ui, m_clock, m_notifier, device), m_out(stdout),
      m_err(stderr) {}

CliContext::~CliContext() = default;

CMarvosa_smsDoc* CliContext::Store(bool loadBeside) {
    // A store that is already open comes back at once, without a second wait, and loadBeside then
    // has no effect.
    if (CMarvosa_smsDoc* store = m_profile.Store())
        return store;
    const ProfileContext::StoreOpening opening = m_profile.OpenStore(
        kStoreLockWaitMs,
        [this](const QString& holder) {
            // Qt::endl flushes, so the user sees who holds the store while the wait goes on.
            m_err << "mrsms-cli: waiting for " << holder << " to finish with the message store"
                  << Qt::endl;
        },
        loadBeside);
    if (!opening.error.isEmpty()) {
        m_err << opening.error << Qt::endl;
        return nullptr;
    }
    switch (opening.lock.outcome) {
    case StoreLock::Outcome::Busy:
        m_err << "mrsms-cli: the message store " << Paths().StorePath() << " is still in use by "
              << opening.lock.message << "; nothing was done" << Qt::endl;
        return nullptr;
    case StoreLock::Outcome::Refused:
        m_err << "mrsms-cli: " << opening.lock.message << "; nothing was done" << Qt::endl;
        return nullptr;
    case StoreLock::Outcome::Unavailable:
        // The store is still handed out here, for reading; the reason is kept because
        // StoreToChange refuses as long as it is set.
        m_noLock = opening.lock.message;
        m_ui.SetStatus(opening.lock.message);
        break;
    case StoreLock::Outcome::Acquired:
        if (!opening.lock.notice.isEmpty())
            m_err << "mrsms-cli: " << opening.lock.notice << Qt::endl;
        break;
    }
    return opening.store;
}

CMarvosa_smsDoc* CliContext::StoreToChange(bool loadBeside) {
    CMarvosa_smsDoc* store = Store(loadBeside);
    // m_noLock is filled by Store(), so it can be tested only after that call. It stays set, so a
    // store first opened for reading without a lock is refused here later too.
    if (!store || m_noLock.isEmpty())
        return store;
    m_err << "mrsms-cli: the message store " << Paths().StorePath()
          << " cannot be locked against other runs (" << m_noLock
          << "); nothing was changed (commands that only read it still work)" << Qt::endl;
    return nullptr;
}

bool CliContext::FinishStore() {
    // The command's output goes out before the save starts, and also when there is nothing to
    // save.
    m_out.flush();
    CMarvosa_smsDoc* store = m_profile.Store();
    if (!store || !m_storeChanged)
        return true;
    // Cleared before the save, so a second call does not save again and returns true even if the
    // first save failed.
    m_storeChanged = false;
    return store->SaveStore();
}

NameLookup CliContext::ContactNames() {
    QString error;
    // Contacts() is called here only for its error; the lookup returned below is asked for whether
    // or not it succeeded.
    if (!m_profile.Contacts(&error) && !m_contactsErrorShown) {
        m_contactsErrorShown = true;
        m_err << "mrsms-cli: " << error << Qt::endl;
    }
    return m_profile.ContactNames();
}

bool CliContext::EnsureDataFolder() {
    QString error;
    if (m_profile.EnsureFolders(&error))
        return true;
    m_err << "mrsms-cli: " << error << Qt::endl;
    return false;
}

int CliContext::UsageError(const QString& message) {
    m_err << "mrsms-cli: " << message << Qt::endl;
    return kExitUsage;
}
