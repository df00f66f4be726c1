// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversations/ConversationListModel.h"

#include "app/PartyKey.h"
#include "main/MirrorRow.h"
#include "main/RecordMirror.h"
#include "main/SmsListRules.h"

#include <algorithm>

namespace {

QString FirstLine(const QString& text) {
    const qsizetype end = text.indexOf(QLatin1Char('\n'));
    return (end < 0 ? text : text.left(end)).trimmed();
}

} // namespace

ConversationListModel::ConversationListModel(RecordMirror& mirror, QObject* parent)
    : QAbstractListModel(parent), m_mirror(mirror) {
    m_refill.setSingleShot(true);
    // Changes a worker makes come one by one (a rebuild of names changes every record): one
    // grouping after a burst of them.
    m_refill.setInterval(100);
    connect(&m_refill, &QTimer::timeout, this, &ConversationListModel::Fill);
    connect(&mirror, &RecordMirror::rowsAdded, this, &ConversationListModel::OnRowsAdded);
    connect(&mirror, &RecordMirror::rowsRemoving, this, [this] {
        if (m_filled) {
            FillSoon();
        }
    });
    connect(&mirror, &RecordMirror::rowChanged, this, &ConversationListModel::OnRowChanged);
    connect(&mirror, &RecordMirror::reloaded, this, [this] {
        if (m_filled) {
            Fill();
        }
    });
}

bool ConversationListModel::MessageOf(const MirrorRow& row, ConversationList::Message& out) {
    using Box = MirrorRow::Box;
    if (row.box == Box::Other ||
        (row.box == Box::Inbox && ConversationList::IsStatusReport(row.text))) {
        return false;
    }
    out.id = row.id;
    out.stamp = row.HasPlainTime() ? row.Stamp() : 0;
    out.read = row.read != 0;
    out.received = row.box == Box::Inbox;
    out.from = row.from;
    out.fromNumber = row.fromNumber;
    out.toNumber = row.toNumber;
    out.toName = row.toName;
    return true;
}

QStringList ConversationListModel::KeysOf(const MirrorRow& row) {
    ConversationList::Message m;
    QStringList keys;
    if (MessageOf(row, m)) {
        for (const QString& party : ConversationList::PartiesOf(m)) {
            keys.append(PartyKey::Of(party));
        }
    }
    return keys;
}

void ConversationListModel::Fill() {
    m_refill.stop();
    m_filled = true;
    beginResetModel();
    m_list.Clear();
    m_readHere.clear();
    // The mirror is walked newest first; the list takes messages oldest first.
    std::vector<const MirrorRow*> rows;
    rows.reserve(size_t(m_mirror.Count()));
    m_mirror.ForEachNewestFirst([&rows](const MirrorRow& row) { rows.push_back(&row); });
    ConversationList::Message m;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (MessageOf(**it, m)) {
            m_list.Add(m);
        }
    }
    m_order = m_list.NewestFirst();
    endResetModel();
}

void ConversationListModel::FillSoon() {
    if (!m_refill.isActive()) {
        m_refill.start();
    }
}

void ConversationListModel::SetNames(PartyNames names) {
    m_names = std::move(names);
    if (!m_order.empty()) {
        Q_EMIT dataChanged(index(0), index(int(m_order.size()) - 1));
    }
}

void ConversationListModel::OnRowsAdded(const std::vector<RecordId>& ids) {
    if (!m_filled || m_refill.isActive()) {
        return; // the coming refill takes them
    }
    // A long run of records (an import) is grouped once rather than placed one by one.
    if (ids.size() > 256) {
        FillSoon();
        return;
    }
    ConversationList::Message m;
    for (RecordId id : ids) {
        const MirrorRow* row = m_mirror.Find(id);
        if (!row || !MessageOf(*row, m)) {
            continue;
        }
        for (int index : m_list.Add(m)) {
            Place(index);
        }
    }
}

void ConversationListModel::Place(int index) {
    const auto at = std::find(m_order.begin(), m_order.end(), index);
    const auto newer = [this, index](int other) { return m_list.Newer(other, index); };
    if (at == m_order.end()) {
        const int row =
            int(std::partition_point(m_order.begin(), m_order.end(), newer) - m_order.begin());
        beginInsertRows(QModelIndex(), row, row);
        m_order.insert(m_order.begin() + row, index);
        endInsertRows();
        return;
    }
    const int from = int(at - m_order.begin());
    m_order.erase(at);
    const int to =
        int(std::partition_point(m_order.begin(), m_order.end(), newer) - m_order.begin());
    if (to != from) {
        beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
        m_order.insert(m_order.begin() + to, index);
        endMoveRows();
    } else {
        m_order.insert(m_order.begin() + to, index);
    }
    Q_EMIT dataChanged(this->index(to), this->index(to));
}

void ConversationListModel::OnRowChanged(RecordId id, bool wasRead) {
    if (!m_filled || m_refill.isActive()) {
        return;
    }
    const MirrorRow* row = m_mirror.Find(id);
    ConversationList::Message m;
    if (!row) {
        return;
    }
    const bool read = row->read != 0;
    // The window marks a message read in the mirror first; the store then tells the same
    // change again, which is no news here.
    if (read == wasRead && read && m_readHere.remove(id)) {
        return;
    }
    if (read == wasRead || !MessageOf(*row, m)) {
        FillSoon(); // anything else may have changed: its folder, its parties, its time
        return;
    }
    if (read) {
        m_readHere.insert(id);
    }
    for (int index : m_list.SetRead(m, read)) {
        const int r = RowOf(m_list.At(index).key);
        Q_EMIT dataChanged(this->index(r), this->index(r));
    }
}

int ConversationListModel::RowOf(const QString& key) const {
    const int index = m_list.IndexOf(key);
    if (index < 0) {
        return -1;
    }
    const auto at = std::find(m_order.begin(), m_order.end(), index);
    return at == m_order.end() ? -1 : int(at - m_order.begin());
}

QString ConversationListModel::KeyAt(int row) const {
    return row >= 0 && row < int(m_order.size()) ? m_list.At(m_order[size_t(row)]).key : QString();
}

QString ConversationListModel::TitleOf(const QString& key) const {
    const QString name = m_names.Name(key);
    if (!name.isEmpty()) {
        return name;
    }
    const int index = m_list.IndexOf(key);
    return index < 0 ? key : SmsListRules::WithPlus(m_list.At(index).address);
}

std::vector<RecordId> ConversationListModel::Messages(const QString& key) const {
    const int index = m_list.IndexOf(key);
    if (index < 0) {
        return {};
    }
    return m_list.InTimeOrder(index, [this](RecordId id) {
        const MirrorRow* row = m_mirror.Find(id);
        return row && row->HasPlainTime() ? row->Stamp() : quint64(0);
    });
}

int ConversationListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_order.size());
}

QVariant ConversationListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(m_order.size())) {
        return QVariant();
    }
    const ConversationList::Conversation& c = m_list.At(m_order[size_t(index.row())]);
    const MirrorRow* last = m_mirror.Find(c.last);
    const auto time = [last] {
        if (!last) {
            return QString();
        }
        return QStringLiteral("%1/%2/%3 %4:%5")
            .arg(last->TimeField(2), last->TimeField(1), last->TimeField(0), last->TimeField(3),
                 last->TimeField(4));
    };
    switch (role) {
    case Qt::DisplayRole:
        return TitleOf(c.key);
    case Qt::ToolTipRole: {
        const QString number = SmsListRules::WithPlus(c.address);
        const QString name = m_names.Name(c.key);
        return name.isEmpty() ? number : name + QStringLiteral(" (") + number + QLatin1Char(')');
    }
    case Qt::AccessibleTextRole: {
        QString text = TitleOf(c.key);
        if (c.unread > 0) {
            text += QLatin1String(", ") + tr("%n unread", nullptr, c.unread);
        }
        return text + QLatin1String(", ") + time() + QLatin1String(", ") +
               (last ? FirstLine(last->text) : QString());
    }
    case KeyRole:
        return c.key;
    case NumberRole:
        return SmsListRules::WithPlus(c.address);
    case LastTextRole:
        return last ? FirstLine(last->text) : QString();
    case TimeRole:
        return time();
    case UnreadRole:
        return c.unread;
    case CountRole:
        return c.count;
    default:
        return QVariant();
    }
}
