// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversations/ConversationThreadModel.h"

#include "app/PartyKey.h"
#include "conversations/ConversationListModel.h"
#include "main/MirrorRow.h"
#include "main/RecordMirror.h"

#include <QDate>
#include <QLocale>
#include <QTimeZone>
#include <algorithm>

namespace {

// Turns the messages of one conversation into list rows, with a row of id 0 ahead of each day's
// first message. m_all holds the whole conversation as (stamp, id) pairs, m_ids the same ids for
// quick lookup, and m_items the rows from m_first on, so the four must change together. Signals of
// the mirror add, drop or move messages, by a plain append where that will do and by Rebuild()
// otherwise. Texts are not kept here: data() looks each message up in the mirror by its id when a
// view asks.
quint64 StampOf(const MirrorRow& row) {
    return row.HasPlainTime() ? row.Stamp() : 0;
}

// Drops the six low decimal digits, the time of day: 240315093000 gives 240315. Messages without a
// plain time have stamp 0, so they share day 0 and sort before the dated ones.
quint64 DayOf(quint64 stamp) {
    return stamp / 1000000;
}

} // namespace

ConversationThreadModel::ConversationThreadModel(RecordMirror& mirror, QObject* parent)
    : QAbstractListModel(parent), m_mirror(mirror) {
    connect(&mirror, &RecordMirror::rowsAdded, this, &ConversationThreadModel::OnRowsAdded);
    connect(&mirror, &RecordMirror::rowsRemoving, this, &ConversationThreadModel::OnRowsRemoving);
    // The second argument is dropped: OnRowChanged works out from the mirror itself what the
    // change means here.
    connect(&mirror, &RecordMirror::rowChanged, this,
            [this](RecordId id, bool) { OnRowChanged(id); });
}

// end is exclusive. The first message of the range gets a day's row even when the message before
// the range is of the same day, so a caller that joins two ranges must take the doubled row out.
std::vector<ConversationThreadModel::Item> ConversationThreadModel::ItemsFrom(size_t first,
                                                                              size_t end) const {
    std::vector<Item> items;
    // Room for a day's row to every four messages and one more: 400 messages reserve 501 places. A
    // wrong guess costs a reallocation and nothing else.
    items.reserve((end - first) * 5 / 4 + 1);
    for (size_t i = first; i < end; ++i) {
        const quint64 stamp = m_all[i].first;
        if (i == first || DayOf(m_all[i - 1].first) != DayOf(stamp)) {
            // The day's row takes the stamp of its first message; with id 0 it sorts just before
            // it, which keeps m_items in the order RowOf searches by.
            items.push_back(Item{0, stamp});
        }
        items.push_back(Item{m_all[i].second, stamp});
    }
    return items;
}

// The ids must come oldest first, as they are not sorted here and both the day's rows and RowOf
// depend on that order. Ids the mirror does not hold are skipped.
void ConversationThreadModel::Open(const QString& key, const std::vector<RecordId>& ids) {
    beginResetModel();
    m_key = key;
    m_ids.clear();
    m_ids.reserve(qsizetype(ids.size()));
    m_all.clear();
    m_all.reserve(ids.size());
    for (RecordId id : ids) {
        if (const MirrorRow* row = m_mirror.Find(id)) {
            m_all.emplace_back(StampOf(*row), id);
            m_ids.insert(id);
        }
    }
    // With 1000 messages and a batch of 400, m_first is 600; with 400 or fewer it is 0 and all are
    // shown.
    m_first = m_all.size() > size_t(kBatch) ? m_all.size() - size_t(kBatch) : 0;
    m_items = ItemsFrom(m_first, m_all.size());
    endResetModel();
}

void ConversationThreadModel::ShowEarlier(int count) {
    if (m_first == 0 || count <= 0) {
        return;
    }
    // Clamped before subtracting, because size_t would wrap: 250 hidden messages and a count of
    // 400 give 0.
    const size_t first = m_first > size_t(count) ? m_first - size_t(count) : 0;
    std::vector<Item> earlier = ItemsFrom(first, m_first);
    // The day's row above the first shown goes when its day began earlier.
    if (DayOf(m_all[m_first - 1].first) == DayOf(m_all[m_first].first) && !m_items.empty() &&
        m_items.front().id == 0) {
        // The batch brings its own row for that day, above the day's true first message. The
        // removal is announced apart from the insertion, as a view needs each change told by its
        // own begin and end.
        beginRemoveRows(QModelIndex(), 0, 0);
        m_items.erase(m_items.begin());
        endRemoveRows();
    }
    // earlier has at least a day's row and one message here, since first is below m_first, so the
    // last row is never less than the first.
    beginInsertRows(QModelIndex(), 0, int(earlier.size()) - 1);
    m_items.insert(m_items.begin(), earlier.begin(), earlier.end());
    m_first = first;
    endInsertRows();
}

// Takes ids in any order, even doubled ones: they are sorted and made unique here. It resets the
// model, so indexes held by views do not survive it.
void ConversationThreadModel::Rebuild(std::vector<RecordId> ids, int shownMore) {
    // Counted before m_all is replaced. With 400 of 1000 shown and one message added, 401 of 1001
    // are shown and m_first stays 600; after a removal the count is kept, so earlier messages fill
    // the gap.
    const size_t shown = m_all.size() - m_first + size_t(qMax(0, shownMore));
    std::vector<Message> messages;
    messages.reserve(ids.size());
    for (RecordId id : ids) {
        if (const MirrorRow* row = m_mirror.Find(id)) {
            messages.emplace_back(StampOf(*row), id);
        }
    }
    std::sort(messages.begin(), messages.end());
    messages.erase(std::unique(messages.begin(), messages.end()), messages.end());
    beginResetModel();
    m_all = std::move(messages);
    m_ids.clear();
    for (const Message& m : m_all) {
        m_ids.insert(m.second);
    }
    m_first = m_all.size() > shown ? m_all.size() - shown : 0;
    m_items = ItemsFrom(m_first, m_all.size());
    endResetModel();
}

void ConversationThreadModel::SetDelivery(QHash<QString, QVector<DeliveryLog::Part>> byRecord) {
    m_delivery = std::move(byRecord);
    // An empty model has no last row to name in dataChanged. Otherwise every row is told of, since
    // any sent message may have a new state.
    if (!m_items.empty()) {
        Q_EMIT dataChanged(index(0), index(int(m_items.size()) - 1));
    }
}

std::vector<RecordId> ConversationThreadModel::Ids() const {
    std::vector<RecordId> ids;
    ids.reserve(m_all.size());
    for (const Message& m : m_all) {
        ids.push_back(m.second);
    }
    return ids;
}

// Searches by the stamp the mirror has now. A message before m_first is in m_ids but not in
// m_items, so the search ends on another row or at the end and gives -1.
int ConversationThreadModel::RowOf(RecordId id) const {
    const MirrorRow* row = m_mirror.Find(id);
    if (!row || !m_ids.contains(id)) {
        return -1;
    }
    const Item wanted{id, StampOf(*row)};
    const auto at =
        std::lower_bound(m_items.begin(), m_items.end(), wanted, [](const Item& a, const Item& b) {
            return a.stamp != b.stamp ? a.stamp < b.stamp : a.id < b.id;
        });
    return at != m_items.end() && at->id == id ? int(at - m_items.begin()) : -1;
}

// A row may have several keys, so it can belong to more than one conversation. With no key open
// nothing belongs, and arrivals are ignored.
bool ConversationThreadModel::Belongs(const MirrorRow& row) const {
    return !m_key.isEmpty() && ConversationListModel::KeysOf(row).contains(m_key);
}

void ConversationThreadModel::OnRowsAdded(const std::vector<RecordId>& ids) {
    std::vector<Message> came;
    for (RecordId id : ids) {
        const MirrorRow* row = m_mirror.Find(id);
        // An id already held is passed over, so a message told of twice gets no second row.
        if (row && !m_ids.contains(id) && Belongs(*row)) {
            came.emplace_back(StampOf(*row), id);
        }
    }
    if (came.empty()) {
        return;
    }
    std::sort(came.begin(), came.end());
    std::vector<RecordId> arrived;
    for (const Message& c : came) {
        arrived.push_back(c.second);
    }
    // New messages are mostly the newest: they go below the others; one of an earlier time
    // (a phone's clock, a message held by the network) is put in its place.
    if (!m_all.empty() && came.front() < m_all.back()) {
        // One late message sends the whole batch through Rebuild, which sorts it in. The shown
        // count grows by the number of arrivals, so no message on view drops out at the top.
        std::vector<RecordId> all = Ids();
        all.insert(all.end(), arrived.begin(), arrived.end());
        Rebuild(std::move(all), int(arrived.size()));
    } else {
        const size_t from = m_all.size();
        m_all.insert(m_all.end(), came.begin(), came.end());
        std::vector<Item> tail = ItemsFrom(from, m_all.size());
        // The day's row is there already when the first new one is of the last shown day.
        if (from > m_first && DayOf(m_all[from - 1].first) == DayOf(m_all[from].first)) {
            // ItemsFrom put a day's row at the front of tail; below messages of the same day it
            // would appear twice.
            tail.erase(tail.begin());
        }
        const int first = int(m_items.size());
        beginInsertRows(QModelIndex(), first, first + int(tail.size()) - 1);
        m_items.insert(m_items.end(), tail.begin(), tail.end());
        // Filled in before endInsertRows, because slots run from there and RowOf needs the ids to
        // find the new rows.
        for (RecordId id : arrived) {
            m_ids.insert(id);
        }
        endInsertRows();
    }
    Q_EMIT messagesArrived(arrived);
}

void ConversationThreadModel::OnRowsRemoving(const std::vector<RecordId>& ids) {
    // Removals that touch no message of this conversation end here and cause no reset, so the view
    // keeps its place.
    bool any = false;
    for (RecordId id : ids) {
        any = any || m_ids.contains(id);
    }
    if (!any) {
        return;
    }
    const QSet<RecordId> going(ids.begin(), ids.end());
    std::vector<RecordId> kept;
    for (RecordId id : Ids()) {
        if (!going.contains(id)) {
            kept.push_back(id);
        }
    }
    Rebuild(std::move(kept), 0);
}

// Compares where the message was with where it belongs now: in both it is repainted, in neither it
// is ignored, and in just one the conversation is built anew.
void ConversationThreadModel::OnRowChanged(RecordId id) {
    const MirrorRow* row = m_mirror.Find(id);
    if (!row || m_key.isEmpty()) {
        return;
    }
    const bool shown = m_ids.contains(id);
    const bool belongs = Belongs(*row);
    if (shown && belongs) {
        const int r = RowOf(id);
        // A message not shown yet has no row to repaint; it is read from the mirror when its batch
        // comes.
        if (r >= 0) {
            Q_EMIT dataChanged(index(r), index(r));
        }
        return;
    }
    if (!shown && !belongs) {
        return;
    }
    // It moved into or out of the conversation (a folder, a number that changed).
    std::vector<RecordId> ids = Ids();
    if (shown) {
        ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
    } else {
        ids.push_back(id);
    }
    Rebuild(std::move(ids), shown ? 0 : 1);
}

DeliveryState ConversationThreadModel::StateOf(const MirrorRow& row) const {
    // With no delivery data the record is not even built, which spares work for each row a view
    // draws.
    if (row.box != MirrorRow::Box::Sent || m_delivery.isEmpty()) {
        return DeliveryState();
    }
    const CSMS record = row.Record();
    const auto it = m_delivery.constFind(
        DeliveryLog::RecordKey(DeliveryState::RecordStamp(record), record.m_strText));
    return it == m_delivery.constEnd() ? DeliveryState() : DeliveryState::Of(record, *it);
}

// Fills *state for messages of the Sent box alone; for the others the caller's value stays as it
// was.
ConversationThreadModel::Mark ConversationThreadModel::MarkOf(const MirrorRow& row,
                                                              DeliveryState* state) const {
    switch (row.box) {
    case MirrorRow::Box::Outbox:
        return Mark::Queued;
    case MirrorRow::Box::Drafts:
        return Mark::Draft;
    case MirrorRow::Box::Sent:
        break;
    default:
        return Mark::None;
    }
    *state = StateOf(row);
    if (!state->known) {
        return Mark::Sent;
    }
    // This party's own message, where it went to several.
    DeliveryState::State s = state->state;
    // For a message to three numbers the overall state may be Pending while this party's is
    // Delivered; the mark then says Delivered. With one recipient the overall state stands.
    for (const DeliveryState::Recipient& r : state->recipients) {
        if (state->recipients.size() > 1 && PartyKey::Of(r.number) == m_key) {
            s = r.state;
        }
    }
    switch (s) {
    case DeliveryState::State::Delivered:
        return Mark::Delivered;
    case DeliveryState::State::Failed:
        return Mark::Failed;
    case DeliveryState::State::Pending:
        return Mark::Pending;
    default:
        return Mark::Sent;
    }
}

QString ConversationThreadModel::DayText(quint64 stamp) const {
    // The stamp reads as two decimal digits each for year, month and day, then the time:
    // 240315093000 gives 24, 3 and 15, so 15 March 2024.
    const QDate date(2000 + int(stamp / 10000000000ULL), int(stamp / 100000000ULL % 100),
                     int(stamp / 1000000ULL % 100));
    if (stamp == 0 || !date.isValid()) {
        return tr("Date not known");
    }
    return QLocale().toString(date, QLocale::LongFormat);
}

Qt::ItemFlags ConversationThreadModel::flags(const QModelIndex& index) const {
    if (!index.isValid() || index.row() >= int(m_items.size())) {
        return Qt::NoItemFlags;
    }
    if (m_items[size_t(index.row())].id == 0) {
        return Qt::ItemIsEnabled;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

int ConversationThreadModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant ConversationThreadModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(m_items.size())) {
        return QVariant();
    }
    const Item& item = m_items[size_t(index.row())];
    if (item.id == 0) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return DayText(item.stamp);
        case SeparatorRole:
            return true;
        default:
            return QVariant();
        }
    }
    const MirrorRow* row = m_mirror.Find(item.id);
    if (!row) {
        return QVariant();
    }
    const auto time = [row] { return row->TimeField(3) + QLatin1Char(':') + row->TimeField(4); };
    DeliveryState state;
    // Worked out for these roles alone, as it may build a record and search the delivery data. A
    // further role that uses mark, state or stateText() must be added here, or it gets Mark::None.
    const Mark mark = role == MarkRole || role == StateRole || role == Qt::ToolTipRole ||
                              role == Qt::AccessibleTextRole
                          ? MarkOf(*row, &state)
                          : Mark::None;
    const auto stateText = [&]() -> QString {
        QString text;
        switch (mark) {
        case Mark::None:
            return QString();
        case Mark::Sent:
            text = tr("Sent");
            break;
        case Mark::Pending:
            text = tr("Waiting for delivery");
            break;
        case Mark::Delivered:
            text = tr("Delivered");
            break;
        case Mark::Failed:
            text = tr("Not delivered");
            break;
        case Mark::Queued:
            text = tr("Waiting in the Outbox");
            break;
        case Mark::Draft:
            text = tr("Draft, not sent");
            break;
        }
        const QString summary = state.known ? state.Summary() : QString();
        return summary.isEmpty() ? text : text + QStringLiteral(" \u00B7 ") + summary;
    };
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return row->text;
    case Qt::ToolTipRole:
        return state.known ? state.Describe(QTimeZone::systemTimeZone()) : stateText();
    // Puts the whole bubble into one sentence for screen readers, such as "Written 09:30,
    // Delivered: " and the text; a message without a mark leaves out the middle part.
    case Qt::AccessibleTextRole: {
        const QString who = row->box == MirrorRow::Box::Inbox ? tr("Received") : tr("Written");
        const QString s = stateText();
        return who + QLatin1Char(' ') + time() +
               (s.isEmpty() ? QString() : QLatin1String(", ") + s) + QLatin1String(": ") +
               row->text;
    }
    case SeparatorRole:
        return false;
    case ReceivedRole:
        return row->box == MirrorRow::Box::Inbox;
    case TimeRole:
        return time();
    case MarkRole:
        return int(mark);
    case StateRole:
        return stateText();
    case IdRole:
        return row->id;
    default:
        return QVariant();
    }
}
