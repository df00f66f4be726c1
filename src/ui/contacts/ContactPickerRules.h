// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "contacts/CContactEntry.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

// What the contact picker lists and returns, as pure functions over the contact table's rows.
namespace ContactPickerRules {

enum Filter { AllKinds = 0, MobileOnly = 1, MobileCarRadio = 2 };

QStringList FilterChoices();
// "All", then the categories of the list ("a|b|") trimmed, without empty pieces, sorted.
QStringList CategoryChoices(const QString& categoryList);

struct Query {
    QString find; // typed prefix, any case
    int filter = AllKinds;
    QString category; // empty: every category
};

// The rows to list, in table order, each ticked when remembered. A remembered row stays listed
// whatever Find, the Mobile filter or the category say; Mob+Car+Rad hides other kinds always.
std::vector<CContactEntry> Shown(const std::vector<CContactEntry>& rows, const Query& query,
                                 const QSet<QString>& remembered);

// The To text of the ticked rows: each entry without its ",KIND" code, joined with ";".
QString ResultText(const std::vector<CContactEntry>& shown);
int TickedCount(const std::vector<CContactEntry>& shown);

// The dialer's list: rows whose entry begins with the text (any case), all for "".
std::vector<CContactEntry> Matching(const std::vector<CContactEntry>& rows, const QString& text);

// The letter bar: nine zones of three characters of "#ABC...Z". The zone of x on a bar of the
// given width (-1 outside it).
int LetterZone(int x, int width);
QChar LetterOf(int zone, int tap);

} // namespace ContactPickerRules
