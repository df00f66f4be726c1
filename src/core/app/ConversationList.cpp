// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ConversationList.h"

#include "app/PartyKey.h"

#include <algorithm>

namespace {

// How the decoder begins the text of every status report it stores.
const QString kReportText = QStringLiteral("SMS STATUS REPORT. Recipient:");

// Two decimal digits as their value, or -1.
int TwoDigits(const QString& f) {
    if (f.size() != 2) {
        return -1;
    }
    const char16_t a = f[0].unicode();
    const char16_t b = f[1].unicode();
    if (a < '0' || a > '9' || b < '0' || b > '9') {
        return -1;
    }
    return (a - '0') * 10 + (b - '0');
}

} // namespace

quint64 ConversationList::StampOf(const CSMS& r) {
    quint64 stamp = 0;
    for (const QString* f :
         {&r.m_strYear, &r.m_strMonth, &r.m_strDay, &r.m_strHour, &r.m_strMinute, &r.m_strSecond}) {
        const int v = TwoDigits(*f);
        if (v < 0) {
            return 0;
        }
        stamp = stamp * 100 + quint64(v);
    }
    return stamp;
}

bool ConversationList::IsStatusReport(const QString& text) {
    return text.startsWith(kReportText);
}

bool ConversationList::MessageOf(const CSMS& r, Message& out) {
    const bool received = r.IsInFolder(Folder::Inbox());
    if (!received && !r.IsInFolder(Folder::Sent()) && !r.IsInFolder(Folder::Outbox()) &&
        !r.IsInFolder(Folder::Drafts())) {
        return false;
    }
    if (received && IsStatusReport(r.m_strText)) {
        return false;
    }
    out.id = r.m_nId;
    out.stamp = StampOf(r);
    out.read = r.m_bRead != 0;
    out.received = received;
    out.from = r.m_strFrom;
    out.fromNumber = r.m_strFromNumber;
    out.toNumber = r.m_strToNumber;
    out.toName = r.m_strToName;
    return true;
}

QStringList ConversationList::PartiesOf(const Message& m) {
    QStringList parties;
    if (m.received) {
        const QString sender = m.fromNumber.trimmed().isEmpty() ? m.from : m.fromNumber;
        if (!sender.trimmed().isEmpty()) {
            parties.append(sender.trimmed());
        }
        return parties;
    }
    const QStringList numbers = m.toNumber.split(QLatin1Char(';'));
    const QStringList names = m.toName.split(QLatin1Char(';'));
    QStringList keys;
    for (int i = 0; i < qMax(numbers.size(), names.size()); ++i) {
        QString party = i < numbers.size() ? numbers[i].trimmed() : QString();
        if (party.isEmpty() && i < names.size()) {
            party = names[i].trimmed();
        }
        const QString key = PartyKey::Of(party);
        if (!key.isEmpty() && !keys.contains(key)) {
            keys.append(key);
            parties.append(party);
        }
    }
    return parties;
}

namespace {
template <typename Records, typename List, typename Message>
void AddAll(const Records& records, List& list, Message& m) {
    for (const CSMS& r : records) {
        if (List::MessageOf(r, m)) {
            list.Add(m);
        }
    }
}
} // namespace

ConversationList ConversationList::Of(const std::list<CSMS>& records) {
    ConversationList list;
    Message m;
    AddAll(records, list, m);
    return list;
}

ConversationList ConversationList::Of(const StoreRecords& records) {
    ConversationList list;
    Message m;
    AddAll(records, list, m);
    return list;
}

std::vector<int> ConversationList::Add(const Message& m) {
    std::vector<int> joined;
    for (const QString& party : PartiesOf(m)) {
        const QString key = PartyKey::Of(party);
        int index = IndexOf(key);
        if (index < 0) {
            index = int(m_conversations.size());
            m_byKey.insert(key, index);
            Conversation c;
            c.key = key;
            m_conversations.push_back(std::move(c));
        }
        Conversation& c = m_conversations[size_t(index)];
        c.ids.push_back(m.id);
        ++c.count;
        c.unread += m.read ? 0 : 1;
        // Added in store order: of two messages of one time the later stored is the newer.
        if (c.count == 1 || m.stamp >= c.lastStamp) {
            c.last = m.id;
            c.lastStamp = m.stamp;
            c.address = party;
        }
        joined.push_back(index);
    }
    return joined;
}

std::vector<int> ConversationList::SetRead(const Message& m, bool read) {
    std::vector<int> touched;
    for (const QString& party : PartiesOf(m)) {
        const int index = IndexOf(PartyKey::Of(party));
        if (index < 0) {
            continue;
        }
        Conversation& c = m_conversations[size_t(index)];
        c.unread = qBound(0, c.unread + (read ? -1 : 1), c.count);
        touched.push_back(index);
    }
    return touched;
}

void ConversationList::Clear() {
    m_conversations.clear();
    m_byKey.clear();
}

bool ConversationList::Newer(int a, int b) const {
    const Conversation& x = m_conversations[size_t(a)];
    const Conversation& y = m_conversations[size_t(b)];
    if (x.lastStamp != y.lastStamp) {
        return x.lastStamp > y.lastStamp;
    }
    return x.last > y.last;
}

std::vector<int> ConversationList::NewestFirst() const {
    std::vector<int> order(m_conversations.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = int(i);
    }
    std::sort(order.begin(), order.end(), [this](int a, int b) { return Newer(a, b); });
    return order;
}

std::vector<RecordId>
ConversationList::InTimeOrder(int index, const std::function<quint64(RecordId)>& stampOf) const {
    const std::vector<RecordId>& ids = m_conversations[size_t(index)].ids;
    std::vector<std::pair<quint64, RecordId>> keyed;
    keyed.reserve(ids.size());
    for (RecordId id : ids) {
        keyed.emplace_back(stampOf(id), id);
    }
    // Ids grow in store order, so a tie on the time falls back to it.
    std::sort(keyed.begin(), keyed.end());
    std::vector<RecordId> ordered;
    ordered.reserve(keyed.size());
    for (const auto& k : keyed) {
        ordered.push_back(k.second);
    }
    return ordered;
}
