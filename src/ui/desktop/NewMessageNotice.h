// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CSMS.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <vector>

class FreedesktopNotifications;

// One message a retrieval brought, as the notification of new messages needs it.
struct ArrivedMessage {
    RecordId id = 0;
    bool inbox = false;
    QString sender; // as the list shows it
    QString number;
    QString text;
    QString stamp; // yyMMddhhmmss: which is the newest

    static ArrivedMessage Of(RecordId id, const CSMS& record);
};

// The notification of new messages: on the desktop's notification server where one answers,
// else as the tray's balloon. While it is open, the next retrieval's messages update it rather
// than stacking a second one. Unless the password lock is on (then it names nobody and offers
// nothing) it offers Reply (to the newest sender), Mark as read and, where the server can, a
// reply typed into the notification.
class NewMessageNotice : public QObject {
    Q_OBJECT
public:
    using Balloon = std::function<void(const QString& title, const QString& text)>;

    explicit NewMessageNotice(Balloon balloon, QObject* parent = nullptr);

    void SetServer(FreedesktopNotifications* server);
    // Whether an announced message is still unread (one read since is no longer counted).
    void SetUnreadCheck(std::function<bool(RecordId)> unread) { m_unread = std::move(unread); }

    void Announce(const std::vector<ArrivedMessage>& arrived, bool locked);
    // After a reply typed into the notification: what became of it, as a notification of its
    // own (who: the recipient, or empty while the lock is on).
    void ReportReply(bool sent, const QString& who, const QString& detail);

    // The summary of the last announcement, however it was shown.
    QString LastText() const { return m_lastText; }
    // The notification shown on the server, 0 when none is open.
    uint OpenId() const { return m_openId; }

    // "1 new message from Ann", or without the sender's name while the lock is on.
    static QString Summary(int count, const QStringList& senders, bool privateMode);

Q_SIGNALS:
    void showRequested();
    void replyRequested(const ArrivedMessage& newest);
    void markReadRequested(const std::vector<RecordId>& ids);
    void inlineReplied(const ArrivedMessage& newest, const QString& text);

private:
    void OnAction(uint id, const QString& key);
    // The server's token for the action that follows: the window may take the focus with it.
    void TakeActivationToken();
    void OnReplied(uint id, const QString& text);
    void OnClosed(uint id);
    // The newest announced message of the Inbox, null when there is none.
    const ArrivedMessage* Newest() const;
    QString Body() const;
    QStringList Actions() const;
    QVariantMap Hints() const;
    void Show();

    Balloon m_balloon;
    QPointer<FreedesktopNotifications> m_server;
    std::function<bool(RecordId)> m_unread;
    std::vector<ArrivedMessage> m_open; // announced by the open notification
    bool m_locked = false;
    uint m_openId = 0;
    // A Notify on its way: a change meanwhile is sent once its id is known.
    bool m_sending = false;
    bool m_changed = false;
    QString m_lastText;
    QString m_activationToken;
};
