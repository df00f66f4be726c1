// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/MirrorRow.h"

namespace {

// Packs a message record into a compact row and builds the record back from it. Of reduces the
// folder to a code and six two-digit time fields to one number, and allocates a separate part for
// the original strings only when that would lose something. FolderName and TimeField look at that
// part first, so Record returns folder and time as they were stored.
QString CSMS::*const kTimeFields[6] = {&CSMS::m_strYear, &CSMS::m_strMonth,  &CSMS::m_strDay,
                                       &CSMS::m_strHour, &CSMS::m_strMinute, &CSMS::m_strSecond};

// Compares with '0' to '9' directly because QChar::isDigit() also accepts digits of other scripts,
// which the arithmetic in Of could not pack.
bool TwoDigits(const QString& f) {
    return f.size() == 2 && f[0].unicode() >= '0' && f[0].unicode() <= '9' &&
           f[1].unicode() >= '0' && f[1].unicode() <= '9';
}

MirrorRow::Box BoxOf(const QString& folder) {
    if (Folder::Same(folder, Folder::Inbox())) {
        return MirrorRow::Box::Inbox;
    }
    if (Folder::Same(folder, Folder::Outbox())) {
        return MirrorRow::Box::Outbox;
    }
    if (Folder::Same(folder, Folder::Sent())) {
        return MirrorRow::Box::Sent;
    }
    if (Folder::Same(folder, Folder::Drafts())) {
        return MirrorRow::Box::Drafts;
    }
    return MirrorRow::Box::Other;
}

} // namespace

MirrorRow MirrorRow::Of(RecordId id, const CSMS& r) {
    MirrorRow row;
    row.id = id;
    row.linkRef = r.m_nLinkRef;
    row.linkSeq = r.m_nLinkSeq;
    row.read = r.m_bRead ? 1 : 0;
    row.linked = r.m_bLinked ? 1 : 0;
    row.flash = r.m_bFlash ? 1 : 0;
    row.from = r.m_strFrom;
    row.fromNumber = r.m_strFromNumber;
    row.toNumber = r.m_strToNumber;
    row.toName = r.m_strToName;
    row.text = r.m_strText;
    row.box = BoxOf(r.m_strFolder);
    // A folder's name is kept as stored only when it is none of the four, or differs in case.
    const bool plainFolder = row.box != Box::Other && r.m_strFolder == row.FolderName();
    bool plainTime = true;
    quint64 stamp = 0;
    // The fields run from year down to second, so a later time gives a larger number: 24, 03, 09,
    // 14, 05, 30 becomes 240309140530. After the first bad field plainTime stays false, no more
    // digits are read and the partial stamp is dropped.
    for (QString CSMS::*field : kTimeFields) {
        const QString& f = r.*field;
        plainTime = plainTime && TwoDigits(f);
        if (plainTime) {
            stamp =
                stamp * 100 + quint64(f[0].unicode() - '0') * 10 + quint64(f[1].unicode() - '0');
        }
    }
    row.m_stamp = plainTime ? stamp : 0;
    if (!plainFolder || !plainTime) {
        row.m_odd = std::make_unique<Odd>();
        // Kept even when only the time is odd, because FolderName returns this string whenever
        // m_odd exists.
        row.m_odd->folder = r.m_strFolder;
        row.m_odd->oddTime = !plainTime;
        if (!plainTime) {
            for (int i = 0; i < 6; ++i) {
                row.m_odd->time[i] = r.*kTimeFields[i];
            }
        }
    }
    return row;
}

CSMS MirrorRow::Record() const {
    CSMS r;
    r.m_nId = id;
    r.m_nLinkRef = linkRef;
    r.m_nLinkSeq = linkSeq;
    r.m_bRead = read;
    r.m_bLinked = linked;
    r.m_bFlash = flash;
    r.m_strFrom = from;
    r.m_strFromNumber = fromNumber;
    r.m_strToNumber = toNumber;
    r.m_strToName = toName;
    r.m_strText = text;
    r.m_strFolder = FolderName();
    for (int i = 0; i < 6; ++i) {
        r.*kTimeFields[i] = TimeField(i);
    }
    return r;
}

bool MirrorRow::HasPlainTime() const {
    return !m_odd || !m_odd->oddTime;
}

bool MirrorRow::IsInFolder(const QString& folder) const {
    const Box asked = BoxOf(folder);
    // A known code on either side decides alone; names are compared only when both sides are
    // Other.
    if (asked != Box::Other || box != Box::Other) {
        return asked == box;
    }
    return Folder::Same(m_odd ? m_odd->folder : QString(), folder);
}

QString MirrorRow::FolderName() const {
    if (m_odd) {
        return m_odd->folder;
    }
    switch (box) {
    case Box::Inbox:
        return Folder::Inbox();
    case Box::Outbox:
        return Folder::Outbox();
    case Box::Sent:
        return Folder::Sent();
    case Box::Drafts:
        return Folder::Drafts();
    case Box::Other:
        break;
    }
    return QString();
}

QString MirrorRow::TimeField(int field) const {
    if (field < 0 || field > 5) {
        return QString();
    }
    if (!HasPlainTime()) {
        return m_odd->time[field];
    }
    // Each round drops the last two digits. For hour (field 3) of 240309140530, two rounds leave
    // 24030914, and % 100 gives 14. Writing both digits keeps a leading zero, so 5 comes back as
    // 05.
    quint64 v = m_stamp;
    for (int i = 5; i > field; --i) {
        v /= 100;
    }
    const int two = int(v % 100);
    const QChar digits[2] = {QChar(u'0' + two / 10), QChar(u'0' + two % 10)};
    return QString(digits, 2);
}
