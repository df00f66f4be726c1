// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/operations/RetrievalFiling.h"

#include "app/CMarvosa_smsDoc.h"
#include "link/at/ListingParser.h"

namespace {

// The separator keeps the fields apart: without it sender "0811" with reference 2 and sender "081"
// with reference 12 would both begin "08112".
QString RecordKey(const QString& sender, int reference, const QString& stamp) {
    return sender + QChar(0x1F) + QString::number(reference) + QChar(0x1F) + stamp;
}

// Milliseconds between two stamps, whatever their order. A stamp that is no valid time gives 0, so
// it counts as nearest when PlaceInGroup compares groups.
qint64 Distance(const QString& a, const QString& b) {
    const QDateTime ta = PartsIndex::StampTime(a);
    const QDateTime tb = PartsIndex::StampTime(b);
    return ta.isValid() && tb.isValid() ? qAbs(ta.msecsTo(tb)) : 0;
}

} // namespace

RetrievalFiling::RetrievalFiling(CMarvosa_smsDoc& store, PartsIndex& parts)
    : m_store(store), m_parts(parts) {}

// Chooses the path in File: a received part with a sequence from 1 to its total goes through the
// parts index, everything else that decoded goes straight to the store.
bool RetrievalFiling::IsIndexed(const ListedMessage& message) {
    return message.decode.ok && message.decode.type == PduType::Deliver &&
           message.record.m_bLinked && message.decode.linkTotal > 0 &&
           message.record.m_nLinkSeq > 0 && message.record.m_nLinkSeq <= message.decode.linkTotal;
}

// JoinedRecord cuts this string back into its fields two characters at a time, so the order here
// and the positions there must change together.
QString RetrievalFiling::Stamp(const CSMS& r) {
    return r.m_strYear + r.m_strMonth + r.m_strDay + r.m_strHour + r.m_strMinute + r.m_strSecond;
}

// Finds the store record of each indexed group. Afterwards m_records runs parallel to
// m_parts.groups, entry by entry, and every group added or removed must keep it so.
void RetrievalFiling::FindRecords() {
    // One pass over the store, and only when there is something to look for.
    QHash<QString, RecordId> linked;
    if (!m_parts.groups.isEmpty()) {
        for (const CSMS& r : m_store.Records()) {
            if (r.m_bLinked) {
                linked.insert(RecordKey(r.m_strFromNumber, r.m_nLinkRef, Stamp(r)), r.m_nId);
            }
        }
    }
    // A group whose record is gone (deleted by the user, or never saved) is dropped: its parts
    // count as new again, as any message the store no longer holds.
    QVector<PartsIndex::Group> alive;
    m_records.clear();
    for (const PartsIndex::Group& g : m_parts.groups) {
        RecordId id = 0;
        // A joined record carries the stamp of its group's last part, so the search starts there.
        // The earlier parts are tried as well, for a record filed before the later parts were
        // noted.
        for (int p = g.parts.size() - 1; p >= 0 && id == 0; --p) {
            id = linked.value(RecordKey(g.sender, g.reference, g.parts.at(p).stamp), 0);
        }
        if (id != 0) {
            alive.append(g);
            m_records.append(id);
        }
    }
    m_parts.groups = alive;
}

// Gives the position of the group a part belongs to. A part already indexed leaves its group
// unchanged, so reading it again adds nothing; otherwise the part joins the nearest fitting group
// or starts a new one.
int RetrievalFiling::PlaceInGroup(const ListedMessage& message) {
    const CSMS& r = message.record;
    const QString stamp = Stamp(r);
    int best = -1;
    for (int g = 0; g < m_parts.groups.size(); ++g) {
        const PartsIndex::Group& group = m_parts.groups.at(g);
        if (group.sender != r.m_strFromNumber || group.reference != r.m_nLinkRef ||
            group.total != message.decode.linkTotal) {
            continue;
        }
        if (group.Find(r.m_nLinkSeq, stamp)) {
            return g; // this very part is stored already
        }
        if (group.HasSequence(r.m_nLinkSeq)) {
            continue; // another message that reused the reference
        }
        const bool near = std::all_of(
            group.parts.cbegin(), group.parts.cend(),
            [&stamp](const PartsIndex::Part& p) { return PartsIndex::Near(p.stamp, stamp); });
        // If two groups fit and their first parts lie 40 and 10 seconds away, the second is taken.
        // On a tie the earlier group stays.
        if (near &&
            (best < 0 || Distance(group.parts.first().stamp, stamp) <
                             Distance(m_parts.groups.at(best).parts.first().stamp, stamp))) {
            best = g;
        }
    }
    if (best < 0) {
        PartsIndex::Group group;
        group.sender = r.m_strFromNumber;
        group.reference = r.m_nLinkRef;
        group.total = message.decode.linkTotal;
        m_parts.groups.append(group);
        // Id 0 marks a group with no store record yet; FileGroup fills it in.
        m_records.append(0);
        best = m_parts.groups.size() - 1;
    }
    m_parts.groups[best].Add(PartsIndex::Part{r.m_nLinkSeq, stamp, r.m_strText});
    return best;
}

// The base gives the fields the index does not keep. Text, sequence and time come from the group,
// which may hold parts from earlier retrievals. SetKey comes last, once these fields have their
// final values.
CSMS RetrievalFiling::JoinedRecord(int group, const CSMS& base) const {
    const PartsIndex::Group& g = m_parts.groups.at(group);
    const PartsIndex::Part& last = g.parts.last();
    CSMS joined = base;
    joined.m_nId = 0;
    joined.m_strText = g.JoinedText();
    joined.m_nLinkSeq = last.sequence;
    joined.m_strYear = last.stamp.mid(0, 2);
    joined.m_strMonth = last.stamp.mid(2, 2);
    joined.m_strDay = last.stamp.mid(4, 2);
    joined.m_strHour = last.stamp.mid(6, 2);
    joined.m_strMinute = last.stamp.mid(8, 2);
    joined.m_strSecond = last.stamp.mid(10, 2);
    joined.SetKey();
    return joined;
}

void RetrievalFiling::FileGroup(int group, const CSMS& base, Result& result) {
    CSMS joined = JoinedRecord(group, base);
    const RecordId id = m_records.at(group);
    if (const std::optional<CSMS> stored = id ? m_store.Record(id) : std::nullopt) {
        if (stored->m_strText == joined.m_strText) {
            return; // every part read is in it already
        }
        // More of the message came: it is filed anew, where new messages are.
        joined.m_strFolder = stored->m_strFolder;
        m_store.RemoveRecord(id);
    } else if (m_store.IsAlreadyStored(joined)) {
        return; // joined before the index knew it
    }
    // The new id replaces the removed one, so m_records does not point to a record that is gone. A
    // message that grew by a part counts as added, like a new one.
    m_records[group] = m_store.AddRecord(joined).m_nId;
    ++result.added;
}

// First half of the filing: the linked parts are only placed in the index, and their held flags
// stay false. The caller saves the index and then passes the same result to FileLinked.
RetrievalFiling::Result RetrievalFiling::File(const QVector<ListedMessage>& read) {
    Result result;
    result.held.fill(false, read.size());
    m_touched.clear();
    m_linked.clear();
    FindRecords();

    QVector<CSMS> others;
    for (int i = 0; i < read.size(); ++i) {
        const ListedMessage& m = read.at(i);
        if (!m.decode.ok) {
            ++result.unreadable;
            continue;
        }
        if (IsIndexed(m)) {
            const int g = PlaceInGroup(m);
            const auto base = m_touched.constFind(g);
            // Keeps the record with the highest sequence read for each group as the base: parts
            // read as 2, 3, 1 leave part 3.
            if (base == m_touched.cend() || m.record.m_nLinkSeq > base->m_nLinkSeq) {
                m_touched.insert(g, m.record);
            }
            m_linked.append(i);
            continue;
        }
        // Every other decoded message ends up in the store, new or held already.
        result.held[i] = true;
        others.append(m.record);
    }

    // The sort works on a copy of the records, so the positions in held still match the messages
    // read.
    ListingParser::SortForJoin(others);
    for (const CSMS& r : ListingParser::JoinLinkedParts(others)) {
        if (!m_store.IsAlreadyStored(r)) {
            m_store.AddRecord(r);
            ++result.added;
        }
    }
    return result;
}

// Second half, to be called only once the index is saved. Several parts of one group make one
// record, but each part gets its own held flag, also when the store had the message already. The
// lists are emptied at the end, so a second call files nothing.
void RetrievalFiling::FileLinked(Result& result) {
    for (auto it = m_touched.cbegin(); it != m_touched.cend(); ++it) {
        FileGroup(it.key(), it.value(), result);
    }
    for (const int i : m_linked) {
        result.held[i] = true;
    }
    m_touched.clear();
    m_linked.clear();
}
