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

// Holds the messages in a packed table, finds them through an index by sender and text, and keeps
// both in step with the store file and with the observers. A change follows one order: observers
// are told it is coming, index and table are altered, m_fileSync forgets the file where its
// records no longer fit, and observers are told the result. Loading may run on another thread, but
// its result is taken over in TakeFile by whoever waits for it. Saving first tries to append to
// the file and otherwise writes a new one that replaces it.
CMarvosa_smsDoc::CMarvosa_smsDoc(const DataPaths& paths, UserInterface& ui)
    : m_strStorePath(paths.StorePath()), m_strLogPath(paths.LogPath()),
      m_strMyTextPath(paths.MyTextPath()), m_strQuickReplyPath(paths.QuickReplyPath()),
      m_paths(paths), m_ui(ui) {}

CMarvosa_smsDoc::~CMarvosa_smsDoc() = default;

// Null is ignored, and so is an observer already listed, which would otherwise hear of a change
// twice.
void CMarvosa_smsDoc::AddObserver(StoreObserver* observer) {
    if (observer &&
        std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void CMarvosa_smsDoc::RemoveObserver(StoreObserver* observer) {
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer),
                      m_observers.end());
}

// The copy also fixes who is told in this round: an observer added from within a call first hears
// of the next event.
template <typename Call> void CMarvosa_smsDoc::Tell(Call call) {
    // A copy, so that an observer may remove itself while being told.
    const std::vector<StoreObserver*> observers = m_observers;
    for (StoreObserver* o : observers)
        call(*o);
}

std::optional<CSMS> CMarvosa_smsDoc::Record(RecordId id) const {
    Touched();
    size_t slot = 0;
    if (!m_table.Find(id, slot))
        return std::nullopt;
    return m_table.Value(slot);
}

// The id in the given record is not used; the stored one gets the next number, and the returned
// copy carries it. The row told to observers is the count before adding, which is the position of
// the new last record.
CSMS CMarvosa_smsDoc::AddRecord(const CSMS& record) {
    Touched();
    const int row = Count();
    Tell([row](StoreObserver& o) { o.RecordsAboutToBeAdded(row, 1); });
    m_table.Append(record, ++m_lastId);
    // The table comes first: the index is given a slot number, so the record must already be in
    // that slot.
    m_index.Added(m_table.Slots() - 1);
    CSMS added = m_table.Value(m_table.Slots() - 1);
    // Building the values costs a copy of the record, so it is done only when somebody listens.
    if (!m_observers.empty()) {
        const std::vector<StoredRecord> values{{added.m_nId, added}};
        Tell([row, &values](StoreObserver& o) { o.RecordsAdded(row, values); });
    }
    return added;
}

// Adds the whole batch under one pair of notifications, so 500 imported records give observers one
// insertion of 500 rows. An empty batch tells them nothing.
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
        m_table.Append(record, ++m_lastId);
        m_index.Added(m_table.Slots() - 1);
        if (!m_observers.empty())
            values.push_back({m_lastId, m_table.Value(m_table.Slots() - 1)});
    }
    if (!m_observers.empty())
        Tell([row, &values](StoreObserver& o) { o.RecordsAdded(row, values); });
}

// Replaces the whole content. Identities that were built along with the table are taken over and
// save a rebuild; with null the index is built anew from the table. What is known of the file
// describes the old slots, so it is forgotten, and a caller that knows the new table matches a
// file must say so afterwards.
void CMarvosa_smsDoc::TakeTable(RecordTable&& table, SlotChains* identities) {
    Tell([](StoreObserver& o) { o.StoreAboutToBeReset(); });
    m_table = std::move(table);
    if (identities)
        m_index.TakeIdentities(std::move(*identities));
    else
        m_index.Rebuild();
    m_fileSync.Forget();
    Tell([](StoreObserver& o) { o.StoreReset(); });
}

// Used when a file is loaded while records are already held. The added records keep the ids they
// were given on reading, and erased slots are skipped. Observers see a reset, not an insertion.
void CMarvosa_smsDoc::AppendTable(const RecordTable& table) {
    Tell([](StoreObserver& o) { o.StoreAboutToBeReset(); });
    m_table.Reserve(m_table.Slots() + size_t(table.Count()));
    for (size_t slot = 0; slot < table.Slots(); ++slot) {
        if (!table.Alive(slot))
            continue;
        const CSMS r = table.Value(slot);
        m_table.Append(r, r.m_nId);
        m_index.Added(m_table.Slots() - 1);
    }
    // Memory now holds more than the file, so the file no longer matches the table.
    m_fileSync.Forget();
    Tell([](StoreObserver& o) { o.StoreReset(); });
}

// The new records get ids that go on from m_lastId, whatever ids they came with, so an id kept
// from before the call does not point to one of them by accident.
void CMarvosa_smsDoc::SetRecords(std::list<CSMS> records) {
    Touched();
    RecordTable table;
    table.Reserve(records.size());
    for (const CSMS& r : records)
        table.Append(r, ++m_lastId);
    TakeTable(std::move(table), nullptr);
}

namespace {

using Field = PackedRecord::Field;

// A shown record's fields as the store's pool numbers them (kAbsent: no record holds it).
struct ShownFields {
    // Each text is looked up in the pool once, so that comparing with many stored records takes
    // number comparisons and no string comparisons.
    ShownFields(const StringPool& pool, const CSMS& shown)
        : hour(pool.Lookup(shown.m_strHour)), minute(pool.Lookup(shown.m_strMinute)),
          second(pool.Lookup(shown.m_strSecond)), toNumber(pool.Lookup(shown.m_strToNumber)) {}
    StringPool::Index hour, minute, second, toNumber;
};

// Equal numbers mean equal texts, not equal times: a stored minute "5" does not match a shown
// "05".
bool SameTime(const PackedRecord& stored, const ShownFields& shown) {
    return stored.fields[Field::Hour] == shown.hour &&
           stored.fields[Field::Minute] == shown.minute &&
           stored.fields[Field::Second] == shown.second;
}

// The rules past the same sender and text, which the index has checked.
bool Matches(CMarvosa_smsDoc::FindRule rule, const PackedRecord& stored, const ShownFields& fields,
             const CSMS& shown) {
    switch (rule) {
    // The sender has been compared by FindRecord's own loop, as this rule does not go through the
    // index.
    case CMarvosa_smsDoc::FindRule::SenderAndTime:
        return SameTime(stored, fields);
    // The time alone would not tell apart the same text sent to two numbers in the same second, so
    // the recipient counts too.
    case CMarvosa_smsDoc::FindRule::MessageAndTime:
        return SameTime(stored, fields) && stored.fields[Field::ToNumber] == fields.toNumber;
    case CMarvosa_smsDoc::FindRule::AlreadyStored:
        // The incoming record's folder decides; a sent message found again in the phone has
        // the time of decoding, so its time cannot take part.
        return shown.IsInFolder(Folder::Sent()) ? stored.fields[Field::ToNumber] == fields.toNumber
                                                : SameTime(stored, fields);
    }
    return false;
}

const QString kCannotOpen = QStringLiteral("mrSMS file cannot be opened");

// Lets the archive writer and the save filter write into an AtomicFile through the ByteSink
// interface. It holds a reference, so the file must outlive it.
class FileSink : public ByteSink {
public:
    explicit FileSink(AtomicFile& file) : m_file(file) {}
    bool Write(const char* data, qint64 size) override { return m_file.Write(data, size); }

private:
    AtomicFile& m_file;
};
} // namespace

// Gives the first stored record that matches under the rule, or nothing. SenderAndTime leaves the
// text out and therefore walks the slots; the other rules let the index narrow the search.
std::optional<CSMS> CMarvosa_smsDoc::FindRecord(FindRule rule, const CSMS& shown) const {
    Touched();
    const ShownFields fields(m_table.Pool(), shown);
    if (rule == FindRule::SenderAndTime) {
        const StringPool::Index from = m_table.Pool().Lookup(shown.m_strFrom);
        // A sender that is not in the pool belongs to no record, and the loop then ends before its
        // first step.
        for (size_t slot = 0; slot < m_table.Slots() && from != StringPool::kAbsent; ++slot) {
            const PackedRecord& r = m_table.At(slot);
            if (r.alive && r.fields[Field::From] == from && Matches(rule, r, fields, shown))
                return m_table.Value(slot);
        }
        return std::nullopt;
    }
    // The other rules need the same sender and text, which the index finds; slots follow the
    // ids, so the first matching record is the one in the lowest slot.
    std::optional<size_t> first;
    // Returning false keeps the search going through all candidates, since the index need not give
    // them in slot order. With matches in slots 7 and 3, 7 is noted first and then replaced by 3.
    m_index.AnyLike(shown.m_strFrom, shown.m_strText, [&](size_t slot) {
        if ((!first || slot < *first) && Matches(rule, m_table.At(slot), fields, shown))
            first = slot;
        return false;
    });
    if (!first)
        return std::nullopt;
    return m_table.Value(*first);
}

// Only whether a match exists matters here, so unlike in FindRecord the first match ends the
// search.
bool CMarvosa_smsDoc::IsAlreadyStored(const CSMS& candidate) const {
    Touched();
    const ShownFields fields(m_table.Pool(), candidate);
    return m_index.AnyLike(candidate.m_strFrom, candidate.m_strText, [&](size_t slot) {
        return Matches(FindRule::AlreadyStored, m_table.At(slot), fields, candidate);
    });
}

bool CMarvosa_smsDoc::HasKey(const QString& key) const {
    Touched();
    return m_index.HasKey(key);
}

// Ends each removal, after the erasing and before observers hear that it is done. Slot numbers
// held from before may be wrong afterwards.
void CMarvosa_smsDoc::Removed() {
    m_fileSync.Forget();
    // Only once the file no longer counts on the slots: compacting moves them.
    if (m_table.CompactIfSparse())
        m_index.Rebuild();
}

// False when the id is unknown, and then no observer is told.
bool CMarvosa_smsDoc::RemoveRecord(RecordId id) {
    Touched();
    size_t slot = 0;
    if (!m_table.Find(id, slot))
        return false;
    const std::vector<RecordId> ids{id};
    Tell([&ids](StoreObserver& o) { o.RecordsAboutToBeRemoved(ids); });
    // The index goes first, while the slot still holds the sender and text it is filed under.
    m_index.Removing(slot);
    m_table.Erase(slot);
    Removed();
    Tell([&ids](StoreObserver& o) { o.RecordsRemoved(ids); });
    return true;
}

// Removes the given records that exist, under one pair of notifications, and returns how many
// there were. With {9, 4, 9, 77} and no record 77, observers get {4, 9} and the result is 2.
int CMarvosa_smsDoc::RemoveRecords(const std::vector<RecordId>& ids) {
    Touched();
    std::vector<RecordId> present;
    present.reserve(ids.size());
    size_t slot = 0;
    for (RecordId id : ids) {
        if (m_table.Find(id, slot))
            present.push_back(id);
    }
    // Ids grow from head to tail: sorted, they are in the store's order.
    std::sort(present.begin(), present.end());
    // An id given twice would otherwise be counted twice and taken out of the index twice. unique
    // drops only neighbours, so it needs the sorting before it.
    present.erase(std::unique(present.begin(), present.end()), present.end());
    if (present.empty())
        return 0;
    Tell([&present](StoreObserver& o) { o.RecordsAboutToBeRemoved(present); });
    for (RecordId id : present) {
        m_table.Find(id, slot);
        m_index.Removing(slot);
        m_table.Erase(slot);
    }
    Removed();
    Tell([&present](StoreObserver& o) { o.RecordsRemoved(present); });
    return static_cast<int>(present.size());
}

// Folder::Same decides which records belong to the folder. The ids come out in the store's order
// without sorting, because the slots are walked from the first to the last.
int CMarvosa_smsDoc::RemoveFolder(const QString& folder) {
    Touched();
    std::vector<RecordId> ids;
    std::vector<size_t> slots;
    for (size_t slot = 0; slot < m_table.Slots(); ++slot) {
        const PackedRecord& r = m_table.At(slot);
        if (r.alive && Folder::Same(m_table.Text(r, Field::Folder), folder)) {
            ids.push_back(r.id);
            slots.push_back(slot);
        }
    }
    if (ids.empty())
        return 0;
    Tell([&ids](StoreObserver& o) { o.RecordsAboutToBeRemoved(ids); });
    // The slot numbers gathered above still hold during this loop, because compacting waits for
    // Removed.
    for (const size_t slot : slots) {
        m_index.Removing(slot);
        m_table.Erase(slot);
    }
    Removed();
    Tell([&ids](StoreObserver& o) { o.RecordsRemoved(ids); });
    return static_cast<int>(ids.size());
}

void CMarvosa_smsDoc::RemoveAllRecords() {
    Touched();
    // An empty store stays as it is, without a reset for the observers.
    if (m_table.Count() == 0)
        return;
    TakeTable(RecordTable(), nullptr);
}

// The common path of the four edits below. The callback alters the slot and says whether anything
// became different; changes tells which part it may touch. The result only says whether the record
// exists, so setting a value it already has still gives true.
bool CMarvosa_smsDoc::ChangeRecord(RecordId id, int changes,
                                   const std::function<bool(size_t)>& change) {
    Touched();
    size_t slot = 0;
    if (!m_table.Find(id, slot))
        return false;
    // Told before the outcome is known. When the callback finds nothing to change, no
    // RecordChanged follows, so an observer must not count on one.
    if (!m_observers.empty()) {
        const CSMS before = m_table.Value(slot);
        Tell([&before](StoreObserver& o) { o.RecordAboutToChange(before); });
    }
    // The index depends on sender and text. Read and folder edits leave those alone and skip the
    // index; for the others the slot is taken out under its old values and filed again under the
    // new ones.
    const bool identity = (changes & (RecordChange::Names | RecordChange::Whole)) != 0;
    if (identity)
        m_index.Changing(slot);
    const bool changed = change(slot);
    if (identity)
        m_index.Changed(slot);
    // An edit that changed nothing keeps the match with the file, so the next save can still
    // append.
    if (changed)
        m_fileSync.Forget();
    if (changed && !m_observers.empty()) {
        const StoredRecord now{id, m_table.Value(slot)};
        Tell([&now, changes](StoreObserver& o) { o.RecordChanged(now, changes); });
    }
    return true;
}

// The flag is stored as 1 or 0. A stored value such as 2 differs from 1, so marking that record
// read counts as a change and brings it to 1.
bool CMarvosa_smsDoc::MarkRead(RecordId id, bool read) {
    return ChangeRecord(id, RecordChange::Read, [this, read](size_t slot) {
        const qint32 flag = read ? 1 : 0;
        const bool changed = m_table.At(slot).read != flag;
        m_table.SetRead(slot, flag);
        return changed;
    });
}

bool CMarvosa_smsDoc::SetNames(RecordId id, const QString& from, const QString& toName) {
    return ChangeRecord(id, RecordChange::Names, [&](size_t slot) {
        const PackedRecord& r = m_table.At(slot);
        // Compared before the fields are set, since r refers to the slot itself and would
        // afterwards show the new names.
        const bool changed =
            m_table.Text(r, Field::From) != from || m_table.Text(r, Field::ToName) != toName;
        m_table.SetField(slot, Field::From, from);
        m_table.SetField(slot, Field::ToName, toName);
        return changed;
    });
}

bool CMarvosa_smsDoc::MoveToFolder(RecordId id, const QString& folder) {
    return ChangeRecord(id, RecordChange::Folder, [&](size_t slot) {
        // An exact comparison, unlike Folder::Same in RemoveFolder: a folder name spelled
        // differently is stored and counts as a change.
        const bool changed = m_table.Text(m_table.At(slot), Field::Folder) != folder;
        m_table.SetField(slot, Field::Folder, folder);
        return changed;
    });
}

// Reports a change without comparing, so even an equal record makes the file count as outdated.
bool CMarvosa_smsDoc::ReplaceRecord(RecordId id, const CSMS& record) {
    return ChangeRecord(id, RecordChange::Whole, [&](size_t slot) {
        m_table.Assign(slot, record);
        return true;
    });
}

// What reading the store file found, handed from the thread that read it.
struct CMarvosa_smsDoc::FileRead {
    // Missing and Read both count as a successful load. The other three lead to the file being set
    // aside: Unreadable when the device reported an error, Damaged when the bytes could be read
    // but are no valid store.
    enum class Outcome { Missing, CannotOpen, Damaged, Unreadable, Read };
    Outcome outcome = Outcome::Missing;
    QString why; // CannotOpen, Damaged, Unreadable: what was wrong
    RecordTable records;
    SlotChains identities; // of records
    // Layout and stamp let the next save append to this file; without a stamp it is written whole.
    StoreArchive::Layout layout;
    StoreFileSync::Stamp stamp;
    bool stamped = false;
};

// Static, and it shows no messages: what it needs comes as arguments and what it finds goes back
// in FileRead, so it can run on another thread. The records are numbered from firstId on.
std::unique_ptr<CMarvosa_smsDoc::FileRead>
CMarvosa_smsDoc::ReadFile(const QString& path, RecordId firstId,
                          const std::function<void()>& hook) {
    if (hook)
        hook();
    auto read = std::make_unique<FileRead>();
    const QFileInfo info(path);
    // exists() is false for a link whose target is gone. Such a link is not a missing store: it
    // goes on and ends as CannotOpen.
    if (!info.exists() && !info.isSymLink())
        return read;
    QFile file(path);
    // Only a regular file has a size to read up to; anything else is not a store.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        read->outcome = FileRead::Outcome::CannotOpen;
        read->why = info.isFile() ? file.errorString() : QStringLiteral("not a file");
        return read;
    }
    // Taken from the open handle and not from the path, so it describes the very file that is
    // read, even when another one takes its place meanwhile.
    read->stamped = StoreFileSync::StampOf(file.handle(), read->stamp);
    QString error;
    const bool ok = StoreArchive::Read(file, file.size(), read->records, &read->identities, firstId,
                                       &error, &read->layout);
    // Tells a failing disk from bad content; both make Read return false.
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
    // A load already under way is waited for, not started a second time.
    if (m_loading.valid())
        return FinishLoad();
    Touched();
    // The caller waits anyway: read on its own thread.
    const std::unique_ptr<FileRead> read = ReadFile(m_strStorePath, m_lastId + 1, m_loadHook);
    return TakeFile(*read);
}

// Returns at once while the file is read in the background; a second call during that time does
// nothing. async copies the path, the first id and the hook, so the reading thread does not use
// the document's own members.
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

// With no load pending it repeats how the last one ended. get() waits for the thread and leaves
// m_loading invalid, so the result is taken over once.
bool CMarvosa_smsDoc::FinishLoad() {
    if (!m_loading.valid())
        return !m_loadFailed;
    const std::unique_ptr<FileRead> read = m_loading.get();
    return TakeFile(*read);
}

// Turns what was read into the document's content, on the calling thread, where message boxes and
// observers are used. A missing file is a success with nothing to add.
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
    // Claims the ids the reader gave out. With m_lastId at 10, three records were read as 11 to
    // 13, and the next one added must become 14.
    m_lastId += RecordId(read.records.Count());
    if (m_table.Count() != 0) {
        AppendTable(read.records);
        return true;
    }
    TakeTable(std::move(read.records), &read.identities);
    // Has to follow TakeTable, which forgets the file.
    if (read.stamped)
        m_fileSync.Matched(read.layout, read.stamp, m_table.Slots());
    return true;
}

// Builds a name beside the store from its file name and the current time. If that is taken, -2, -3
// and so on are tried. Links are asked about separately, because exists() is false for one without
// a target.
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
    // The load counts as failed in both cases below; the return value only tells whether the file
    // was moved.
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
    // WriteStoreFile checks this flag, so the unread file is not replaced by the store in memory.
    m_saveRefused = true;
    m_ui.MessageBox(QStringLiteral("The message store %1 could not be read: %2.\n"
                                   "It could not be set aside either (%3), so mrSMS will not "
                                   "save its messages until that file has been moved away.")
                        .arg(m_strStorePath, problem, file.errorString()),
                    QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Error);
    return false;
}

// A handler that is set takes over the whole save and its result; WriteStoreFile is the part that
// goes to the file directly.
bool CMarvosa_smsDoc::SaveStore() {
    if (m_saveHandler) {
        return m_saveHandler();
    }
    return WriteStoreFile();
}

// Saves in the cheapest way that is possible: appending when the file still matches what
// m_fileSync knows of it, else a complete new file. True means the messages are on disk; after
// false, m_lastSaveError holds the reason.
bool CMarvosa_smsDoc::WriteStoreFile() {
    Touched();
    m_lastSaveError.clear();
    if (m_saveRefused) {
        const QFileInfo info(m_strStorePath);
        // Looked at anew on every save, so saving works again as soon as the user has moved the
        // file, without a restart.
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
    // Rewrite is not an error: it only means that appending will not do. Failed ends the save
    // here, without trying a full rewrite.
    switch (m_fileSync.Append(m_strStorePath, m_table, m_saveFilter, &why)) {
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
    // The filter, when there is one, sits between the archive writer and the file. It is declared
    // after fileSink and so destroyed before the sink it writes to.
    std::unique_ptr<ByteSink> filter = m_saveFilter ? m_saveFilter(fileSink) : nullptr;
    StoreArchive::Layout layout;
    const bool written = StoreArchive::Write(m_table, filter ? *filter : fileSink, &layout);
    // Commit runs only after a complete write. On either failure the new file is dropped and the
    // old store stays in place.
    if (!written || !file.Commit()) {
        file.Cancel();
        SaveFailed(file.Error().isEmpty() ? m_strStorePath + QStringLiteral(": write failed")
                                          : file.Error());
        return false;
    }
    StoreFileSync::Stamp stamp;
    // Stamped after Commit, when the new file stands at the store's path, so the next save can
    // recognise it and append.
    if (StoreFileSync::StampOf(m_strStorePath, stamp))
        m_fileSync.Matched(layout, stamp, m_table.Slots());
    else
        m_fileSync.Forget(); // written through a link: the next save writes it whole again
    return true;
}

// Writes the records held now to another path, without the save filter. It leaves m_fileSync and
// m_lastSaveError as they are and shows no message; the reason goes to why, which may be null.
bool CMarvosa_smsDoc::WriteCopy(const QString& path, QString* why) const {
    AtomicFile file(path);
    bool ok = file.Open();
    if (ok) {
        FileSink sink(file);
        ok = StoreArchive::Write(m_table, sink) && file.Commit();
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

// The reason is kept even when message boxes are switched off, so a quiet caller can still report
// it.
void CMarvosa_smsDoc::TellSaveFailure(const QString& box, const QString& why) {
    m_lastSaveError = why;
    if (!m_quietSaveFailures)
        m_ui.MessageBox(box, QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Error);
}
