// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhonebookListing.h"

#include <QStringList>

namespace {

// Reads the text a phone answers to its phone book commands and maps between two-character name
// suffixes and address-book number kinds. One suffix table serves both directions, with the row
// position as the kind value. For a listing, EntryLines picks out the entry lines and ParseEntry
// takes one apart, using SuffixKind on the cleaned name. The parsers split fields outside quotes
// and return false for text they cannot use.
struct SuffixInfo {
    const char* suffix;
    NumberKind kind;
};

// In kind-value order: the position is the kind value.
const SuffixInfo kSuffixes[] = {
    {"/H", NumberKind::Home},   {"/W", NumberKind::Business},    {"/O", NumberKind::Car},
    {"/M", NumberKind::Mobile}, {"/F", NumberKind::BusinessFax},
};

// Splits at commas outside double quotes; quotes stay in the fields.
QStringList SplitFields(const QString& text) {
    QStringList fields;
    QString current;
    bool quoted = false;
    for (QChar c : text) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (c == QLatin1Char(',') && !quoted) {
            fields << current;
            current.clear();
        } else {
            current += c;
        }
    }
    fields << current;
    return fields;
}

// Removes quotes inside the field as well, not only an outer pair.
QString Unquoted(QString field) {
    field = field.trimmed();
    field.remove(QLatin1Char('"'));
    return field;
}

} // namespace

namespace PhonebookListing {

// The comparison is case-sensitive: "Ann/M" gives 3, while "Ann/m" gives kNoSuffix.
int SuffixKind(const QString& name) {
    const QString last = name.right(2);
    for (int k = 0; k < 5; ++k) {
        if (name.size() >= 2 && last == QLatin1String(kSuffixes[k].suffix))
            return k;
    }
    return kNoSuffix;
}

QString KindLabel(int kindValue) {
    if (kindValue < 0 || kindValue >= 5)
        return QString();
    return NumberKinds::Label(kSuffixes[kindValue].kind);
}

QString SuffixFor(NumberKind kind) {
    if (kind == NumberKind::Car)
        return QString(); // car numbers only come from the phone
    for (const SuffixInfo& s : kSuffixes) {
        if (s.kind == kind)
            return QString::fromLatin1(s.suffix);
    }
    return QString();
}

// For "+CPBR: (1-250),40,18" the first field is "(1-250)", which gives 1 and 250. Without a colon,
// indexOf gives -1 and the whole line is taken. The outputs may already be overwritten when the
// result is false.
bool ParseRange(const QString& line, int* lowest, int* highest) {
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    QString field = SplitFields(line.mid(colon + 1)).first().trimmed();
    if (field.startsWith(QLatin1Char('(')) && field.endsWith(QLatin1Char(')')))
        field = field.mid(1, field.size() - 2);
    const QStringList bounds = field.split(QLatin1Char('-'));
    if (bounds.size() != 2)
        return false;
    bool okLow = false;
    bool okHigh = false;
    *lowest = bounds[0].trimmed().toInt(&okLow);
    *highest = bounds[1].trimmed().toInt(&okHigh);
    return okLow && okHigh && *lowest >= 0 && *highest >= *lowest;
}

bool ParseBooks(const QString& line, QStringList* books) {
    books->clear();
    const QString prefix = QStringLiteral("+CPBS:");
    const int start = line.indexOf(prefix, 0, Qt::CaseInsensitive);
    if (start < 0)
        return false;
    QString list = line.mid(start + prefix.size()).trimmed();
    if (list.startsWith(QLatin1Char('(')) && list.endsWith(QLatin1Char(')')))
        list = list.mid(1, list.size() - 2);
    for (const QString& field : SplitFields(list)) {
        const QString name = Unquoted(field).toUpper();
        if (!name.isEmpty())
            books->append(name);
    }
    return !books->isEmpty();
}

bool ParseEntry(const QString& line, Entry* entry) {
    const qsizetype at = line.indexOf(QLatin1String("+CPBR:"));
    if (at < 0)
        return false;
    // The 6 is the length of "+CPBR:". Fields after the fourth are ignored.
    const QStringList fields = SplitFields(line.mid(at + 6));
    if (fields.size() < 4)
        return false;
    bool okIndex = false;
    bool okType = false;
    Entry e;
    e.index = fields[0].trimmed().toInt(&okIndex);
    const int type = fields[2].trimmed().toInt(&okType);
    if (!okIndex || !okType || e.index < 0)
        return false;
    e.number = Unquoted(fields[1]);
    // Type 145 marks an international number, so "49123" becomes "+49123"; an empty number stays
    // empty.
    if (!e.number.isEmpty() && type == 145 && !e.number.startsWith(QLatin1Char('+')))
        e.number.prepend(QLatin1Char('+'));
    // Names are compared with the address book's, which lose their quotes and commas too.
    e.name = Unquoted(fields[3]);
    e.name.remove(QLatin1Char(','));
    // The suffix is looked for after quotes and commas are gone, because either could stand behind
    // it and hide it.
    e.kind = SuffixKind(e.name);
    e.suffixed = e.kind != kNoSuffix;
    // 3 is the table position of "/M". suffixed stays false, so MatchName still adds the suffix
    // and BaseName cuts nothing off.
    if (!e.suffixed && !e.name.isEmpty())
        e.kind = 3; // taken as a mobile number
    *entry = e;
    return true;
}

std::vector<QString> EntryLines(const QString& listing) {
    std::vector<QString> lines;
    // The separator is the eight visible characters "<CR><LF>", not the two control characters.
    for (const QString& line : listing.split(QStringLiteral("<CR><LF>"))) {
        if (line.contains(QLatin1String("+CPBR:")))
            lines.push_back(line);
    }
    return lines;
}

} // namespace PhonebookListing
