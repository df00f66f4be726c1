// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

// The tool bar's filter: a text field that narrows the list shown as one types, with a clear
// button (and Escape), and beside it how many rows the filter leaves ("filtered: 3 of 120").
// It only gathers the text and shows the counts; the list it filters is the caller's.
class FilterField : public QWidget {
    Q_OBJECT
public:
    explicit FilterField(QWidget* parent = nullptr);

    QString Text() const;
    void Clear();
    // Puts the keyboard in the field with its text selected (its command's key).
    void Focus();
    // shown of total rows pass the filter; nothing is said while the field is empty.
    void ShowCounts(int shown, int total);
    QLineEdit* Edit() const { return m_edtFilter; }
    QLabel* CountLabel() const { return m_lblFiltered; }

Q_SIGNALS:
    void textChanged(const QString& text);
    // Return or Escape in an empty field: the keyboard goes back to the list.
    void leaveRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QLineEdit* m_edtFilter = nullptr;
    QLabel* m_lblFiltered = nullptr;
};
