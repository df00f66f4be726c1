#pragma once

#include "ByteSink.h"
#include "CSMS.h"
#include "services/DataPaths.h"

#include <QString>
#include <functional>
#include <list>
#include <memory>

class UserInterface;

// The message store: every record, oldest at the head, and the paths of the program's files.
// Operations change memory only; SaveStore writes the file.
class CMarvosa_smsDoc {
public:
    enum class FindRule {
        SenderAndTime,  // m_strFrom, hour, minute, second
        MessageAndTime, // m_strFrom, m_strToNumber, m_strText, hour, minute, second
        // retrieval's duplicate test: m_strFrom, m_strText and, when the shown record is in
        // "Sent", m_strToNumber, else hour, minute, second
        AlreadyStored,
    };
    // Placed between the store writer and the file; a test uses it to fail a save part-way.
    using SaveFilter = std::function<std::unique_ptr<ByteSink>(ByteSink& file)>;

    CMarvosa_smsDoc(const DataPaths& paths, UserInterface& ui);
    ~CMarvosa_smsDoc();
    CMarvosa_smsDoc(const CMarvosa_smsDoc&) = delete;
    CMarvosa_smsDoc& operator=(const CMarvosa_smsDoc&) = delete;

    const std::list<CSMS>& Records() const { return m_smsStore; }
    std::list<CSMS>& Records() { return m_smsStore; }
    int Count() const { return static_cast<int>(m_smsStore.size()); }

    // Appends a copy at the tail and gives the stored record.
    CSMS& AddRecord(const CSMS& record);
    // First stored record (from the head) matching shown under the rule, or nullptr.
    CSMS* FindRecord(FindRule rule, const CSMS& shown);
    // Whether a record like this one is stored already (the retrieval's duplicate rule).
    bool IsAlreadyStored(const CSMS& candidate) const;
    // Unlinks and destroys a stored record; false when it is not in the store.
    bool RemoveRecord(const CSMS* stored);
    // Removes every record of the folder (case-insensitive); gives how many went.
    int RemoveFolder(const QString& folder);
    void RemoveAllRecords();
    void MarkRead(CSMS& stored) { stored.m_bRead = 1; }

    // Reads the store file. Missing file: empty store, true. A file that cannot be read or is
    // damaged: the user is told, the store starts empty and the file is set aside, never
    // overwritten (see StoreReadFailed).
    bool LoadStore();
    // Writes the store file atomically. False (after telling the user) when it could not be
    // written; memory is kept.
    bool SaveStore();
    // True when the file on disk could not be read and could not be set aside: saving is then
    // refused so the user's file is never replaced.
    bool SaveRefused() const { return m_saveRefused; }
    // The last LoadStore found a file it could not read (the store started empty).
    bool LoadFailed() const { return m_loadFailed; }
    // Where an unreadable store file was moved to by LoadStore; empty when none was.
    QString SetAsidePath() const { return m_setAsidePath; }
    void SetSaveFilter(SaveFilter filter) { m_saveFilter = std::move(filter); }

    // Whatever title the frame offers, the document keeps this one.
    static QString Title() { return QStringLiteral("Marvosa Sms"); }

    const DataPaths& Paths() const { return m_paths; }
    QString m_strStorePath;
    QString m_strLogPath;
    QString m_strMyTextPath;
    QString m_strQuickReplyPath;

    UserInterface& Ui() { return m_ui; }

private:
    DataPaths m_paths;
    UserInterface& m_ui;
    std::list<CSMS> m_smsStore;
    bool SetAside(const QString& problem);
    QString FreeSetAsideName() const;

    SaveFilter m_saveFilter;
    QString m_setAsidePath;
    bool m_saveRefused = false;
    bool m_loadFailed = false;
};
