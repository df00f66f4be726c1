// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/operations/PartsIndex.h"

#include "services/SecureFile.h"

#include <QList>
#include <algorithm>

namespace {

// Keeps linked message parts in groups and turns them into a line-based text and back. Save writes
// what Serialize gives; Load reads the file and lets Parse check each line, and one bad line
// empties the whole index. Sender and text travel as Base64, the other fields as plain text.
// StampTime checks the stamps in Parse and gives Near the times it compares.
const QByteArray kHeader = QByteArrayLiteral("MarvosaSms.parts 1");
// Far beyond any store's linked messages; a file larger than this is not ours.
constexpr qint64 kMaxFileBytes = 64LL * 1024 * 1024;
// The fields of a line, split by tabs, are in this order: group number, sender, reference, total,
// sequence, stamp, text.
constexpr int kFields = 7;
constexpr qint64 kNearMs = 7LL * 24 * 3600 * 1000;

// Base64 holds no tab or newline, so a text with either cannot break the line format.
QByteArray Encoded(const QString& text) {
    return text.toUtf8().toBase64();
}

// Stray characters make the decoding fail instead of being skipped, and out then keeps its old
// value.
bool Decoded(const QByteArray& field, QString& out) {
    const auto result =
        QByteArray::fromBase64Encoding(field, QByteArray::AbortOnBase64DecodingErrors);
    if (!result) {
        return false;
    }
    out = QString::fromUtf8(*result);
    return true;
}

// The value is stored in out even when it lies out of range, so only the return value tells
// whether it may be used.
bool Number(const QByteArray& field, int low, int high, int& out) {
    bool ok = false;
    out = field.toInt(&ok);
    return ok && out >= low && out <= high;
}

} // namespace

bool PartsIndex::Group::HasSequence(int sequence) const {
    return std::any_of(parts.cbegin(), parts.cend(),
                       [sequence](const Part& p) { return p.sequence == sequence; });
}

// The pointer leads into parts and holds only until that vector changes.
const PartsIndex::Part* PartsIndex::Group::Find(int sequence, const QString& stamp) const {
    for (const Part& p : parts) {
        if (p.sequence == sequence && p.stamp == stamp) {
            return &p;
        }
    }
    return nullptr;
}

void PartsIndex::Group::Add(const Part& part) {
    // Needs parts to be in order already. Adding 2 to 1 and 3 gives 1, 2, 3; a part with a
    // sequence already there goes behind it.
    auto at = std::upper_bound(parts.begin(), parts.end(), part.sequence,
                               [](int seq, const Part& p) { return seq < p.sequence; });
    parts.insert(at, part);
}

QString PartsIndex::Group::JoinedText() const {
    QString text;
    for (const Part& p : parts) {
        text += p.text;
    }
    return text;
}

QByteArray PartsIndex::Serialize(const QVector<Group>& groups) {
    QByteArray out = kHeader + '\n';
    for (int g = 0; g < groups.size(); ++g) {
        const Group& group = groups.at(g);
        for (const Part& p : group.parts) {
            out += QByteArray::number(g) + '\t' + Encoded(group.sender) + '\t' +
                   QByteArray::number(group.reference) + '\t' + QByteArray::number(group.total) +
                   '\t' + QByteArray::number(p.sequence) + '\t' + p.stamp.toLatin1() + '\t' +
                   Encoded(p.text) + '\n';
        }
    }
    return out;
}

bool PartsIndex::Parse(const QByteArray& bytes, QVector<Group>& groups, QString* error) {
    groups.clear();
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.value(0) != kHeader) {
        if (error) {
            *error = QStringLiteral("line 1 is not \"%1\"").arg(QString::fromLatin1(kHeader));
        }
        return false;
    }
    // Number of the group added last; -1 makes the first line's group number have to be 0.
    int last = -1;
    for (int n = 1; n < lines.size(); ++n) {
        const QByteArray& line = lines.at(n);
        if (line.isEmpty()) {
            continue;
        }
        const QList<QByteArray> f = line.split('\t');
        Group head;
        Part part;
        int number = 0;
        const auto bad = [&](const char* what) {
            if (error) {
                *error = QStringLiteral("line %1: %2").arg(n + 1).arg(QLatin1String(what));
            }
            groups.clear();
            return false;
        };
        if (f.size() != kFields) {
            return bad("not 7 fields");
        }
        // With last at 2, a line may carry 2 (same group) or 3 (the next one); 1 and 4 are
        // refused.
        if (!Number(f[0], 0, 1 << 30, number) || number < last || number > last + 1) {
            return bad("group number out of order");
        }
        if (!Decoded(f[1], head.sender) || !Number(f[2], 0, 65535, head.reference) ||
            !Number(f[3], 1, 255, head.total) || !Number(f[4], 1, 255, part.sequence)) {
            return bad("sender, reference, total or sequence is not one");
        }
        part.stamp = QString::fromLatin1(f[5]);
        if (!StampTime(part.stamp).isValid() || !Decoded(f[6], part.text)) {
            return bad("time stamp or text is not one");
        }
        if (number > last) {
            groups.append(head);
            last = number;
        }
        Group& group = groups.last();
        // Each line repeats the sender, reference and total of its group, so a line that disagrees
        // with the group's first one shows damage.
        if (group.sender != head.sender || group.reference != head.reference ||
            group.total != head.total) {
            return bad("a part that differs from its group");
        }
        group.Add(part);
    }
    return true;
}

bool PartsIndex::Load(const QString& path, QString* error) {
    groups.clear();
    QByteArray bytes;
    bool found = false;
    if (!SecureFile::ReadSideFile(path, kMaxFileBytes, QStringLiteral("a parts index file"), &bytes,
                                  &found, error)) {
        return false;
    }
    QString why;
    // A file that was not found skips the parsing and leaves the index empty, which counts as
    // success.
    if (found && !Parse(bytes, groups, &why)) {
        if (error) {
            *error = QStringLiteral("%1: %2").arg(path, why);
        }
        return false;
    }
    return true;
}

bool PartsIndex::Save(const QString& path, QString* error) const {
    return SecureFile::WriteAtomic(path, Serialize(groups), error);
}

QDateTime PartsIndex::StampTime(const QString& stamp) {
    if (stamp.size() != 12) {
        return QDateTime();
    }
    bool ok = true;
    int v[6];
    for (int i = 0; i < 6 && ok; ++i) {
        v[i] = stamp.mid(i * 2, 2).toInt(&ok);
    }
    // The loop stops at the first pair that is not a number and leaves the rest of v unset, so
    // this must come before v is used.
    if (!ok) {
        return QDateTime();
    }
    const QDate date(2000 + v[0], v[1], v[2]);
    const QTime time(v[3], v[4], v[5]);
    // 240229101530 gives 29 February 2024, 10:15:30; 230229101530 is invalid, as 2023 has no such
    // day. UTC keeps clock changes out of the differences.
    return date.isValid() && time.isValid() ? QDateTime(date, time, Qt::UTC) : QDateTime();
}

bool PartsIndex::Near(const QString& a, const QString& b) {
    const QDateTime ta = StampTime(a);
    const QDateTime tb = StampTime(b);
    // Without two valid times there is no distance to measure, so only identical stamps count as
    // near.
    if (!ta.isValid() || !tb.isValid()) {
        return a == b;
    }
    return qAbs(ta.msecsTo(tb)) <= kNearMs;
}
