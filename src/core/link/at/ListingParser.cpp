// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/at/ListingParser.h"

#include "link/at/AtReply.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace ListingParser {

namespace {
// Eight visible characters, not the two control bytes.
const QString kSeparator = QStringLiteral("<CR><LF>");
const QString kListTag = QStringLiteral("+CMGL:");

// The header " 3,1,,24" gives "3". A header without a blank before its first comma gives an empty
// index.
QString IndexOf(const QString& header) {
    const int blank = header.indexOf(QLatin1Char(' '));
    const int comma = header.indexOf(QLatin1Char(','));
    if (blank < 0 || comma < 0 || comma < blank) {
        return QString();
    }
    return header.mid(blank, comma - blank).trimmed();
}

bool SameGroup(const CSMS& a, const CSMS& b) {
    // The reference alone is not enough: two senders may well use the same one.
    return a.m_nLinkRef == b.m_nLinkRef && a.m_strFromNumber == b.m_strFromNumber;
}
} // namespace

bool IsUnsolicited(const QString& line) {
    return AtReply::Classify(line).kind == AtReply::Kind::Unsolicited;
}

QVector<Entry> ParseListing(const QString& listing) {
    QVector<Entry> entries;
    int at = listing.indexOf(kListTag);
    while (at >= 0) {
        const int start = at + kListTag.size();
        const int next = listing.indexOf(kListTag, start);
        const QString text = listing.mid(start, next < 0 ? -1 : next - start);
        QStringList lines = text.split(kSeparator);
        Entry e;
        e.header = lines.takeFirst();
        e.index = IndexOf(e.header);
        e.length = LengthField(e.header);
        for (const QString& line : lines) {
            if (!IsUnsolicited(line)) {
                e.pdu = line.trimmed();
                break;
            }
        }
        entries.append(e);
        at = next;
    }
    return entries;
}

int LengthField(const QString& header) {
    // <index>,<stat>,[<alpha>],<length>; some phones leave the empty alpha field out.
    if (header.count(QLatin1Char(',')) < 2) {
        return -1;
    }
    const QString field = header.mid(header.lastIndexOf(QLatin1Char(',')) + 1).trimmed();
    static const QRegularExpression number(QStringLiteral("^[0-9]{1,3}$"));
    return number.match(field).hasMatch() ? field.toInt() : -1;
}

bool InTextMode(const QVector<Entry>& entries) {
    return std::any_of(entries.cbegin(), entries.cend(), [](const Entry& e) {
        return e.header.section(QLatin1Char(','), 1, 1).trimmed().startsWith(QLatin1Char('"'));
    });
}

QString FinalError(const QString& listing) {
    // Anchored at the end only, so "AT+CMGL=4ERROR" still gives "ERROR".
    static const QRegularExpression final(QStringLiteral("(\\+CM[SE] ERROR: *[0-9]+|ERROR)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const int last = listing.lastIndexOf(kSeparator);
    const QString line = last < 0 ? listing : listing.mid(last + kSeparator.size());
    const QRegularExpressionMatch m = final.match(line.trimmed());
    return m.hasMatch() ? m.captured(1) : QString();
}

QString CompleteLines(const QString& listing) {
    const int last = listing.lastIndexOf(kSeparator);
    return last < 0 ? QString() : listing.left(last + kSeparator.size());
}

QString StorageCount(const QString& cpmsLine) {
    const QString rest = cpmsLine.mid(7);
    const int comma = rest.indexOf(QLatin1Char(','));
    return comma < 0 ? rest : rest.left(comma);
}

void SortForJoin(QVector<CSMS>& records) {
    // The sort is stable, so records with equal keys, such as a part stored twice, keep the order
    // they came in.
    std::stable_sort(records.begin(), records.end(), [](const CSMS& a, const CSMS& b) {
        const int c = QString::compare(a.m_strFromNumber, b.m_strFromNumber, Qt::CaseSensitive);
        if (c != 0) {
            return c < 0;
        }
        if (a.m_nLinkRef != b.m_nLinkRef) {
            return a.m_nLinkRef < b.m_nLinkRef;
        }
        return a.m_nLinkSeq < b.m_nLinkSeq;
    });
}

// Two parts "ab" and "cd" of one group: the first only fills accumulated, the second finds no
// follower and yields "abcd" with its own other fields.
QVector<CSMS> JoinLinkedParts(const QVector<CSMS>& sorted) {
    QVector<CSMS> merged;
    QString accumulated;
    bool open = false;
    for (int i = 0; i < sorted.size(); ++i) {
        const CSMS& r = sorted.at(i);
        if (!r.m_bLinked) {
            if (open) {
                CSMS joined = sorted.at(i - 1);
                joined.m_strText = accumulated;
                merged.append(joined);
                accumulated.clear();
                open = false;
            }
            merged.append(r);
            continue;
        }
        // Looking one record ahead closes a group at its last part. The final record has no
        // follower, so no linked text is left over after the loop.
        const bool nextJoins =
            i + 1 < sorted.size() && sorted.at(i + 1).m_bLinked && SameGroup(r, sorted.at(i + 1));
        if (nextJoins) {
            accumulated += r.m_strText;
            open = true;
            continue;
        }
        // For a lone part accumulated is empty and the text stays as it was.
        CSMS joined = r;
        joined.m_strText = accumulated + r.m_strText;
        merged.append(joined);
        accumulated.clear();
        open = false;
    }
    return merged;
}

} // namespace ListingParser
