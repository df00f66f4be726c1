// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/NewMessageNotice.h"

#include <QObject>
#include <deque>

class CMainFrame;
class DesktopSession;
class DialogFactory;

// What the notification of new messages offers, done in the window: Reply brings it up with
// the compose dialog answering the newest sender; Mark as read marks what it announced, as
// showing those messages would; a reply typed into the notification goes out through the send
// routine on the worker (after the running operation, if one runs) and its outcome is told in
// a notification of its own.
class NotificationActions : public QObject {
    Q_OBJECT
public:
    NotificationActions(DesktopSession& session, CMainFrame& frame, DialogFactory& dialogs,
                        QObject* parent = nullptr);

private:
    void Reply(const ArrivedMessage& to);
    void MarkRead(const std::vector<RecordId>& ids);
    void QueueReply(const ArrivedMessage& to, const QString& text);
    // Starts the next queued reply once the store is free.
    void SendQueued();

    struct Queued {
        ArrivedMessage to;
        QString text;
    };
    DesktopSession& m_session;
    CMainFrame& m_frame;
    DialogFactory& m_dialogs;
    std::deque<Queued> m_queue;
};
