// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "contacts/CContactEntry.h"

#include <QListView>
#include <vector>

class ContactListModel;

// The dialer's contact list: one click on a row, or Return on it, chooses its number.
class CDialerContactList : public QListView {
    Q_OBJECT
public:
    explicit CDialerContactList(QWidget* parent = nullptr);

    // Lists the rows whose entry begins with text (any case); all for "".
    void Fill(const std::vector<CContactEntry>& table, const QString& text);
    int Count() const;
    QString EntryAt(int row) const;

protected:
    // Return (or Enter, Space) chooses the current row as a click does.
    void keyPressEvent(QKeyEvent* e) override;

Q_SIGNALS:
    // The number of the row clicked (the text between "<" and ">").
    void numberChosen(const QString& number);

private:
    void Choose(const QModelIndex& index);

    ContactListModel* m_model;
};
