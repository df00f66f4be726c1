// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "contacts/CContactEntry.h"

#include <QWidget>
#include <vector>

class CAlphabetBar;
class CDialerContactList;

// The dialer's contact list with its letter bar under it: a clicked row gives its number; a
// letter shows the rows that start with it ("#": all rows).
class DialerContactPanel : public QWidget {
    Q_OBJECT
public:
    explicit DialerContactPanel(QWidget* parent = nullptr);

    void SetRows(const std::vector<CContactEntry>& rows);
    // Shows the rows whose entry starts with prefix (case aside); an empty prefix shows all.
    void Filter(const QString& prefix);
    CDialerContactList* List() const { return m_list; }
    CAlphabetBar* Bar() const { return m_bar; }

Q_SIGNALS:
    void numberChosen(const QString& number);

private:
    std::vector<CContactEntry> m_rows;
    CDialerContactList* m_list = nullptr;
    CAlphabetBar* m_bar = nullptr;
};
