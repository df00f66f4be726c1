// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

// Edits one text: a template, or another short text the caller names in caption and label.
class CDlgAddEditText : public QDialog {
    Q_OBJECT
public:
    explicit CDlgAddEditText(const QString& text = QString(), QWidget* parent = nullptr);

    void SetCaption(const QString& caption);
    void SetLabel(const QString& label);
    QString Text() const;

private:
    QLabel* m_lblText = nullptr;
    QLineEdit* m_edtText = nullptr;
};
