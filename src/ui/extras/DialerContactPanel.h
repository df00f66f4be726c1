#pragma once

#include "contacts/CContactEntry.h"

#include <QWidget>
#include <vector>

class QListWidget;

// The dialer's contact list with its letter bar: a chosen row gives its number; a letter shows
// the rows whose name starts with it ("#": all rows).
class DialerContactPanel : public QWidget {
    Q_OBJECT
public:
    explicit DialerContactPanel(QWidget* parent = nullptr);

    void SetRows(const std::vector<CContactEntry>& rows);
    // Shows the rows whose name starts with prefix (case aside); an empty prefix shows all.
    void Filter(const QString& prefix);
    QListWidget* List() const { return m_list; }

Q_SIGNALS:
    void numberChosen(const QString& number);

private:
    std::vector<CContactEntry> m_rows;
    QListWidget* m_list = nullptr;
};
