// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/operations/SendRoutineFiling.h"

#include "app/CMarvosa_smsDoc.h"

SendRoutineFiling::SendRoutineFiling(CMarvosa_smsDoc& store, std::function<bool()> save)
    : m_store(store), m_save(std::move(save)) {}

bool SendRoutineFiling::Begin(const CSMS* source, const CSMS& outbox) {
    m_id = 0;
    m_sentId = 0;
    m_progressSaveFailed = false;
    m_servedOnDisk = 0;
    m_hasSource = false;
    std::optional<CSMS> stored;
    if (source) {
        m_source = *source;
        // A record the caller names by its id is that record, never its look-alike.
        stored = m_source.m_nId != 0
                     ? m_store.Record(m_source.m_nId)
                     : m_store.FindRecord(CMarvosa_smsDoc::FindRule::MessageAndTime, m_source);
    }
    if (stored) {
        m_hasSource = true;
        m_added = false;
        m_originalFolder = stored->m_strFolder;
        m_id = stored->m_nId;
        m_changed = !stored->IsInFolder(Folder::Outbox());
        m_store.MoveToFolder(m_id, Folder::Outbox());
    } else {
        CSMS keyed = outbox;
        keyed.m_strFolder = Folder::Outbox();
        keyed.SetKey();
        m_added = true;
        m_changed = true;
        m_id = m_store.AddRecord(keyed).m_nId;
    }
    if (!m_changed || !m_save || m_save()) {
        return true;
    }
    Restore();
    m_changed = false;
    return false;
}

bool SendRoutineFiling::End(const Outcome& outcome) {
    m_kept = 0;
    if (m_id == 0) {
        return true;
    }
    if (!outcome.anythingWent) {
        // Nothing reached the phone: as if the run had not been, saved only if Begin saved.
        Restore();
        const bool changed = m_changed;
        m_changed = false;
        return !changed || !m_save || m_save();
    }
    const bool allSent = outcome.restNumbers.isEmpty();
    if (allSent && m_sentId != 0) {
        // The served ones so far: the record below names them all.
        m_store.RemoveRecord(m_sentId);
    }
    m_sentId = allSent ? 0 : m_sentId;
    if (allSent && outcome.keepSent) {
        CSMS keyed = outcome.sent;
        keyed.SetKey();
        m_store.ReplaceRecord(m_id, keyed);
    } else if (allSent) {
        // Copies equal to the message go with it, as they always did when it was sent.
        m_store.RemoveRecord(m_id);
        while (m_hasSource) {
            const std::optional<CSMS> copy =
                m_store.FindRecord(CMarvosa_smsDoc::FindRule::MessageAndTime, m_source);
            if (!copy) {
                break;
            }
            m_store.RemoveRecord(copy->m_nId);
        }
    } else {
        KeepRest(outcome);
        m_kept = m_store.Record(m_id) ? m_id : 0;
        FileSent(outcome);
    }
    m_id = 0;
    m_sentId = 0;
    m_changed = false;
    return !m_save || m_save();
}

bool SendRoutineFiling::Progress(const Outcome& soFar) {
    if (m_id == 0 || soFar.restNumbers.isEmpty() || soFar.sent.m_strToNumber.isEmpty()) {
        return true;
    }
    KeepRest(soFar);
    FileSent(soFar);
    if (m_progressSaveFailed || !m_save) {
        return !m_progressSaveFailed;
    }
    m_progressSaveFailed = !m_save();
    if (!m_progressSaveFailed) {
        m_servedOnDisk = int(soFar.sent.m_strToNumber.count(QLatin1Char(';'))) + 1;
    }
    return !m_progressSaveFailed;
}

// The message stays in the Outbox for the recipients not yet served.
void SendRoutineFiling::KeepRest(const Outcome& outcome) {
    const std::optional<CSMS> stored = m_store.Record(m_id);
    if (!stored) {
        return;
    }
    CSMS rest = *stored;
    rest.m_strToName = outcome.restNames.join(QLatin1Char(';'));
    rest.m_strToNumber = outcome.restNumbers.join(QLatin1Char(';'));
    rest.m_strFolder = Folder::Outbox();
    rest.SetKey();
    m_store.ReplaceRecord(m_id, rest);
}

// One Sent record for the recipients served, made by the first Progress and then renewed.
void SendRoutineFiling::FileSent(const Outcome& outcome) {
    if (!outcome.keepSent || outcome.sent.m_strToNumber.isEmpty()) {
        return;
    }
    CSMS keyed = outcome.sent;
    keyed.SetKey();
    if (m_sentId != 0 && m_store.Record(m_sentId)) {
        m_store.ReplaceRecord(m_sentId, keyed);
    } else {
        m_sentId = m_store.AddRecord(keyed).m_nId;
    }
}

void SendRoutineFiling::Restore() {
    if (m_id == 0) {
        return;
    }
    if (m_added) {
        m_store.RemoveRecord(m_id);
    } else if (m_changed) {
        m_store.MoveToFolder(m_id, m_originalFolder);
    }
    m_id = 0;
}
