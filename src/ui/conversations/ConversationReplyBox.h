// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CSMS.h"

#include <QWidget>
#include <optional>

class DesktopSession;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The reply box under a conversation: the text, the compose dialog's counter and Send. Enter
// (or Ctrl+Return) sends, Shift+Enter starts a new line. The message goes as a compose send goes
// (Outbox first, Sent after, through the send routine on the worker); the box is emptied once
// it went and keeps its text when it did not.
class ConversationReplyBox : public QWidget {
    Q_OBJECT
public:
    explicit ConversationReplyBox(DesktopSession& session, QWidget* parent = nullptr);

    // Who replies go to, as the To box of the compose dialog takes it ("Ann<+62...>"); empty:
    // the box rests. A message kept in the Outbox by a failed send is let go.
    void SetRecipient(const QString& toText);
    QString Recipient() const { return m_toText; }
    QPlainTextEdit* Editor() const { return m_edtReply; }
    bool IsSending() const { return m_sending; }
    // Sends the text; nothing for an empty one or while a send runs.
    void Send();

Q_SIGNALS:
    // A send ended; ok when every part went.
    void sendEnded(bool ok);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void SetSending(bool sending);
    void UpdateCounter();
    void UpdateEnabled();
    // The status line between sends: which keys do what.
    void ShowKeys();

    DesktopSession& m_session;
    QPlainTextEdit* m_edtReply = nullptr;
    QLabel* m_lblCounter = nullptr;
    QLabel* m_lblStatus = nullptr;
    QPushButton* m_btnSend = nullptr;
    QString m_toText;
    // The Outbox record a failed send left: sending again goes on with it, as compose does.
    std::optional<CSMS> m_source;
    bool m_sending = false;
};
