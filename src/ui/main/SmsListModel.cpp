#include "main/SmsListModel.h"

#include "app/StoreObserver.h"
#include "main/SmsListRules.h"

#include <QFont>
#include <algorithm>

SmsListModel::SmsListModel(QObject* parent) : QAbstractTableModel(parent) {}

bool SmsListModel::Takes(const CSMS& record) const {
    return SmsListRules::Matches(record, m_query.folder, m_query.unreadOnly, m_query.field,
                                 m_query.search);
}

void SmsListModel::Fill(const std::list<CSMS>& records, const Query& query) {
    beginResetModel();
    m_query = query;
    m_items.clear();
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        if (Takes(*it)) {
            m_items.append(*it);
        }
    }
    SortItems();
    endResetModel();
    Q_EMIT countsChanged();
}

void SmsListModel::Clear() {
    beginResetModel();
    m_items.clear();
    endResetModel();
    Q_EMIT countsChanged();
}

namespace {

// Date and time as one number when every field is two decimal digits (as stored records are):
// comparing it is comparing the fields as strings, unit by unit.
bool PackTime(const CSMS& r, bool withDate, quint64& out) {
    const QString* fields[] = {&r.m_strYear, &r.m_strMonth,  &r.m_strDay,
                               &r.m_strHour, &r.m_strMinute, &r.m_strSecond};
    quint64 v = 0;
    for (int i = withDate ? 0 : 3; i < 6; ++i) {
        const QString& f = *fields[i];
        if (f.size() != 2 || !f[0].isDigit() || !f[1].isDigit() || f[0].unicode() > '9' ||
            f[1].unicode() > '9') {
            return false;
        }
        v = v * 100 + quint64(f[0].unicode() - '0') * 10 + quint64(f[1].unicode() - '0');
    }
    out = v;
    return true;
}

// The text in the case folding that QString's case-insensitive compare uses.
QString Folded(const QString& text) {
    QString out(text.size(), Qt::Uninitialized);
    QChar* to = out.data();
    const QChar* from = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = from[i].unicode();
        if (u < 0x80) {
            to[i] = QChar(u >= 'A' && u <= 'Z' ? char16_t(u + 32) : u);
        } else {
            return text.toCaseFolded(); // rare: leave the whole text to Qt
        }
    }
    return out;
}

} // namespace

void SmsListModel::SortItems() {
    const int key = m_sortKey;
    if (m_items.isEmpty() || key == 0 || key > 4 || key < -4) {
        return;
    }
    const int n = m_items.size();
    const int column = key > 0 ? key : -key;
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i) {
        order[i] = i;
    }
    bool done = false;
    if (column <= 2) {
        // Sorting compares each pair many times: the times are turned into numbers once.
        std::vector<quint64> times(n);
        bool packed = true;
        for (int i = 0; i < n && packed; ++i) {
            packed = PackTime(m_items[i], column == 1, times[i]);
        }
        if (packed) {
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                if (times[a] != times[b]) {
                    return key == 1 || key == -2 ? times[a] > times[b] : times[a] < times[b];
                }
                if (column == 2) {
                    return false;
                }
                const int sa = m_items[a].m_nLinkSeq, sb = m_items[b].m_nLinkSeq;
                return key > 0 ? sa > sb : sa < sb;
            });
            done = true;
        }
    } else {
        // Each text is folded once (plain ASCII without a table lookup), then compared as is.
        std::vector<QString> folded(n);
        for (int i = 0; i < n; ++i) {
            const CSMS& r = m_items[i];
            folded[i] =
                Folded(column == 4 ? r.m_strText : SmsListRules::PartyName(r, m_query.folder));
        }
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const int c = QString::compare(folded[a], folded[b], Qt::CaseSensitive);
            return key > 0 ? c < 0 : c > 0;
        });
        done = true;
    }
    if (!done) {
        const QString folder = m_query.folder;
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return SmsListRules::Before(m_items[a], m_items[b], key, folder);
        });
    }
    QVector<CSMS> sorted;
    sorted.reserve(n);
    for (int i : order) {
        sorted.append(std::move(m_items[i]));
    }
    m_items = std::move(sorted);
}

void SmsListModel::SetSortKey(int key) {
    m_sortKey = key;
    if (m_items.isEmpty()) {
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, SmsListRules::ColumnCount - 1);
        return;
    }
    Q_EMIT layoutAboutToBeChanged();
    SortItems();
    Q_EMIT layoutChanged();
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, SmsListRules::ColumnCount - 1);
}

void SmsListModel::SetTextLimit(int limit) {
    m_textLimit = limit;
    if (!m_items.isEmpty()) {
        Q_EMIT dataChanged(index(0, SmsListRules::ColMessage),
                           index(m_items.size() - 1, SmsListRules::ColMessage));
    }
}

int SmsListModel::RowOf(RecordId id) const {
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items[i].m_nId == id) {
            return i;
        }
    }
    return -1;
}

int SmsListModel::UnreadCount() const {
    return static_cast<int>(std::count_if(m_items.begin(), m_items.end(),
                                          [](const CSMS& r) { return r.m_bRead == 0; }));
}

void SmsListModel::MarkItemRead(int row) {
    if (row < 0 || row >= m_items.size() || m_items[row].m_bRead) {
        return;
    }
    m_items[row].m_bRead = 1;
    Q_EMIT dataChanged(index(row, 0), index(row, SmsListRules::ColumnCount - 1));
    Q_EMIT countsChanged();
}

int SmsListModel::InsertionRow(const CSMS& record) const {
    const bool sorted = m_sortKey != 0 && m_sortKey <= 4 && m_sortKey >= -4;
    if (!sorted) {
        return 0;
    }
    const QString folder = m_query.folder;
    const int key = m_sortKey;
    auto it =
        std::upper_bound(m_items.begin(), m_items.end(), record, [&](const CSMS& a, const CSMS& b) {
            return SmsListRules::Before(a, b, key, folder);
        });
    return static_cast<int>(it - m_items.begin());
}

void SmsListModel::InsertItem(const CSMS& record) {
    const int row = InsertionRow(record);
    beginInsertRows(QModelIndex(), row, row);
    m_items.insert(row, record);
    endInsertRows();
}

void SmsListModel::OnRecordsAdded(const std::vector<StoredRecord>& added) {
    bool any = false;
    for (const StoredRecord& stored : added) {
        if (Takes(stored.record)) {
            CSMS copy = stored.record;
            copy.m_nId = stored.id;
            InsertItem(copy);
            any = true;
        }
    }
    if (any) {
        Q_EMIT countsChanged();
    }
}

void SmsListModel::OnRecordsRemoved(const std::vector<RecordId>& ids) {
    bool any = false;
    for (RecordId id : ids) {
        const int row = RowOf(id);
        if (row >= 0) {
            beginRemoveRows(QModelIndex(), row, row);
            m_items.removeAt(row);
            endRemoveRows();
            any = true;
        }
    }
    if (any) {
        Q_EMIT countsChanged();
    }
}

void SmsListModel::OnRecordChanged(const StoredRecord& now) {
    const int row = RowOf(now.id);
    CSMS copy = now.record;
    copy.m_nId = now.id;
    // A listed copy stays (read or renamed) while the record is in this folder: the filter
    // and the search choose at the next fill, not while the user reads.
    const bool takes = row >= 0 ? copy.IsInFolder(m_query.folder) : Takes(copy);
    if (row >= 0 && takes) {
        m_items[row] = copy;
        Q_EMIT dataChanged(index(row, 0), index(row, SmsListRules::ColumnCount - 1));
    } else if (row >= 0) {
        beginRemoveRows(QModelIndex(), row, row);
        m_items.removeAt(row);
        endRemoveRows();
    } else if (takes) {
        InsertItem(copy);
    } else {
        return;
    }
    Q_EMIT countsChanged();
}

int SmsListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_items.size();
}

int SmsListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : SmsListRules::ColumnCount;
}

QVariant SmsListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_items.size()) {
        return QVariant();
    }
    const CSMS& r = m_items[index.row()];
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        if (role == Qt::ToolTipRole && index.column() != SmsListRules::ColMessage) {
            return QVariant();
        }
        return SmsListRules::CellText(r, index.column(), m_query.folder,
                                      role == Qt::ToolTipRole ? -1 : m_textLimit);
    }
    if (role == Qt::FontRole && r.m_bRead == 0) {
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
        return QStringLiteral("Dt");
    case SmsListRules::ColHour:
        return QStringLiteral("Hr");
    case SmsListRules::ColParty:
        return SmsListRules::PartyTitle(m_query.folder);
    case SmsListRules::ColMessage:
        return QStringLiteral("Message");
    default:
        return QVariant();
    }
}
