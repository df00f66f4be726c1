// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ByteSink.h"
#include "CSMS.h"
#include "RecordIndex.h"
#include "RecordTable.h"
#include "StoreFileSync.h"
#include "StoreObserver.h"
#include "StoreRecords.h"
#include "services/DataPaths.h"

#include <QString>
#include <functional>
#include <future>
#include <list>
#include <memory>
#include <optional>
#include <vector>

class UserInterface;

// The message store: every record, oldest at the head, and the paths of the program's files.
// Every change goes through the operations below, which tell the observers what changed;
// operations change memory only, SaveStore writes the file. One thread at a time: even the
// const lookups build their index when first asked.
//
// The records are held packed (RecordTable: short texts shared through a pool, about 100 bytes
// and one heap block a record) and handed out as CSMS values; the duplicate index is kept with
// them from the load on.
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
    using SaveFilter = StoreFileSync::SinkFilter;

    CMarvosa_smsDoc(const DataPaths& paths, UserInterface& ui);
    ~CMarvosa_smsDoc();
    CMarvosa_smsDoc(const CMarvosa_smsDoc&) = delete;
    CMarvosa_smsDoc& operator=(const CMarvosa_smsDoc&) = delete;

    // A view of the records as they are now, made into CSMS values one by one (StoreRecords).
    StoreRecords Records() const {
        Touched();
        return StoreRecords(m_table);
    }
    int Count() const {
        Touched();
        return m_table.Count();
    }
    // The stored record with this id, or none.
    std::optional<CSMS> Record(RecordId id) const;

    // Called on every read and change of the records: a program that hands the store to
    // another thread for a while checks there that nobody else reaches it meanwhile.
    void SetAccessCheck(std::function<void()> check) { m_accessCheck = std::move(check); }

    void AddObserver(StoreObserver* observer);
    void RemoveObserver(StoreObserver* observer);

    // Appends a copy at the tail, with an id of its own, and gives the stored record.
    CSMS AddRecord(const CSMS& record);
    // Appends copies at the tail in this order, each with an id of its own; the observers hear
    // of them once, as one run of rows.
    void AddRecords(const std::vector<CSMS>& records);
    // Replaces every record by these (as loading does), each given a new id.
    void SetRecords(std::list<CSMS> records);
    // First stored record (from the head) matching shown under the rule, or none.
    std::optional<CSMS> FindRecord(FindRule rule, const CSMS& shown) const;
    // Whether a record like this one is stored already (the retrieval's duplicate rule).
    bool IsAlreadyStored(const CSMS& candidate) const;
    // Whether a stored record has this m_strKey (the import's duplicate rule). Records made
    // since the store was loaded hold the key they were given, often none.
    bool HasKey(const QString& key) const;
    // Removes a stored record; false when no record has the id.
    bool RemoveRecord(RecordId id);
    // Removes the stored records among ids (others are passed over) as one change the
    // observers hear of once; gives how many went.
    int RemoveRecords(const std::vector<RecordId>& ids);
    // Removes every record of the folder (case-insensitive); gives how many went.
    int RemoveFolder(const QString& folder);
    void RemoveAllRecords();
    // Changes of one record in place; false when no record has the id. Setting a value the
    // record already holds changes nothing and tells nobody.
    bool MarkRead(RecordId id, bool read = true);
    bool SetNames(RecordId id, const QString& from, const QString& toName);
    bool MoveToFolder(RecordId id, const QString& folder);
    // Puts record in the place of the stored one, keeping its id and row.
    bool ReplaceRecord(RecordId id, const CSMS& record);

    // Reads the store file. Missing file: empty store, true. A file that cannot be read or is
    // damaged: the user is told, the store starts empty and the file is set aside, never
    // overwritten (see StoreReadFailed).
    bool LoadStore();
    // LoadStore on a thread of its own: the caller goes on (a retrieval talks to the phone)
    // while the file is read, and the first call that needs the records waits for it and
    // then finishes the load as LoadStore would, on the caller's thread.
    void StartLoad();
    // Runs on the thread that reads the file, before it reads (a test holds a load back).
    void SetLoadHook(std::function<void()> hook) { m_loadHook = std::move(hook); }
    // Writes the store file: records only added since the file was last read or written are
    // appended to it, anything else writes a new file that replaces the old one once complete.
    // False (after telling the user) when it could not be written; memory is kept.
    bool SaveStore();
    // Writes the store file as SaveStore does without a save handler.
    bool WriteStoreFile();
    // The records written whole to another file (a rescue copy), shown nowhere; false with the
    // file and the reason in why.
    bool WriteCopy(const QString& path, QString* why) const;
    // A program that shares the file with others saves through this handler (which takes
    // the lock and merges their changes, then calls WriteStoreFile); unset: SaveStore writes.
    void SetSaveHandler(std::function<bool()> handler) { m_saveHandler = std::move(handler); }
    // True when the file on disk could not be read and could not be set aside: saving is then
    // refused so the user's file is never replaced.
    bool SaveRefused() const {
        Touched();
        return m_saveRefused;
    }
    // Once the user has been told that the file cannot be written, the later failures of a
    // program that keeps trying show no box: LastSaveError says what went wrong.
    void SetQuietSaveFailures(bool quiet) { m_quietSaveFailures = quiet; }
    // "<file>: <reason>" of the last write that failed; empty after one that succeeded.
    QString LastSaveError() const { return m_lastSaveError; }
    // The last LoadStore found a file it could not read (the store started empty).
    bool LoadFailed() const {
        Touched();
        return m_loadFailed;
    }
    // Where an unreadable store file was moved to by LoadStore; empty when none was.
    QString SetAsidePath() const {
        Touched();
        return m_setAsidePath;
    }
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
    RecordTable m_table;
    mutable RecordIndex m_index{m_table};
    StoreFileSync m_fileSync; // what the file holds of m_table
    std::vector<StoreObserver*> m_observers;
    RecordId m_lastId = 0;

    // Replaces the records (one reset); the identities, when given, are those of table.
    void TakeTable(RecordTable&& table, SlotChains* identities);
    // Appends loaded records (numbered already) to those held; one reset.
    void AppendTable(const RecordTable& table);
    // change(slot) makes the change in the table and says whether it changed anything.
    bool ChangeRecord(RecordId id, int changes, const std::function<bool(size_t slot)>& change);
    void Removed(); // after records were removed: the file must be written whole
    template <typename Call> void Tell(Call call);
    bool SetAside(const QString& problem);
    void SaveFailed(const QString& why);
    // A write that failed: the box, unless failures are quiet now.
    void TellSaveFailure(const QString& box, const QString& why);
    QString FreeSetAsideName() const;

    void Touched() const {
        if (m_loading.valid())
            const_cast<CMarvosa_smsDoc*>(this)->FinishLoad();
        if (m_accessCheck) {
            m_accessCheck();
        }
    }

    struct FileRead;
    // Opens and reads the store file, touching nothing of the document: safe on any thread.
    static std::unique_ptr<FileRead> ReadFile(const QString& path, RecordId firstId,
                                              const std::function<void()>& hook);
    bool FinishLoad();
    bool TakeFile(FileRead& read);

    std::function<void()> m_loadHook;
    std::future<std::unique_ptr<FileRead>> m_loading;

    std::function<void()> m_accessCheck;
    SaveFilter m_saveFilter;
    std::function<bool()> m_saveHandler;
    QString m_setAsidePath;
    bool m_saveRefused = false;
    bool m_quietSaveFailures = false;
    QString m_lastSaveError;
    bool m_loadFailed = false;
};
