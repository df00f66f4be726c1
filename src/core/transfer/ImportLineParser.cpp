// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImportLineParser.h"

#include "app/StringHelpers.h"

#include <QStringList>

namespace {
// Turns one line of an import file into a CSMS record. WhyUnreadable judges whether the line fits
// the format, and Parse then splits it at TABs or commas and fills the record. The parsing methods
// do not repeat that check, so a caller should ask WhyUnreadable first. Both layouts end in
// Finished, and no state is kept from one line to the next.
const QChar kTab(u'\t');

// Imported records are read, single and not flash; the key finds them on a second import.
CSMS Finished(CSMS record) {
    // The fields taken from the line must be filled in before this call: SetKey comes last, and
    // nothing changes the record after it.
    record.m_bRead = 1;
    record.m_nLinkRef = 0;
    record.m_bLinked = 0;
    record.m_nLinkSeq = 0;
    record.m_bFlash = 0;
    record.SetKey();
    return record;
}

void SetDate(CSMS& r, const QString& day, const QString& month, const QString& year) {
    r.m_strDay = day;
    r.m_strMonth = month;
    r.m_strYear = year;
}

void SetTime(CSMS& r, const QString& time) {
    const QStringList hms = SplitString(time, u':');
    r.m_strHour = Piece(hms, 0);
    r.m_strMinute = Piece(hms, 1);
    r.m_strSecond = Piece(hms, 2);
}

// MPhone writes a comma inside a field as backslash and comma.
QStringList SplitCsv(const QString& line) {
    QStringList fields;
    QString field;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        // Only a backslash directly before a comma is an escape; any other, also one at the end of
        // the line, stays as text. So a\,b,c gives the fields "a,b" and "c".
        if (c == u'\\' && i + 1 < line.size() && line.at(i + 1) == u',') {
            field += u',';
            ++i;
        } else if (c == u',') {
            fields.append(field);
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field has no comma after it and is added here, so "a," gives two fields and an
    // empty line gives one empty field.
    fields.append(field);
    return fields;
}

// Control characters that no message text holds; TAB, CR, form feed and escape can come from
// the GSM alphabet and stay.
bool IsBinary(QChar c) {
    const char16_t u = c.unicode();
    // A line feed counts as binary too, so the line must be passed without it; a carriage return
    // may remain.
    if (u < 0x20)
        return u != u'\t' && u != u'\r' && u != u'\f' && u != 0x1B;
    return u == 0xFFFE || u == 0xFFFF;
}

// The index of the first unpaired surrogate, or -1.
qsizetype BrokenSurrogate(const QString& line) {
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        // A proper pair is stepped over as a whole, so a low surrogate met by the next test has no
        // high one before it.
        if (c.isHighSurrogate() && i + 1 < line.size() && line.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return i;
    }
    return -1;
}
} // namespace

std::optional<ImportFormat> ImportLineParser::FormatFromName(const QString& name) {
    const QString n = name.toLower();
    if (n == QStringLiteral("own"))
        return ImportFormat::Own;
    if (n == QStringLiteral("simple"))
        return ImportFormat::Simple;
    if (n == QStringLiteral("mphone"))
        return ImportFormat::MPhone;
    return std::nullopt;
}

QString ImportLineParser::WhyUnreadable(const QString& line, ImportFormat format) {
    // The length is tested first, which bounds the scans below.
    if (line.size() > kMaxLineLength)
        return QStringLiteral("line of %1 characters is too long").arg(line.size());
    for (QChar c : line) {
        if (IsBinary(c))
            return QStringLiteral("binary data (character U+%1)")
                .arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    if (BrokenSurrogate(line) >= 0)
        return QStringLiteral("broken UTF-16 text");
    if (format == ImportFormat::MPhone) {
        // A header line passes even without a comma, so it is not reported as unreadable;
        // ParseMPhoneLine then skips it.
        if (!line.contains(u',') && !line.contains(QStringLiteral("Head:")))
            return QStringLiteral("no comma-separated fields");
    } else if (!line.contains(kTab)) {
        return QStringLiteral("no TAB-separated fields");
    }
    return QString();
}

CSMS ImportLineParser::ParseTabLine(const QString& line) {
    const QStringList f = SplitString(line, kTab);
    CSMS r;
    r.m_strFolder = Piece(f, 0).trimmed();
    // "dd/mm/yy  hh:mm:ss": the two spaces leave an empty piece between date and time.
    const QStringList when = SplitString(Piece(f, 1).trimmed(), u' ');
    // For "05/03/24  10:20:30" the pieces are the date, an empty one and the time, hence index 2
    // for the time below.
    const QStringList date = SplitString(Piece(when, 0), u'/');
    SetDate(r, Piece(date, 0), Piece(date, 1), Piece(date, 2));
    SetTime(r, Piece(when, 2));
    const QString number = Piece(f, 2).trimmed();
    const QString name = Piece(f, 3).trimmed();
    r.SetParty(number, name);
    r.m_strText = Piece(f, 4).trimmed();
    return Finished(r);
}

std::optional<CSMS> ImportLineParser::ParseMPhoneLine(const QString& line,
                                                      const NameLookup& lookup) {
    // Trimming also removes a carriage return left at the end of the line.
    const QString trimmed = line.trimmed();
    if (trimmed.contains(QStringLiteral("Head:")))
        return std::nullopt;
    const QStringList f = SplitCsv(trimmed);
    CSMS r;
    // This layout has no folder field, so its records all go to the inbox.
    r.m_strFolder = Folder::Inbox();
    r.m_strText = Piece(f, 0);
    r.m_strFromNumber = Piece(f, 2).trimmed();
    r.m_strFrom = lookup ? lookup(r.m_strFromNumber) : r.m_strFromNumber;
    // "yyyy/mm/dd hh:mm:ss"; the store keeps two-digit years.
    const QStringList when = SplitString(Piece(f, 3).trimmed(), u' ');
    const QStringList date = SplitString(Piece(when, 0), u'/');
    // The date is stored in reverse order: "2024/03/05" gives day 05, month 03 and year 24.
    SetDate(r, Piece(date, 2), Piece(date, 1), Piece(date, 0).right(2));
    SetTime(r, Piece(when, 1));
    return Finished(r);
}

std::optional<CSMS> ImportLineParser::Parse(const QString& line, ImportFormat format,
                                            const NameLookup& lookup) {
    // Only this branch can return nothing; a TAB line always gives a record.
    if (format == ImportFormat::MPhone)
        return ParseMPhoneLine(line, lookup);
    return ParseTabLine(line);
}
