// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

class MirrorRow;

// A text typed to narrow a list as one types: which rows hold it, case-insensitively, in any
// of the fields the list shows of them. Any list of the window can use it (the folder list
// does through Takes; another list tests its own fields with Holds and HoldsShown).
class RowFilter {
public:
    RowFilter() = default;
    explicit RowFilter(const QString& text);

    bool IsEmpty() const { return m_folded.isEmpty(); }
    const QString& Text() const { return m_text; }
    // Whether every row this filter takes is taken by wider too (this text holds wider's):
    // the rows wider kept can be filtered again instead of the whole list.
    bool Narrows(const RowFilter& wider) const;
    // Whether field holds the text, case-insensitively; an empty filter is held by anything.
    bool Holds(QStringView field) const;
    // The same for a field shown with SmsListRules::WithPlus ("+" before a bare number).
    bool HoldsShown(const QString& field) const;
    // A row of the folder list: the other party's name and number as shown, and the text.
    bool Takes(const MirrorRow& row, const QString& folder) const;

    // Whether haystack holds folded (a text in this class's case folding), case-insensitively.
    static bool FoldedIn(QStringView haystack, QStringView folded);
    // The case folding used: ASCII letters lowered, others by Unicode simple case folding.
    static QString Folded(QStringView text);

private:
    QString m_text;
    QString m_folded;
};
