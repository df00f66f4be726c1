/*
 * Keeps the store in step with one send run. Begin puts the message in the Outbox, by moving a
 * found record or adding a new one, and saves. End then undoes that, replaces the record with the
 * sent one, removes it, or cuts it down to the recipients still unserved. m_id joins the two
 * calls: while it is 0, as after a failed Begin or a finished End, End files nothing and returns
 * true.
 */
#include "link/operations/SendRoutineFiling.h"

#include "app/CMarvosa_smsDoc.h"

SendRoutineFiling::SendRoutineFiling(CMarvosa_smsDoc& store, std::function<bool()> save)
    : m_store(store), m_save(std::move(save)) {}

bool SendRoutineFiling::Begin(const CSMS* source, const CSMS& outbox) {
    m_id = 0;
    m_hasSource = false;
    const CSMS* stored = nullptr;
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
        // Folder and id are taken before the move, because Restore needs the folder the record
        // came from.
        m_originalFolder = stored->m_strFolder;
        m_id = stored->m_nId;
        // A record already in the Outbox counts as unchanged, so Begin skips the save and Restore
        // leaves it where it is.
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
    // Restore reads m_changed, so the flag may be cleared only afterwards; otherwise a moved
    // record would stay in the Outbox.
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
    if (allSent && outcome.keepSent) {
        CSMS keyed = outcome.sent;
        keyed.SetKey();
        m_store.ReplaceRecord(m_id, keyed);
    } else if (allSent) {
        // Copies equal to the message go with it, as they always did when it was sent.
        m_store.RemoveRecord(m_id);
        // Each pass removes one match and searches again with the copy taken in Begin, until none
        // is left.
        while (m_hasSource) {
            const CSMS* copy =
                m_store.FindRecord(CMarvosa_smsDoc::FindRule::MessageAndTime, m_source);
            if (!copy) {
                break;
            }
            m_store.RemoveRecord(copy);
        }
    } else {
        // The run's record is reused for the unserved: rest numbers 0811 and 0822 become
        // "0811;0822". If the record is gone, m_kept stays 0.
        if (const CSMS* stored = m_store.Record(m_id)) {
            CSMS rest = *stored;
            rest.m_strToName = outcome.restNames.join(QLatin1Char(';'));
            rest.m_strToNumber = outcome.restNumbers.join(QLatin1Char(';'));
            rest.m_strFolder = Folder::Outbox();
            rest.SetKey();
            m_store.ReplaceRecord(m_id, rest);
            m_kept = m_id;
        }
        if (outcome.keepSent && !outcome.sent.m_strToNumber.isEmpty()) {
            CSMS keyed = outcome.sent;
            keyed.SetKey();
            m_store.AddRecord(keyed);
        }
    }
    m_id = 0;
    m_changed = false;
    return !m_save || m_save();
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
