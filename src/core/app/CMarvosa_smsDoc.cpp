#include "CMarvosa_smsDoc.h"

CMarvosa_smsDoc::CMarvosa_smsDoc(const DataPaths& paths, UserInterface& ui)
    : m_strStorePath(paths.StorePath()), m_strLogPath(paths.LogPath()),
      m_strMyTextPath(paths.MyTextPath()), m_strQuickReplyPath(paths.QuickReplyPath()),
      m_paths(paths), m_ui(ui) {}

CMarvosa_smsDoc::~CMarvosa_smsDoc() { RemoveAllRecords(); }

CSMS& CMarvosa_smsDoc::AddRecord(const CSMS& record) {
    m_smsStore.push_back(record);
    m_smsStore.back().m_pOriginal = nullptr;
    return m_smsStore.back();
}

namespace {
bool SameTime(const CSMS& a, const CSMS& b) {
    return a.m_strHour == b.m_strHour && a.m_strMinute == b.m_strMinute &&
           a.m_strSecond == b.m_strSecond;
}

bool Matches(CMarvosa_smsDoc::FindRule rule, const CSMS& stored, const CSMS& shown) {
    if (stored.m_strFrom != shown.m_strFrom || !SameTime(stored, shown))
        return false;
    if (rule == CMarvosa_smsDoc::FindRule::SenderAndTime)
        return true;
    return stored.m_strToNumber == shown.m_strToNumber && stored.m_strText == shown.m_strText;
}
} // namespace

CSMS* CMarvosa_smsDoc::FindRecord(FindRule rule, const CSMS& shown) {
    for (CSMS& stored : m_smsStore) {
        if (Matches(rule, stored, shown))
            return &stored;
    }
    return nullptr;
}

bool CMarvosa_smsDoc::IsAlreadyStored(const CSMS& c) const {
    const bool sent = c.IsInFolder(Folder::Sent());
    for (const CSMS& s : m_smsStore) {
        if (s.m_strFrom != c.m_strFrom || s.m_strText != c.m_strText)
            continue;
        if (sent ? s.m_strToNumber == c.m_strToNumber : SameTime(s, c))
            return true;
    }
    return false;
}

bool CMarvosa_smsDoc::RemoveRecord(const CSMS* stored) {
    for (auto it = m_smsStore.begin(); it != m_smsStore.end(); ++it) {
        if (&*it == stored) {
            m_smsStore.erase(it);
            return true;
        }
    }
    return false;
}

int CMarvosa_smsDoc::RemoveFolder(const QString& folder) {
    int removed = 0;
    for (auto it = m_smsStore.begin(); it != m_smsStore.end();) {
        if (it->IsInFolder(folder)) {
            it = m_smsStore.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

void CMarvosa_smsDoc::RemoveAllRecords() { m_smsStore.clear(); }
