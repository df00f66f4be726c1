// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/SmsListModel.h"

#include "link/operations/DeliveryState.h"
#include "main/ListOrder.h"
#include "main/RecordMirror.h"
#include "main/SmsListRules.h"

#include <QApplication>
#include <QFont>
#include <QStyle>
#include <QTimeZone>
#include <algorithm>

namespace {

// Scattered removals beyond this many runs of rows are told as one reset.
constexpr int kMaxRemovedRuns = 16;
// Added rows beyond this many are put in and sorted as one run.
constexpr size_t kFewAddedRows = 16;

// A set of record ids looked up at each row of a long list: one bit per id between the
// lowest and the highest, as ids are given one after another and so lie close together; ids
// spread far apart are searched in order instead.
class IdSet {
public:
    // Picks one of two forms: bits counted from m_low, or a sorted copy of the ids. An empty set
    // keeps neither and holds nothing.
    explicit IdSet(const std::vector<RecordId>& ids) {
        if (ids.empty()) {
            return;
        }
        const auto [low, high] = std::minmax_element(ids.begin(), ids.end());
        const size_t span = size_t(*high - *low) + 1;
        // Limits the memory spent on bits: 1000 ids may span up to 8000 + 1048576 = 1056576 values
        // before the sorted form is used.
        if (span > ids.size() * 8 + (size_t(1) << 20)) {
            m_sorted = ids;
            std::sort(m_sorted.begin(), m_sorted.end());
            return;
        }
        m_low = *low;
        m_bits.assign(span, false);
        for (RecordId id : ids) {
            m_bits[id - m_low] = true;
        }
    }
    bool Has(RecordId id) const {
        // m_sorted is filled only in the sorted form, so its being empty selects the bits.
        if (!m_sorted.empty()) {
            return std::binary_search(m_sorted.begin(), m_sorted.end(), id);
        }
        // The test against m_low comes first so that the difference is not taken for a smaller id.
        return id >= m_low && id - m_low < m_bits.size() && m_bits[id - m_low];
    }

private:
    RecordId m_low = 0;
    std::vector<bool> m_bits;
    std::vector<RecordId> m_sorted;
};

// The size of a key is a column from 1 to 4 and either sign is allowed; 0 and anything beyond
// leave the rows unsorted.
bool ValidKey(int key) {
    return key != 0 && key <= 4 && key >= -4;
}

} // namespace

// Follows the mirror, which is held by reference and must outlive the model. Nothing is listed
// until Fill is called or the mirror reloads.
SmsListModel::SmsListModel(RecordMirror& mirror, QObject* parent)
    : QAbstractTableModel(parent), m_mirror(mirror) {
    connect(&m_mirror, &RecordMirror::rowsAdded, this, &SmsListModel::OnRowsAdded);
    connect(&m_mirror, &RecordMirror::rowsRemoving, this, &SmsListModel::OnRowsRemoving);
    connect(&m_mirror, &RecordMirror::rowChanged, this, &SmsListModel::OnRowChanged);
    connect(&m_mirror, &RecordMirror::readChanged, this, &SmsListModel::OnReadChanged);
    // Every row may be another: the same folder, filter and search again.
    connect(&m_mirror, &RecordMirror::reloaded, this, [this] { Fill(m_query); });
}

// Tests folder, unread and search only. The typed text filter is applied apart from this, so that
// it can change without reading the whole mirror again.
bool SmsListModel::Takes(const MirrorRow& row) const {
    return SmsListRules::Matches(row, m_query.folder, m_query.unreadOnly, m_query.field,
                                 m_query.search);
}

// Without a text filter m_ids is the whole list and m_unfiltered stays empty. With one,
// m_unfiltered holds all rows of the query and m_ids those the filter takes. m_unread counts over
// the query's rows either way, including those the filter hides.
void SmsListModel::Fill(const Query& query) {
    beginResetModel();
    m_query = query;
    m_ids.clear();
    m_unfiltered.clear();
    m_unread = 0;
    std::vector<RecordId>& listed = Filtering() ? m_unfiltered : m_ids;
    m_mirror.ForEachNewestFirst([this, &listed](const MirrorRow& row) {
        if (Takes(row)) {
            listed.push_back(row.id);
            m_unread += row.read == 0;
        }
    });
    // Sorted before filtering, so the shown rows come out in the same order as the full list.
    SortIds(listed);
    if (Filtering()) {
        m_ids = Filtered(m_unfiltered);
    }
    endResetModel();
    Q_EMIT countsChanged();
}

// The query, the filter and the sort key stay, so a later reload of the mirror fills the list
// again.
void SmsListModel::Clear() {
    beginResetModel();
    m_ids.clear();
    m_unfiltered.clear();
    m_unread = 0;
    endResetModel();
    Q_EMIT countsChanged();
}

const MirrorRow& SmsListModel::Row(int row) const {
    return RowById(m_ids[row]);
}

// An id the mirror no longer has gives an empty row instead of a null pointer, so callers can read
// its fields without a check.
const MirrorRow& SmsListModel::RowById(RecordId id) const {
    static const MirrorRow kNone;
    const MirrorRow* found = m_mirror.Find(id);
    return found ? *found : kNone;
}

void SmsListModel::SetFilter(const RowFilter& filter) {
    if (filter.Text() == m_filter.Text()) {
        return;
    }
    if (!Filtering() && filter.IsEmpty()) {
        m_filter = filter;
        return;
    }
    beginResetModel();
    // Worked out before m_filter is replaced. Going from "ab" to "abc" searches only the rows
    // shown; going back to "ab" has to start from m_unfiltered.
    const bool narrower = Filtering() && filter.Narrows(m_filter);
    if (!Filtering()) {
        // The first filter sets the full list aside; until now m_ids was that list.
        m_unfiltered = m_ids;
    }
    m_filter = filter;
    if (!Filtering()) {
        // With the filter emptied the full list returns as it was, already sorted, and nothing is
        // searched.
        m_ids = std::move(m_unfiltered);
        m_unfiltered = {};
    } else {
        m_ids = Filtered(narrower ? m_ids : m_unfiltered);
    }
    endResetModel();
    Q_EMIT countsChanged();
}

// The texts of a large folder lie all over memory: while one row is searched, those of rows
// a few places on are already asked for, so that their reads overlap.
std::vector<RecordId> SmsListModel::Filtered(const std::vector<RecordId>& ids) const {
    constexpr size_t kAhead = 16;
    std::vector<const MirrorRow*> rows;
    rows.reserve(ids.size());
    for (RecordId id : ids) {
        rows.push_back(&RowById(id));
    }
    const auto prefetch = [](const QString& text) {
        const char* at = reinterpret_cast<const char*>(text.constData());
        const qsizetype bytes = text.size() * qsizetype(sizeof(QChar));
        // One request for every 64 bytes: a text of 100 characters takes 200 bytes and is asked
        // for at 0, 64, 128 and 192.
        for (qsizetype offset = 0; offset < bytes; offset += 64) {
            __builtin_prefetch(at + offset);
        }
    };
    std::vector<RecordId> kept;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i + kAhead < rows.size()) {
            const MirrorRow& ahead = *rows[i + kAhead];
            prefetch(ahead.text);
            prefetch(ahead.from);
        }
        if (m_filter.Takes(*rows[i], m_query.folder)) {
            kept.push_back(rows[i]->id);
        }
    }
    return kept;
}

// The rows come back ascending, not in the order of ids, and ids that are not shown are left out,
// so the result may be shorter.
std::vector<int> SmsListModel::RowsOf(const std::vector<RecordId>& ids) const {
    const IdSet wanted(ids);
    std::vector<int> rows;
    rows.reserve(ids.size());
    for (int i = 0; i < ItemCount(); ++i) {
        if (wanted.Has(m_ids[i])) {
            rows.push_back(i);
        }
    }
    return rows;
}

CSMS SmsListModel::Item(int row) const {
    return Row(row).Record();
}

void SmsListModel::SortIds(std::vector<RecordId>& ids) const {
    const int key = m_sortKey;
    const int n = static_cast<int>(ids.size());
    // Without a valid key the given order stands, which after a fill is newest first.
    if (n == 0 || !ValidKey(key)) {
        return;
    }
    const int column = key > 0 ? key : -key;
    std::vector<const MirrorRow*> rows(n);
    for (int i = 0; i < n; ++i) {
        rows[i] = &RowById(ids[i]);
    }
    // A single row without a plain time sends a sort by date or hour to the slower comparison of
    // whole rows below.
    const bool plainTimes =
        std::all_of(rows.begin(), rows.end(), [](const MirrorRow* r) { return r->HasPlainTime(); });
    // Each row's key is read once into one array; rows that compare equal keep their order.
    std::vector<int> order;
    if (column <= 2 && plainTimes) {
        order = ListOrder::ByTime(rows, key);
    } else if (column >= 3) {
        std::vector<QString> texts(n);
        for (int i = 0; i < n; ++i) {
            texts[i] =
                column == 4 ? rows[i]->text : SmsListRules::PartyName(*rows[i], m_query.folder);
        }
        order = ListOrder::ByText(texts, key);
    } else {
        order.resize(n);
        for (int i = 0; i < n; ++i) {
            order[i] = i;
        }
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return SmsListRules::Before(*rows[a], *rows[b], key, m_query.folder);
        });
    }
    std::vector<RecordId> sorted(n);
    for (int i = 0; i < n; ++i) {
        // order[i] is the old place of the row that now stands at i: ids 7, 8, 9 with order 2, 0,
        // 1 become 9, 7, 8.
        sorted[i] = ids[order[i]];
    }
    ids = std::move(sorted);
}

void SmsListModel::SetSortKey(int key) {
    m_sortKey = key;
    if (m_ids.empty()) {
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, SmsListRules::ColumnCount - 1);
        return;
    }
    Resort();
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, SmsListRules::ColumnCount - 1);
}

void SmsListModel::Resort() {
    // The order matters: views may save their indexes when they hear this, so the persistent ones
    // are read after it, and they are moved before layoutChanged lets the views use them again.
    Q_EMIT layoutAboutToBeChanged();
    const QModelIndexList persistent = persistentIndexList();
    std::vector<RecordId> held;
    held.reserve(persistent.size());
    for (const QModelIndex& index : persistent) {
        // Noted by id, because the row numbers mean other records once the list is sorted.
        held.push_back(m_ids[index.row()]);
    }
    if (Filtering()) {
        // The rows shown keep the order of the folder's rows, however odd their times.
        const IdSet shown(m_ids);
        SortIds(m_unfiltered);
        // The set above was built from m_ids before this, so what was shown is known while the
        // list is built anew.
        m_ids.clear();
        for (RecordId id : m_unfiltered) {
            if (shown.Has(id)) {
                m_ids.push_back(id);
            }
        }
    } else {
        SortIds(m_ids);
    }
    // The selection and the current row follow their records.
    QModelIndexList moved;
    moved.reserve(persistent.size());
    for (int i = 0; i < persistent.size(); ++i) {
        moved.append(index(RowOf(held[i]), persistent[i].column()));
    }
    changePersistentIndexList(persistent, moved);
    Q_EMIT layoutChanged();
}

void SmsListModel::SetTextLimit(int limit) {
    m_textLimit = limit;
    // With no rows the last index would be row -1, so an empty list tells nothing.
    if (!m_ids.empty()) {
        Q_EMIT dataChanged(index(0, SmsListRules::ColMessage),
                           index(ItemCount() - 1, SmsListRules::ColMessage));
    }
}

int SmsListModel::RowOf(RecordId id) const {
    const auto it = std::find(m_ids.begin(), m_ids.end(), id);
    return it == m_ids.end() ? -1 : static_cast<int>(it - m_ids.begin());
}

int SmsListModel::InsertionRow(const std::vector<RecordId>& ids, const MirrorRow& row) const {
    // Unsorted lists run newest first, so a new row belongs at the top.
    if (!ValidKey(m_sortKey)) {
        return 0;
    }
    // Finds the first listed row that the new one comes before, which puts it after rows that
    // compare equal. The id handed to the comparison is unused, as row itself is compared. The
    // list must already be sorted by the current key.
    const auto it =
        std::upper_bound(ids.begin(), ids.end(), row.id, [&](RecordId, RecordId listed) {
            const MirrorRow* other = m_mirror.Find(listed);
            return other && SmsListRules::Before(row, *other, m_sortKey, m_query.folder);
        });
    return static_cast<int>(it - ids.begin());
}

// Adds to m_unread and both lists, but leaves countsChanged to the caller, so that several rows
// are told as one change. A row the filter hides goes into m_unfiltered alone and the view hears
// nothing.
void SmsListModel::InsertRow(const MirrorRow& row) {
    m_unread += row.read == 0;
    if (Filtering()) {
        m_unfiltered.insert(m_unfiltered.begin() + InsertionRow(m_unfiltered, row), row.id);
        if (!m_filter.Takes(row, m_query.folder)) {
            return;
        }
    }
    const int at = InsertionRow(m_ids, row);
    beginInsertRows(QModelIndex(), at, at);
    m_ids.insert(m_ids.begin() + at, row.id);
    endInsertRows();
}

// Touches only the shown rows; the caller looks after m_unfiltered and m_unread.
void SmsListModel::RemoveRowAt(int row) {
    beginRemoveRows(QModelIndex(), row, row);
    m_ids.erase(m_ids.begin() + row);
    endRemoveRows();
}

// A few rows go to their places one by one; a run of them (an import) goes to the top in one
// step, newest first as a fill lists them, and is then sorted in with the others at once.
void SmsListModel::OnRowsAdded(const std::vector<RecordId>& ids) {
    std::vector<const MirrorRow*> taken;
    // The pointers kept here lead into the mirror's rows and are used only within this call, while
    // the mirror stays as it is.
    for (RecordId id : ids) {
        const MirrorRow* row = m_mirror.Find(id);
        if (row && Takes(*row)) {
            taken.push_back(row);
        }
    }
    if (taken.empty()) {
        return;
    }
    if (taken.size() <= kFewAddedRows) {
        for (const MirrorRow* row : taken) {
            InsertRow(*row);
        }
    } else {
        std::vector<RecordId> newestFirst;
        std::vector<RecordId> shown;
        newestFirst.reserve(taken.size());
        // The mirror reports added ids ascending, so walking backwards gives the newest first.
        for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
            newestFirst.push_back((*it)->id);
            m_unread += (*it)->read == 0;
            if (Filtering() && m_filter.Takes(**it, m_query.folder)) {
                shown.push_back((*it)->id);
            }
        }
        if (Filtering()) {
            m_unfiltered.insert(m_unfiltered.begin(), newestFirst.begin(), newestFirst.end());
        } else {
            shown = std::move(newestFirst);
        }
        // The filter may hide every added row, and an insertion from 0 to -1 must not be
        // announced.
        if (!shown.empty()) {
            beginInsertRows(QModelIndex(), 0, static_cast<int>(shown.size()) - 1);
            m_ids.insert(m_ids.begin(), shown.begin(), shown.end());
            endInsertRows();
        }
        // Until this sort the new rows merely sit on top, in the full list as well. An unsorted
        // list is already right.
        if (ValidKey(m_sortKey)) {
            Resort();
        }
    }
    Q_EMIT countsChanged();
}

// One pass over the rows whatever the number of ids; when most rows go, or they go from many
// places, the view is told once.
void SmsListModel::OnRowsRemoving(const std::vector<RecordId>& ids) {
    const IdSet goes(ids);
    const auto isGone = [&goes](RecordId id) { return goes.Has(id); };
    const size_t before = Listed().size();
    if (Filtering()) {
        for (RecordId id : m_unfiltered) {
            // Works because the mirror tells of a removal while the rows and their read marks are
            // still there.
            m_unread -= isGone(id) && RowById(id).read == 0;
        }
        m_unfiltered.erase(std::remove_if(m_unfiltered.begin(), m_unfiltered.end(), isGone),
                           m_unfiltered.end());
    }
    const int n = ItemCount();
    std::vector<bool> drop(n, false);
    int dropped = 0;
    int runs = 0;
    for (int i = 0; i < n; ++i) {
        if (isGone(m_ids[i])) {
            drop[i] = true;
            ++dropped;
            // Counts a run at its first row: dropping rows 0, 1 and 3 makes two runs.
            runs += i == 0 || !drop[i - 1];
            // With a filter on, the unread rows were already counted out of m_unfiltered above;
            // doing it here too would count them twice.
            m_unread -= !Filtering() && Row(i).read == 0;
        }
    }
    if (dropped == 0) {
        // Only rows hidden by the filter went: the view has nothing to remove, but the counts did
        // change.
        if (Listed().size() != before) {
            Q_EMIT countsChanged();
        }
        return;
    }
    // Of 10 rows, 6 going means a reset, while 5 going are removed run by run unless they lie in
    // more than 16 runs.
    if (dropped * 2 > n || runs > kMaxRemovedRuns) {
        beginResetModel();
        std::vector<RecordId> kept;
        kept.reserve(n - dropped);
        for (int i = 0; i < n; ++i) {
            if (!drop[i]) {
                kept.push_back(m_ids[i]);
            }
        }
        m_ids = std::move(kept);
        endResetModel();
    } else {
        // Goes from the bottom up, so that the row numbers in drop still fit the rows above.
        // Dropping 2, 3 and 6 removes 6 first, then 2 to 3 as one run.
        for (int last = n - 1; last >= 0; --last) {
            if (!drop[last]) {
                continue;
            }
            int first = last;
            while (first > 0 && drop[first - 1]) {
                --first;
            }
            beginRemoveRows(QModelIndex(), first, last);
            m_ids.erase(m_ids.begin() + first, m_ids.begin() + last + 1);
            endRemoveRows();
            last = first;
        }
    }
    Q_EMIT countsChanged();
}

// Has four outcomes: a listed row stays and is redrawn if shown, a listed row that left the folder
// is taken out, an unlisted row that now matches is put in, and any other is ignored.
void SmsListModel::OnRowChanged(RecordId id, bool wasRead) {
    const int at = RowOf(id);
    const MirrorRow* now = m_mirror.Find(id);
    if (!now) {
        return;
    }
    // A listed row stays (read or renamed) while its record is in this folder: the filter and
    // the search choose at the next fill, not while the user reads. So does a row the text
    // filter hides.
    const auto hidden = Filtering() && at < 0
                            ? std::find(m_unfiltered.begin(), m_unfiltered.end(), id)
                            : m_unfiltered.end();
    const bool listed = at >= 0 || hidden != m_unfiltered.end();
    if (listed && now->IsInFolder(m_query.folder)) {
        // The new state less the old one: unread turned read gives 0 - 1 = -1, read turned unread
        // gives 1 - 0 = 1, and an unchanged mark gives 0.
        m_unread += int(now->read == 0) - int(!wasRead);
        if (at >= 0) {
            Q_EMIT dataChanged(index(at, 0), index(at, SmsListRules::ColumnCount - 1));
        }
    } else if (listed) {
        // Takes off what was counted for the row before the change, so the old mark decides and
        // not the one it has now.
        m_unread -= int(!wasRead);
        if (Filtering()) {
            // The id is sure to be found: a listed row is in m_unfiltered whether the filter shows
            // or hides it.
            m_unfiltered.erase(std::find(m_unfiltered.begin(), m_unfiltered.end(), id));
        }
        if (at >= 0) {
            RemoveRowAt(at);
        }
    } else if (Takes(*now)) {
        InsertRow(*now);
    } else {
        return;
    }
    Q_EMIT countsChanged();
}

// Read marks of many rows at once (each flipped): one pass, one change of the rows between.
void SmsListModel::OnReadChanged(const std::vector<RecordId>& ids) {
    const IdSet flipped(ids);
    const auto isFlipped = [&flipped](RecordId id) { return flipped.Has(id); };
    int changed = 0;
    for (RecordId id : Listed()) {
        if (isFlipped(id)) {
            // As each mark was flipped, a row unread now was read before and adds one; a row read
            // now takes one off.
            m_unread += RowById(id).read == 0 ? 1 : -1;
            ++changed;
        }
    }
    if (changed == 0) {
        return;
    }
    int first = -1;
    int last = -1;
    for (int i = 0; i < ItemCount(); ++i) {
        if (isFlipped(m_ids[i])) {
            first = first < 0 ? i : first;
            last = i;
        }
    }
    // When the filter hides all flipped rows there is nothing to redraw, and only the counts are
    // told.
    if (first >= 0) {
        Q_EMIT dataChanged(index(first, 0), index(last, SmsListRules::ColumnCount - 1));
    }
    Q_EMIT countsChanged();
}

int SmsListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ItemCount();
}

int SmsListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : SmsListRules::ColumnCount;
}

void SmsListModel::SetDelivery(QHash<QString, QVector<DeliveryLog::Part>> byRecord) {
    m_delivery = std::move(byRecord);
}

QVariant SmsListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= ItemCount()) {
        return QVariant();
    }
    const MirrorRow& r = Row(index.row());
    // Building the record and its key for the lookup costs work, and views ask for data often, so
    // it is done only for the icon or tooltip of a sent message's text, and only when delivery
    // reports are there.
    const bool delivery = r.box == MirrorRow::Box::Sent && !m_delivery.isEmpty() &&
                          index.column() == SmsListRules::ColMessage &&
                          (role == Qt::ToolTipRole || role == Qt::DecorationRole);
    DeliveryState state;
    if (delivery) {
        const CSMS record = r.Record();
        const auto it = m_delivery.constFind(
            DeliveryLog::RecordKey(DeliveryState::RecordStamp(record), record.m_strText));
        if (it != m_delivery.constEnd()) {
            state = DeliveryState::Of(record, *it);
        }
    }
    if (role == Qt::DecorationRole && state.known) {
        if (state.state == DeliveryState::State::Delivered) {
            return QApplication::style()->standardIcon(QStyle::SP_DialogApplyButton);
        }
        if (state.state == DeliveryState::State::Failed) {
            return QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical);
        }
        // A known state that is neither delivered nor failed shows no icon; its description still
        // appears in the tooltip.
        return QVariant();
    }
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        if (role == Qt::ToolTipRole && index.column() != SmsListRules::ColMessage) {
            return QVariant();
        }
        // The tooltip passes -1 in place of the text limit that applies to the cell.
        const QString text = SmsListRules::CellText(r, index.column(), m_query.folder,
                                                    role == Qt::ToolTipRole ? -1 : m_textLimit);
        if (role == Qt::ToolTipRole && state.known) {
            return text + QLatin1Char('\n') + state.Describe(QTimeZone::systemTimeZone());
        }
        return text;
    }
    // Asked for each cell, so an unread message is bold across the whole row.
    if (role == Qt::FontRole && r.read == 0) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    return QVariant();
}

QVariant SmsListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QVariant();
    }
    switch (section) {
    case SmsListRules::ColDate:
        return tr("Dt");
    case SmsListRules::ColHour:
        return tr("Hr");
    case SmsListRules::ColParty:
        // The title depends on the folder of the last query, so it can change with a fill.
        return SmsListRules::PartyTitle(m_query.folder);
    case SmsListRules::ColMessage:
        return tr("Message");
    default:
        return QVariant();
    }
}
