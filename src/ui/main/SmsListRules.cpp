/*
 * Decides from a record and a folder name alone which messages are listed, what their cells show
 * and which comes first. Matches filters, CellText and PreviewText format, and Before turns the
 * three-way result of CompareKey into the yes-or-no answer that sort algorithms need. The folder
 * matters throughout because the other party is the sender in the Inbox and the recipient
 * elsewhere. The functions change neither the record nor any shared state.
 */
#include "main/SmsListRules.h"

namespace SmsListRules {

namespace {

bool IsInbox(const QString& folder) {
    return Folder::Same(folder, Folder::Inbox());
}
bool IsSent(const QString& folder) {
    return Folder::Same(folder, Folder::Sent());
}

QString PartyName(const CSMS& r, const QString& folder) {
    return IsInbox(folder) ? r.m_strFrom : r.m_strToName;
}

// Date and time fields compare as strings, unit by unit ("09" before "10").
int CompareTime(const CSMS& a, const CSMS& b, bool withDate) {
    // Ordered from the most to the least significant field, so the first difference decides.
    // Without the date the comparison starts at index 3, the hour.
    const QString CSMS::*fields[] = {&CSMS::m_strYear, &CSMS::m_strMonth,  &CSMS::m_strDay,
                                     &CSMS::m_strHour, &CSMS::m_strMinute, &CSMS::m_strSecond};
    for (int i = withDate ? 0 : 3; i < 6; ++i) {
        const int c = QString::compare(a.*fields[i], b.*fields[i], Qt::CaseSensitive);
        if (c != 0) {
            return c;
        }
    }
    return 0;
}

// A negative result means that a comes first under the positive key; Before handles the other
// direction. Columns here count from 1, one more than the Column enum.
int CompareKey(const CSMS& a, const CSMS& b, int column, const QString& folder) {
    switch (column) {
    case 1: {
        const int c = CompareTime(a, b, true);
        if (c != 0) {
            return -c; // newest first
        }
        // With a as part 3 and b as part 1 this gives -2, so part 3 comes first.
        return b.m_nLinkSeq - a.m_nLinkSeq; // higher part first
    }
    case 2:
        return CompareTime(a, b, false);
    case 3:
        return QString::compare(PartyName(a, folder), PartyName(b, folder), Qt::CaseInsensitive);
    case 4:
        return QString::compare(a.m_strText, b.m_strText, Qt::CaseInsensitive);
    default:
        return 0;
    }
}

} // namespace

QString WithPlus(const QString& text) {
    // The length test comes first and protects the index accesses. isDigit also accepts digits of
    // other scripts, hence the limits at 128. "4512345678" becomes "+4512345678", while
    // "0712345678" and the six characters "123456" stay as they are.
    if (text.size() > 6 && text[0].isDigit() && text[1].isDigit() && text[2].isDigit() &&
        text[0] != QLatin1Char('0') && text[0].unicode() < 128 && text[1].unicode() < 128 &&
        text[2].unicode() < 128) {
        return QLatin1Char('+') + text;
    }
    return text;
}

QString PartyTitle(const QString& folder) {
    return IsInbox(folder) ? QStringLiteral("From") : QStringLiteral("To");
}

QString CellText(const CSMS& r, int column, const QString& folder, int textLimit) {
    switch (column) {
    case ColDate:
        return r.m_strDay + QLatin1Char('/') + r.m_strMonth;
    case ColHour:
        return r.m_strHour + QLatin1Char(':') + r.m_strMinute;
    case ColParty: {
        const QString star = r.m_bRead ? QString() : QStringLiteral("*");
        if (IsInbox(folder)) {
            return star + WithPlus(r.m_strFrom);
        }
        if (IsSent(folder)) {
            return star + WithPlus(r.m_strToName);
        }
        return WithPlus(r.m_strToName); // no unread mark outside Inbox and Sent
    }
    case ColMessage: {
        QString text = r.m_strText;
        // Line breaks are removed, not replaced by spaces, and before the cut, so they do not use
        // up the limit: "ab\ncd" with limit 3 gives "abc".
        text.remove(QLatin1Char('\n'));
        text.remove(QLatin1Char('\r'));
        return textLimit >= 0 ? text.left(textLimit) : text;
    }
    default:
        return QString();
    }
}

QString PreviewText(const CSMS& r, const QString& folder) {
    // Only the Inbox number may gain a plus; the recipient's number is shown as stored. Unlike the
    // list cell, the text keeps its line breaks and is not cut.
    const QString number = IsInbox(folder) ? WithPlus(r.m_strFromNumber) : r.m_strToNumber;
    return number + QStringLiteral(": ") + r.m_strText;
}

bool Matches(const CSMS& r, const QString& folder, bool unreadOnly, int field,
             const QString& search) {
    if (!r.IsInFolder(folder)) {
        return false;
    }
    // In folders other than the Inbox and Sent the unread filter is ignored, so read records stay
    // listed there.
    if (unreadOnly && r.m_bRead && (IsInbox(folder) || IsSent(folder))) {
        return false;
    }
    if (search.isEmpty()) {
        return true;
    }
    QString value;
    switch (field) {
    case 0:
        value = IsInbox(folder) ? r.m_strFrom : r.m_strToName;
        break;
    case 1:
        value = r.m_strText;
        break;
    case 2:
        value = IsInbox(folder) ? r.m_strFromNumber : r.m_strToNumber;
        break;
    // An unknown field matches nothing, but only when there is a search text; with an empty one
    // the record was already accepted above.
    default:
        return false;
    }
    // Finds the search text anywhere, ignoring case: "bob" matches "Bobby". The stored value is
    // searched, so a plus added only for display is not found.
    return value.toUpper().contains(search.toUpper());
}

bool Before(const CSMS& a, const CSMS& b, int key, const QString& folder) {
    if (key == 0 || key > 4 || key < -4) {
        return false;
    }
    const int c = CompareKey(a, b, key > 0 ? key : -key, folder);
    // Equal records give false in both directions, as a strict ordering requires. Simply negating
    // the result for negative keys would break that and make the sort undefined.
    return key > 0 ? c < 0 : c > 0;
}

// A first click on a column selects its positive key and a second one flips it: for column 0, key
// 3 becomes 1, then -1, then 1 again.
int KeyAfterClick(int key, int column) {
    return key == column + 1 ? -(column + 1) : column + 1;
}

} // namespace SmsListRules
