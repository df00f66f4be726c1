// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;

// "Search": which field to look in ("From/To", "Message", "Number") and the text to look for.
class CDlgSearchSms : public QDialog {
    Q_OBJECT
public:
    explicit CDlgSearchSms(QWidget* parent = nullptr);

    int Field() const;
    QString Text() const;

private:
    QComboBox* m_cbType = nullptr;
    QLineEdit* m_edtLookFor = nullptr;
};
