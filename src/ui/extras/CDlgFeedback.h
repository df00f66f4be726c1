// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class DesktopSession;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Sends the user's comment to the makers as one SMS through the phone: name, e-mail address
// and comment joined by colons, at most 152 characters. A build without a feedback number
// sends nothing and says so.
class CDlgFeedback : public QDialog {
    Q_OBJECT
public:
    // number: the makers' number in international form, empty when this build has none.
    CDlgFeedback(DesktopSession& session, const QString& number, QWidget* parent = nullptr);

    void Send();
    bool IsSetUp() const { return !m_strNumber.isEmpty(); }
    // Not while the message is on its way.
    void reject() override;

Q_SIGNALS:
    // The send on the worker ended (ok: the message went).
    void sendFinished(bool ok);

private:
    void ShowInfo();
    bool CheckFields();
    void Sent(bool ok);
    void SetSending(bool sending);

    DesktopSession& m_session;
    QString m_strNumber;
    QLabel* m_lblIntro = nullptr;
    QLineEdit* m_edtName = nullptr;
    QLineEdit* m_edtEmail = nullptr;
    QPlainTextEdit* m_edtComments = nullptr;
    QPushButton* m_btnSend = nullptr;
    QPushButton* m_btnCancel = nullptr;
    bool m_bSending = false;
};
