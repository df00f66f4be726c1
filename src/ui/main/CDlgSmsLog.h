// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QPlainTextEdit;

// "SMS Log": the connection log, read when the dialog opens.
class CDlgSmsLog : public QDialog {
    Q_OBJECT
public:
    CDlgSmsLog(const QString& logPath, QWidget* parent = nullptr);
    QPlainTextEdit* Text() const { return m_edtLog; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QPlainTextEdit* m_edtLog = nullptr;
};
