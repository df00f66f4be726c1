// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "NumberKind.h"

#include <QString>
#include <QStringList>
#include <vector>

// The phone's side of the phone book: the name suffixes that tell which address-book number
// an entry is, and the replies of AT+CPBR. Pure functions over the reply text.
namespace PhonebookListing {

// Kind values of the suffixes "/H", "/W", "/O", "/M", "/F"; -1 for a name without one.
constexpr int kNoSuffix = -1;
int SuffixKind(const QString& name);
// The label of the address-book number a kind value stands for ("" for -1).
QString KindLabel(int kindValue);
// The suffix written to the phone for a number of the address book, or empty when that kind
// is not written to the phone.
QString SuffixFor(NumberKind kind);

// One entry as listed by the phone.
struct Entry {
    int index = 0;  // its location, kept so that a replacement overwrites it
    QString name;   // as listed, double quotes and commas removed
    QString number; // "+" put in front of a type-145 number that lacks it
    int kind = kNoSuffix;
    bool suffixed = false; // the name ends in one of the five suffixes

    // The name the entry is matched by: entries typed on the phone without a suffix are
    // taken as mobile numbers.
    QString MatchName() const { return suffixed ? name : name + QStringLiteral("/M"); }
    // The name without its suffix.
    QString BaseName() const { return suffixed ? name.left(name.size() - 2) : name; }
};

// The index range of the "AT+CPBR=?" reply's first line, "+CPBR: (1-250),40,18". False when
// the line holds no range.
bool ParseRange(const QString& line, int* lowest, int* highest);

// The phone books of an "AT+CPBS=?" reply line, "+CPBS: ("FD","SM","SN")", upper case and
// without quotes. False when the line lists none.
bool ParseBooks(const QString& line, QStringList* books);

// One "+CPBR: index,"number",type,"text"" line; quoted fields may hold commas. Text before
// "+CPBR:" (an echo) is skipped. False when the line is not such an entry.
bool ParseEntry(const QString& line, Entry* entry);

// Every entry line of a listing whose lines are separated by "<CR><LF>".
std::vector<QString> EntryLines(const QString& listing);

} // namespace PhonebookListing
