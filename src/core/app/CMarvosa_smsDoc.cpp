// SPDX-License-Identifier: GPL-3.0-or-later
#include "CMarvosa_smsDoc.h"

#include "StoreArchive.h"
#include "services/AtomicFile.h"
#include "services/SecureFile.h"
#include "services/UserInterface.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <system_error>

CMarvosa_smsDoc::CMarvosa_smsDoc(const DataPaths& paths, UserInterface& ui)
    : m_strStorePath(paths.StorePath()), m_strLogPath(paths.LogPath()),
      m_strMyTextPath(paths.MyTextPath()), m_strQuickReplyPath(paths.QuickReplyPath()),
      m_paths(paths), m_ui(ui) {}

CMarvosa_smsDoc::~CMarvosa_smsDoc() = default;

void CMarvosa_smsDoc::AddObserver(StoreObserver* observer) {
    if (observer &&
        std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void CMarvosa_smsDoc::RemoveObserver(StoreObserver* observer) {
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer),
                      m_observers.end());
}

template <typename Call> void CMarvosa_smsDoc::Tell(Call call) {
    // A copy, so that an observer may remove itself while being told.
    const std::vector<StoreObserver*> observers = m_observers;
    for (StoreObserver* o : observers)
        call(*o);
}

const CSMS* CMarvosa_smsDoc::Record(RecordId id) const {
    Touched();
    const auto it = m_index.Find(id);
    return it == m_smsStore.end() ? nullptr : &*it;
}

const CSMS& CMarvosa_smsDoc::AddRecord(const CSMS& record) {
    Touched();
    const int row = Count();
    Tell([row](StoreObserver& o) { o.RecordsAboutToBeAdded(row, 1); });
    m_smsStore.push_back(record);
    CSMS& added = m_smsStore.back();
    added.m_pOriginal = nullptr;
    added.m_nId = ++m_lastId;
    m_index.Added(std::prev(m_smsStore.end()));
    if (!m_observers.empty()) {
        const std::vector<StoredRecord> values{{added.m_nId, added}};
        Tell([row, &values](StoreObserver& o) { o.RecordsAdded(row, values); });
    }
    return added;
}

void CMarvosa_smsDoc::AddRecords(const std::vector<CSMS>& records) {
    Touched();
    if (records.empty())
        return;
    const int row = Count();
    const int count = static_cast<int>(records.size());
    Tell([row, count](StoreObserver& o) { o.RecordsAboutToBeAdded(row, count); });
    std::vector<StoredRecord> values;
    if (!m_observers.empty())
        values.reserve(records.size());
    for (const CSMS& record : records) {
        m_smsStore.push_back(record);
        CSMS& added = m_smsStore.back();
        added.m_pOriginal = nullptr;
        added.m_nId = ++m_lastId;
        m_index.Added(std::prev(m_smsStore.end()));
        if (!m_observers.empty())
            values.push_back({added.m_nId, added});
    }
    if (!m_observers.empty())
        Tell([row, &values](StoreObserver& o) { o.RecordsAdded(row, values); });
}

void CMarvosa_smsDoc::TakeRecords(std::list<CSMS>& records, bool replace) {
    Tell([](StoreObserver& o) { o.StoreAboutToBeReset(); });
    if (replace)
        m_smsStore.clear();
    m_smsStore.splice(m_smsStore.end(), records);
    m_index.Clear();
    m_fileSync.Forget();
    Tell([](StoreObserver& o) { o.StoreReset(); });
}

void CMarvosa_smsDoc::SetRecords(std::list<CSMS> records) {
    Touched();
    for (CSMS& r : records) {
        r.m_pOriginal = nullptr;
        r.m_nId = ++m_lastId;
    }
    TakeRecords(records, true);
}

namespace {
bool SameTime(const CSMS& a, const CSMS& b) {
    return a.m_strHour == b.m_strHour && a.m_strMinute == b.m_strMinute &&
           a.m_strSecond == b.m_strSecond;
}

bool Matches(CMarvosa_smsDoc::FindRule rule, const CSMS& stored, const CSMS& shown) {
    if (stored.m_strFrom != shown.m_strFrom)
        return false;
    switch (rule) {
    case CMarvosa_smsDoc::FindRule::SenderAndTime:
        return SameTime(stored, shown);
    case CMarvosa_smsDoc::FindRule::MessageAndTime:
        return SameTime(stored, shown) && stored.m_strToNumber == shown.m_strToNumber &&
               stored.m_strText == shown.m_strText;
    case CMarvosa_smsDoc::FindRule::AlreadyStored:
        // The incoming record's folder decides; a sent message found again in the phone has
        // the time of decoding, so its time cannot take part.
        if (stored.m_strText != shown.m_strText)
            return false;
        return shown.IsInFolder(Folder::Sent()) ? stored.m_strToNumber == shown.m_strToNumber
                                                : SameTime(stored, shown);
    }
    return false;
}

const QString kCannotOpen = QStringLiteral("mrSMS file cannot be opened");

class FileSink : public ByteSink {
public:
    explicit FileSink(AtomicFile& file) : m_file(file) {}
    bool Write(const char* data, qint64 size) override { return m_file.Write(data, size); }

private:
    AtomicFile& m_file;
};
} // namespace

const CSMS* CMarvosa_smsDoc::FindRecord(FindRule rule, const CSMS& shown) const {
    Touched();
    if (rule == FindRule::SenderAndTime) {
        for (const CSMS& stored : m_smsStore) {
            if (Matches(rule, stored, shown))
                return &stored;
        }
        return nullptr;
    }
    // The other rules need the same sender and text, which the index finds; ids grow from the
    // head, so the first matching record is the one with the lowest id.
    const CSMS* first = nullptr;
    m_index.ForEachLike(shown, [&](const CSMS& stored) {
        if ((!first || stored.m_nId < first->m_nId) && Matches(rule, stored, shown))
            first = &stored;
    });
    return first;
}

bool CMarvosa_smsDoc::IsAlreadyStored(const CSMS& candidate) const {
    Touched();
    return FindRecord(FindRule::AlreadyStored, candidate) != nullptr;
}

bool CMarvosa_smsDoc::HasKey(const QString& key) const {
    Touched();
    return m_index.HasKey(key);
}

bool CMarvosa_smsDoc::RemoveRecord(const CSMS* stored) {
    Touched();
    const auto it = stored ? m_index.Find(stored->m_nId) : m_smsStore.end();
    if (it == m_smsStore.end() || &*it != stored)
        return false;
    return RemoveRecord(stored->m_nId);
}

bool CMarvosa_smsDoc::RemoveRecord(RecordId id) {
    Touched();
    const auto it = m_index.Find(id);
    if (it == m_smsStore.end())
        return false;
    const std::vector<RecordId> ids{id};
    Tell([&ids](StoreObserver& o) { o.RecordsAboutToBeRemoved(ids); });
    m_index.Removing(*it);
    m_smsStore.erase(it);
    m_fileSync.Forget();
    Tell([&ids](StoreObserver& o) { o.RecordsRemoved(ids); });
    return true;
}

int CMarvosa_smsDoc::RemoveRecords(const std::vector<RecordId>& ids) {
    Touched();
    std::vector<RecordId> present;
    present.reserve(ids.size());
    for (RecordId id : ids) {
        if (m_index.Find(id) != m_smsStore.end())
            present.push_back(id);
    }
    // Ids grow from head to tail: sorted, they are in the store's order.
    std::sort(present.begin(), present.end());
    present.erase(std::unique(present.begin(), present.end()), present.end());
    if (present.empty())
        return 0;
    Tell([&present](StoreObserver& o) { o.RecordsAboutToBeRemoved(present); });
    for (RecordId id : present) {
        const auto it = m_index.Find(id);
        m_index.Removing(*it);
        m_smsStore.erase(it);
    }
    m_fileSync.Forget();
    Tell([&present](StoreObserver& o) { o.RecordsRemoved(present); });
    return static_cast<int>(present.size());
}

int CMarvosa_smsDoc::RemoveFolder(const QString& folder) {
    Touched();
    std::vector<RecordId> ids;
    for (const CSMS& r : m_smsStore) {
        if (r.IsInFolder(folder))
            ids.push_back(r.m_nId);
    }
    if (ids.empty())
        return 0;
    Tell([&ids](StoreObserver& o) { o.RecordsAboutToBeRemoved(ids); });
    for (auto it = m_smsStore.begin(); it != m_smsStore.end();) {
        if (it->IsInFolder(folder)) {
            m_index.Removing(*it);
            it = m_smsStore.erase(it);
        } else {
            ++it;
        }
    }
    m_fileSync.Forget();
    Tell([&ids](StoreObserver& o) { o.RecordsRemoved(ids); });
    return static_cast<int>(ids.size());
}

void CMarvosa_smsDoc::RemoveAllRecords() {
    Touched();
    if (m_smsStore.empty())
        return;
    std::list<CSMS> none;
    TakeRecords(none, true);
}

bool CMarvosa_smsDoc::ChangeRecord(RecordId id, int changes,
                                   const std::function<bool(CSMS&)>& change) {
    Touched();
    const auto it = m_index.Find(id);
    if (it == m_smsStore.end())
        return false;
    const bool identity = (changes & (RecordChange::Names | RecordChange::Whole)) != 0;
    if (identity)
        m_index.Changing(*it);
    const CSMS& before = *it;
    Tell([&before](StoreObserver& o) { o.RecordAboutToChange(before); });
    const bool changed = change(*it);
    it->m_nId = id;
    it->m_pOriginal = nullptr;
    if (identity)
        m_index.Changed(*it);
    if (changed)
        m_fileSync.Forget();
    if (changed && !m_observers.empty()) {
        const StoredRecord now{id, *it};
        Tell([&now, changes](StoreObserver& o) { o.RecordChanged(now, changes); });
    }
    return true;
}

bool CMarvosa_smsDoc::MarkRead(RecordId id, bool read) {
    return ChangeRecord(id, RecordChange::Read, [read](CSMS& r) {
        const qint32 flag = read ? 1 : 0;
        const bool changed = r.m_bRead != flag;
        r.m_bRead = flag;
        return changed;
    });
}

bool CMarvosa_smsDoc::SetNames(RecordId id, const QString& from, const QString& toName) {
    return ChangeRecord(id, RecordChange::Names, [&](CSMS& r) {
        const bool changed = r.m_strFrom != from || r.m_strToName != toName;
        r.m_strFrom = from;
        r.m_strToName = toName;
        return changed;
    });
}

bool CMarvosa_smsDoc::MoveToFolder(RecordId id, const QString& folder) {
    return ChangeRecord(id, RecordChange::Folder, [&](CSMS& r) {
        const bool changed = r.m_strFolder != folder;
        r.m_strFolder = folder;
        return changed;
    });
}

bool CMarvosa_smsDoc::ReplaceRecord(RecordId id, const CSMS& record) {
    return ChangeRecord(id, RecordChange::Whole, [&](CSMS& r) {
        r = record;
        return true;
    });
}

// What reading the store file found, handed from the thread that read it.
struct CMarvosa_smsDoc::FileRead {
    enum class Outcome { Missing, CannotOpen, Damaged, Unreadable, Read };
    Outcome outcome = Outcome::Missing;
    QString why; // CannotOpen, Damaged, Unreadable: what was wrong
    std::list<CSMS> records;
    StoreArchive::Layout layout;
    StoreFileSync::Stamp stamp;
    bool stamped = false;
};

std::unique_ptr<CMarvosa_smsDoc::FileRead>
CMarvosa_smsDoc::ReadFile(const QString& path, RecordId firstId,
                          const std::function<void()>& hook) {
    if (hook)
        hook();
    auto read = std::make_unique<FileRead>();
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return read;
    QFile file(path);
    // Only a regular file has a size to read up to; anything else is not a store.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        read->outcome = FileRead::Outcome::CannotOpen;
        read->why = info.isFile() ? file.errorString() : QStringLiteral("not a file");
        return read;
    }
    read->stamped = StoreFileSync::StampOf(file.handle(), read->stamp);
    QString error;
    const bool ok =
        StoreArchive::Read(file, file.size(), read->records, &error, firstId, &read->layout);
    const bool ioError = file.error() != QFileDevice::NoError;
    if (ok) {
        read->outcome = FileRead::Outcome::Read;
    } else {
        read->outcome = ioError ? FileRead::Outcome::Unreadable : FileRead::Outcome::Damaged;
        read->why = error;
    }
    return read;
}

bool CMarvosa_smsDoc::LoadStore() {
    StartLoad();
    return FinishLoad();
}

void CMarvosa_smsDoc::StartLoad() {
    if (m_loading.valid())
        return;
    Touched();
    try {
        m_loading = std::async(std::launch::async, &CMarvosa_smsDoc::ReadFile, m_strStorePath,
                               m_lastId + 1, m_loadHook);
    } catch (const std::system_error&) {
        // No thread to be had: the file is read when the records are first needed.
        m_loading = std::async(std::launch::deferred, &CMarvosa_smsDoc::ReadFile, m_strStorePath,
                               m_lastId + 1, m_loadHook);
    }
}

bool CMarvosa_smsDoc::FinishLoad() {
    if (!m_loading.valid())
        return !m_loadFailed;
    const std::unique_ptr<FileRead> read = m_loading.get();
    return TakeFile(*read);
}

bool CMarvosa_smsDoc::TakeFile(FileRead& read) {
    m_loadFailed = false;
    switch (read.outcome) {
    case FileRead::Outcome::Missing:
        return true;
    case FileRead::Outcome::CannotOpen:
        m_ui.MessageBox(kCannotOpen, QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Error);
        SetAside(QStringLiteral("it cannot be opened: %1").arg(read.why));
        return false;
    case FileRead::Outcome::Unreadable:
        m_ui.MessageBox(kCannotOpen, QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Error);
        SetAside(QStringLiteral("it cannot be read: %1").arg(read.why));
        return false;
    case FileRead::Outcome::Damaged:
        SetAside(QStringLiteral("it is damaged: %1").arg(read.why));
        return false;
    case FileRead::Outcome::Read:
        break;
    }
    m_lastId += RecordId(read.records.size());
    const bool wasEmpty = m_smsStore.empty();
    TakeRecords(read.records, false);
    if (wasEmpty && read.stamped)
        m_fileSync.Matched(read.layout, read.stamp);
    return true;
}

QString CMarvosa_smsDoc::FreeSetAsideName() const {
    const QFileInfo store(m_strStorePath);
    const QString stem = store.dir().filePath(
        store.fileName() + QStringLiteral(".unreadable-") +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    QString name = stem;
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = stem + QStringLiteral("-%1").arg(n);
    return name;
}

// A file that could not be read is moved out of the way, never overwritten: the user may still
// recover it. When it cannot be moved, saving is refused instead.
bool CMarvosa_smsDoc::SetAside(const QString& problem) {
    m_loadFailed = true;
    QFile file(m_strStorePath);
    const QString target = FreeSetAsideName();
    if (file.rename(target)) {
        m_setAsidePath = target;
        SecureFile::MakePrivate(target);
        m_ui.MessageBox(QStringLiteral("The message store %1 could not be read: %2.\n"
                                       "It has been kept as %3. mrSMS starts with an empty "
                                       "store.")
                            .arg(m_strStorePath, problem, target),
                        QStringLiteral("Warning"), MsgButtons::Ok, MsgIcon::Warning);
        return true;
    }
    m_saveRefused = true;
    m_ui.MessageBox(QStringLiteral("The message store %1 could not be read: %2.\n"
                                   "It could not be set aside either (%3), so mrSMS will not "
                                   "save its messages until that file has been moved away.")
                        .arg(m_strStorePath, problem, file.errorString()),
                    QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Error);
    return false;
}

bool CMarvosa_smsDoc::SaveStore() {
    if (m_saveHandler) {
        return m_saveHandler();
    }
    return WriteStoreFile();
}

bool CMarvosa_smsDoc::WriteStoreFile() {
    Touched();
    m_lastSaveError.clear();
    if (m_saveRefused) {
        const QFileInfo info(m_strStorePath);
        if (info.exists() || info.isSymLink()) {
            TellSaveFailure(QStringLiteral("The messages were not saved: the store file %1 "
                                           "could not be read and would be replaced. Move it "
                                           "away, then save again.")
                                .arg(m_strStorePath),
                            m_strStorePath + QStringLiteral(": could not be read and would be "
                                                            "replaced"));
            return false;
        }
        m_saveRefused = false; // the unread file is gone from its place: nothing to overwrite
    }
    QString why;
    switch (m_fileSync.Append(m_strStorePath, m_smsStore, m_saveFilter, &why)) {
    case StoreFileSync::Outcome::Appended:
        return true;
    case StoreFileSync::Outcome::Failed:
        SaveFailed(why);
        return false;
    case StoreFileSync::Outcome::Rewrite:
        break;
    }
    // The new file is written beside the old one and replaces it only once it is complete.
    AtomicFile file(m_strStorePath);
    if (!file.Open()) {
        // A refused link names itself; any other failure keeps the fixed text and names the
        // file and the reason below it.
        TellSaveFailure(file.Refused() ? file.Error()
                                       : kCannotOpen + QStringLiteral("\n") + file.Error(),
                        file.Error());
        return false;
    }
    FileSink fileSink(file);
    std::unique_ptr<ByteSink> filter = m_saveFilter ? m_saveFilter(fileSink) : nullptr;
    StoreArchive::Layout layout;
    const bool written = StoreArchive::Write(m_smsStore, filter ? *filter : fileSink, &layout);
    if (!written || !file.Commit()) {
        file.Cancel();
        SaveFailed(file.Error().isEmpty() ? m_strStorePath + QStringLiteral(": write failed")
                                          : file.Error());
        return false;
    }
    StoreFileSync::Stamp stamp;
    if (StoreFileSync::StampOf(m_strStorePath, stamp))
        m_fileSync.Matched(layout, stamp);
    else
        m_fileSync.Forget(); // written through a link: the next save writes it whole again
    return true;
}

bool CMarvosa_smsDoc::WriteCopy(const QString& path, QString* why) const {
    AtomicFile file(path);
    bool ok = file.Open();
    if (ok) {
        FileSink sink(file);
        ok = StoreArchive::Write(m_smsStore, sink) && file.Commit();
    }
    if (!ok) {
        file.Cancel();
        if (why) {
            *why = file.Error().isEmpty() ? path + QStringLiteral(": write failed") : file.Error();
        }
    }
    return ok;
}

void CMarvosa_smsDoc::SaveFailed(const QString& why) {
    TellSaveFailure(QStringLiteral("mrSMS file cannot be saved (%1). The file on disk is "
                                   "unchanged; the messages are still in memory.")
                        .arg(why),
                    why);
}

void CMarvosa_smsDoc::TellSaveFailure(const QString& box, const QString& why) {
    m_lastSaveError = why;
    if (!m_quietSaveFailures)
        m_ui.MessageBox(box, QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Error);
}
