// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/SmsListRules.h"

#include <QCoreApplication>

namespace SmsListRules {

namespace {

bool IsInbox(const QString& folder) {
    return Folder::Same(folder, Folder::Inbox());
}
bool IsSent(const QString& folder) {
    return Folder::Same(folder, Folder::Sent());
}

// Unicode isolates: the first three open one (left to right, right to left, direction of its first
// strong character) and kPdi closes the latest one still open.
constexpr char16_t kLri = 0x2066;
constexpr char16_t kRli = 0x2067;
constexpr char16_t kFsi = 0x2068;
constexpr char16_t kPdi = 0x2069;

// The text between an opening isolate and its PDI: its own isolates are closed at its end and
// a PDI that closes none of them is dropped, so that it cannot end the isolate around it.
QString Wrapped(char16_t opening, const QString& text) {
    QString out;
    // Room for the opening mark and its PDI. A text with unclosed isolates needs more, and the
    // string then grows.
    out.reserve(text.size() + 2);
    out.append(QChar(opening));
    // Isolates the text itself has opened and not yet closed. It never drops below 0, because a
    // PDI met at 0 is skipped.
    int open = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == kLri || u == kRli || u == kFsi) {
            ++open;
        } else if (u == kPdi) {
            if (open == 0) {
                continue;
            }
            --open;
        }
        out.append(c);
    }
    // One PDI for each isolate the text left open, plus one for the opening mark. A text with a
    // single unclosed kLri ends with open at 1 and gets two.
    out.append(QString(open + 1, QChar(kPdi)));
    return out;
}

// A phone number or several: digits with "+", separators and dialling signs only.
bool LooksLikeNumber(const QString& text) {
    // Requires at least one digit, so an empty text or one of separators only, such as "+ -", is
    // not a number.
    bool digit = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9') {
            digit = true;
        } else if (!QStringView(u"+ ;,-()*#").contains(c)) {
            return false;
        }
    }
    return digit;
}

// The number of the other party as the preview shows it.
QString ShownNumber(const MirrorRow& r, const QString& folder) {
    // Only the Inbox number goes through WithPlus; toNumber is shown as it is stored.
    return IsInbox(folder) ? WithPlus(r.fromNumber) : r.toNumber;
}

QString ShownField(const QString& text) {
    return LooksLikeNumber(text) ? LeftToRight(text) : Isolated(text);
}

// Date and time fields compare as strings, unit by unit ("09" before "10"): for two-digit
// fields that is comparing the packed numbers.
int CompareTime(const MirrorRow& a, const MirrorRow& b, bool withDate) {
    if (a.HasPlainTime() && b.HasPlainTime()) {
        // The remainder keeps the last three two-digit fields, which is the time of day:
        // 240131235959 becomes 235959.
        const quint64 x = withDate ? a.Stamp() : a.Stamp() % 1000000;
        const quint64 y = withDate ? b.Stamp() : b.Stamp() % 1000000;
        return x < y ? -1 : x > y ? 1 : 0;
    }
    // The fields run from the most significant to the least, so the first difference decides.
    // Starting at 3 skips the date.
    for (int i = withDate ? 0 : 3; i < 6; ++i) {
        const int c = QString::compare(a.TimeField(i), b.TimeField(i), Qt::CaseSensitive);
        if (c != 0) {
            return c;
        }
    }
    return 0;
}

int CompareKey(const MirrorRow& a, const MirrorRow& b, int column, const QString& folder) {
    switch (column) {
    case 1: {
        const int c = CompareTime(a, b, true);
        if (c != 0) {
            return -c; // newest first
        }
        // Reached only at equal times. Part 3 against part 2 gives 2 - 3 = -1, so part 3 goes
        // first; key -1 turns this round together with the time.
        return b.linkSeq - a.linkSeq; // higher part first
    }
    case 2:
        // The date plays no part here, so 09:15 of any day goes before 10:00 of any other.
        return CompareTime(a, b, false);
    case 3: // as shown: "+62..." numbers sort together whether stored with their "+" or not
        return QString::compare(PartyName(a, folder), PartyName(b, folder), Qt::CaseInsensitive);
    case 4:
        return QString::compare(a.text, b.text, Qt::CaseInsensitive);
    default:
        return 0;
    }
}

} // namespace

QString WithPlus(const QString& text) {
    // The length test comes first so that the indexing stays in range. isDigit also accepts digits
    // of other scripts, hence the tests against 128. "6281234" gets its "+", while "0812345" and
    // the six characters of "628123" stay as they are.
    if (text.size() > 6 && text[0].isDigit() && text[1].isDigit() && text[2].isDigit() &&
        text[0] != QLatin1Char('0') && text[0].unicode() < 128 && text[1].unicode() < 128 &&
        text[2].unicode() < 128) {
        return QLatin1Char('+') + text;
    }
    return text;
}

QString PartyName(const MirrorRow& r, const QString& folder) {
    return WithPlus(IsInbox(folder) ? r.from : r.toName);
}

QString SenderName(const QString& name, const QString& number) {
    return WithPlus(name.isEmpty() ? number : name);
}

QString Isolated(const QString& text) {
    return Wrapped(kFsi, text);
}

QString LeftToRight(const QString& text) {
    return Wrapped(kLri, text);
}

QString PartyTitle(const QString& folder) {
    return IsInbox(folder) ? QCoreApplication::translate("SmsListRules", "From")
                           : QCoreApplication::translate("SmsListRules", "To");
}

QString CellText(const MirrorRow& r, int column, const QString& folder, int textLimit) {
    switch (column) {
    case ColDate:
        return LeftToRight(r.TimeField(2) + QLatin1Char('/') + r.TimeField(1));
    case ColHour:
        return LeftToRight(r.TimeField(3) + QLatin1Char(':') + r.TimeField(4));
    case ColParty: {
        // No unread mark outside Inbox and Sent.
        const bool marked = !r.read && (IsInbox(folder) || IsSent(folder));
        return (marked ? QStringLiteral("*") : QString()) + ShownField(PartyName(r, folder));
    }
    case ColMessage: {
        QString text = r.text;
        // Line breaks are removed, not replaced: "a\nb" becomes "ab". The cut comes afterwards, so
        // textLimit counts shown characters only, and the isolate goes on last so that the cut
        // cannot take its PDI.
        text.remove(QLatin1Char('\n'));
        text.remove(QLatin1Char('\r'));
        return Isolated(textLimit >= 0 ? text.left(textLimit) : text);
    }
    default:
        return QString();
    }
}

QString PreviewText(const MirrorRow& r, const QString& folder) {
    return LeftToRight(ShownNumber(r, folder)) + QStringLiteral(": ") + Isolated(r.text);
}

bool Matches(const MirrorRow& r, const QString& folder, bool unreadOnly, int field,
             const QString& search) {
    if (!r.IsInFolder(folder)) {
        return false;
    }
    if (unreadOnly && r.read && (IsInbox(folder) || IsSent(folder))) {
        return false;
    }
    // Returns before field is looked at, so an unknown field rejects a record only when there is a
    // search.
    if (search.isEmpty()) {
        return true;
    }
    QString value;
    switch (field) {
    case 0:
        value = PartyName(r, folder);
        break;
    case 1:
        value = r.text;
        break;
    case 2:
        value = ShownNumber(r, folder);
        break;
    default:
        return false;
    }
    return value.toUpper().contains(search.toUpper());
}

bool Before(const MirrorRow& a, const MirrorRow& b, int key, const QString& folder) {
    if (key == 0 || key > 4 || key < -4) {
        return false;
    }
    const int c = CompareKey(a, b, key > 0 ? key : -key, folder);
    // The other direction tests c > 0 instead of negating c < 0. Equal records are then before
    // each other in neither direction, as a sort's comparison must have it.
    return key > 0 ? c < 0 : c > 0;
}

int KeyAfterClick(int key, int column) {
    // For column 2, key 0 becomes 3, the next click gives -3 and the one after that 3 again. A
    // click on another column starts with its first direction.
    return key == column + 1 ? -(column + 1) : column + 1;
}

} // namespace SmsListRules
