// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/NewMessageNotice.h"

#include "desktop/FreedesktopNotifications.h"
#include "main/SmsListRules.h"

#include <algorithm>

namespace {
// Gathers newly arrived messages into a single notification that is updated in place, and turns
// the user's actions on it into signals. Announce adds to m_open and sets the summary; Show sends
// it, replacing the notification in m_openId if there is one. While a send is under way, m_sending
// and m_changed fold further updates into one later send. Without a server, or when sending fails,
// the text goes to m_balloon. Actions, replies and closings count only when their id is m_openId.
const QString kTitle = QStringLiteral("Marvosa SMS");
const QString kDefault = QStringLiteral("default");
const QString kReply = QStringLiteral("reply");
const QString kMarkRead = QStringLiteral("mark-read");
const QString kInlineReply = QStringLiteral("inline-reply");
constexpr int kBodyLimit = 300;

// Pads to two characters: 7 becomes 07 and an empty field 00, while a longer one, such as a
// four-digit year, stays whole.
QString TwoDigits(const QString& field) {
    return field.trimmed().rightJustified(2, QLatin1Char('0'));
}
} // namespace

ArrivedMessage ArrivedMessage::Of(RecordId id, const CSMS& record) {
    ArrivedMessage m;
    m.id = id;
    m.inbox = record.IsInFolder(Folder::Inbox());
    m.sender = SmsListRules::SenderName(record.m_strFrom, record.m_strFromNumber);
    m.number = SmsListRules::WithPlus(record.m_strFromNumber);
    m.text = record.m_strText;
    // The parts run from year to second with padded fields, so comparing two stamps as text
    // compares their times. Unpadded, month 9 would sort after month 10.
    m.stamp = TwoDigits(record.m_strYear) + TwoDigits(record.m_strMonth) +
              TwoDigits(record.m_strDay) + TwoDigits(record.m_strHour) +
              TwoDigits(record.m_strMinute) + TwoDigits(record.m_strSecond);
    return m;
}

NewMessageNotice::NewMessageNotice(Balloon balloon, QObject* parent)
    : QObject(parent), m_balloon(std::move(balloon)) {}

void NewMessageNotice::SetServer(FreedesktopNotifications* server) {
    if (m_server) {
        // The old server's signals must no longer arrive. Its ids mean nothing to the next server,
        // so the open list and id are dropped too.
        m_server->disconnect(this);
    }
    m_server = server;
    m_open.clear();
    m_openId = 0;
    m_sending = m_changed = false;
    if (!server) {
        return;
    }
    connect(server, &FreedesktopNotifications::activationToken, this,
            [this](uint id, const QString& token) {
                if (id == m_openId) {
                    // Held until an action on the same notification uses it.
                    m_activationToken = token;
                }
            });
    connect(server, &FreedesktopNotifications::actionInvoked, this, &NewMessageNotice::OnAction);
    connect(server, &FreedesktopNotifications::replied, this, &NewMessageNotice::OnReplied);
    connect(server, &FreedesktopNotifications::closed, this,
            [this](uint id, uint) { OnClosed(id); });
}

QString NewMessageNotice::Summary(int count, const QStringList& senders, bool privateMode) {
    QString text = count == 1 ? tr("1 new message") : tr("%1 new messages").arg(count);
    QStringList names = senders;
    // Names are cleaned but the count is not: five messages from A, A and B read as five new
    // messages from A, B. With four different names, three are shown, followed by "and others".
    names.removeAll(QString());
    names.removeDuplicates();
    if (!privateMode && !names.isEmpty()) {
        const QString named = names.mid(0, 3).join(QStringLiteral(", "));
        text = names.size() > 3 ? tr("%1 from %2 and others").arg(text, named)
                                : tr("%1 from %2").arg(text, named);
    }
    return text;
}

void NewMessageNotice::Announce(const std::vector<ArrivedMessage>& arrived, bool locked) {
    if (arrived.empty()) {
        return;
    }
    // The open notification stands for what it announced and is still unread.
    if (m_openId == 0 && !m_sending) {
        // Nothing is shown or on its way, so the old list no longer counts. m_sending is part of
        // the test because m_openId is still 0 until the first send is answered.
        m_open.clear();
    } else if (m_unread) {
        // Messages read since then drop out: three open, one of them read, and two new ones give a
        // count of four.
        m_open.erase(std::remove_if(m_open.begin(), m_open.end(),
                                    [this](const ArrivedMessage& m) { return !m_unread(m.id); }),
                     m_open.end());
    }
    m_open.insert(m_open.end(), arrived.begin(), arrived.end());
    m_locked = locked;
    QStringList senders;
    for (const ArrivedMessage& m : m_open) {
        // Records outside the inbox are counted in the summary but name no sender.
        if (m.inbox) {
            senders.append(m.sender);
        }
    }
    m_lastText = Summary(int(m_open.size()), senders, locked);
    if (!m_server) {
        m_balloon(kTitle, m_lastText);
        return;
    }
    Show();
}

void NewMessageNotice::Show() {
    if (m_sending) {
        // Several updates during one send set the same flag, so a single further send with the
        // latest text follows.
        m_changed = true;
        return;
    }
    m_sending = true;
    m_changed = false;
    const QString text = m_lastText;
    // The server object holds the callbacks and may outlive this one, so each of them checks the
    // pointer first.
    QPointer<NewMessageNotice> self(this);
    m_server->Show(
        [this, self] {
            FreedesktopNotifications::Notification n;
            if (self) {
                n.summary = m_lastText;
                n.body = Body();
                n.actions = Actions();
                n.hints = Hints();
                // Read when the notification is built: 0 asks for a new notification, another id
                // replaces the one on show.
                n.replaces = m_openId;
            }
            return n;
        },
        [this, self](uint id) {
            if (!self) {
                return;
            }
            // Cleared before the repeated Show, which would otherwise only set m_changed again.
            m_sending = false;
            m_openId = id;
            if (m_changed) {
                Show();
            }
        },
        [this, self, text] {
            if (!self) {
                return;
            }
            // No server answers: the tray, where there is one, says it instead.
            m_sending = false;
            m_openId = 0;
            m_balloon(kTitle, m_changed ? m_lastText : text);
            m_changed = false;
        });
}

const ArrivedMessage* NewMessageNotice::Newest() const {
    const ArrivedMessage* newest = nullptr;
    for (const ArrivedMessage& m : m_open) {
        // With equal stamps the one later in the list wins. The pointer returned leads into m_open
        // and is valid only until that list changes.
        if (m.inbox && (!newest || m.stamp >= newest->stamp)) {
            newest = &m;
        }
    }
    return newest;
}

QString NewMessageNotice::Body() const {
    const ArrivedMessage* newest = Newest();
    if (m_locked || !newest) {
        return QString();
    }
    QString body = newest->text.simplified();
    // A text of 350 characters becomes 299 and an ellipsis, 300 in all. The cut comes before the
    // sender's name is added and before escaping, so it cannot split an escaped sign such as &lt;,
    // though the final body may exceed the limit.
    if (body.size() > kBodyLimit) {
        body = body.left(kBodyLimit - 1) + QChar(0x2026);
    }
    if (m_open.size() > 1) {
        body = tr("%1: %2").arg(newest->sender, body);
    }
    // A server that reads markup would take "<" in a message as the start of a tag.
    return m_server && m_server->Can(QStringLiteral("body-markup")) ? body.toHtmlEscaped() : body;
}

QStringList NewMessageNotice::Actions() const {
    if (m_locked) {
        return {};
    }
    // The list holds pairs of key and label. "default" is the action for a click on the
    // notification itself.
    QStringList actions{kDefault, tr("Show")};
    if (Newest()) {
        actions << kReply << tr("Reply");
    }
    actions << kMarkRead << tr("Mark as read");
    if (Newest() && m_server && m_server->Can(kInlineReply)) {
        actions << kInlineReply << tr("Reply here");
    }
    return actions;
}

QVariantMap NewMessageNotice::Hints() const {
    // The urgency has to travel as a D-Bus byte, hence the uchar; 1 is normal.
    QVariantMap hints{{QStringLiteral("category"), QStringLiteral("im.received")},
                      {QStringLiteral("urgency"), QVariant::fromValue(uchar(1))}};
    if (const ArrivedMessage* newest = Newest(); newest && !m_locked) {
        hints.insert(QStringLiteral("x-kde-reply-placeholder-text"),
                     tr("Reply to %1").arg(newest->sender));
        hints.insert(QStringLiteral("x-kde-reply-submit-button-text"), tr("Send"));
    }
    return hints;
}

void NewMessageNotice::OnAction(uint id, const QString& key) {
    // m_locked dates from the last Announce, so an action chosen on the earlier, unlocked content
    // of the same notification is dropped as well.
    if (id != m_openId || m_locked) {
        return;
    }
    if (key == kDefault) {
        TakeActivationToken();
        Q_EMIT showRequested();
    } else if (key == kReply || key == kInlineReply) {
        TakeActivationToken();
        if (const ArrivedMessage* newest = Newest()) {
            const ArrivedMessage to = *newest; // the reply's dialog may see the next retrieval
            Q_EMIT replyRequested(to);
        }
    } else if (key == kMarkRead) {
        // The ids are collected first because OnClosed empties m_open. It is called here without
        // waiting for the server, whose own closed signal then finds m_openId at 0 and changes
        // nothing.
        std::vector<RecordId> ids;
        for (const ArrivedMessage& m : m_open) {
            ids.push_back(m.id);
        }
        m_server->Close(id);
        OnClosed(id);
        Q_EMIT markReadRequested(ids);
    }
}

void NewMessageNotice::TakeActivationToken() {
    // Qt's Wayland window reads it from here when it asks for the focus.
    if (!m_activationToken.isEmpty()) {
        qputenv("XDG_ACTIVATION_TOKEN", m_activationToken.toUtf8());
        m_activationToken.clear();
    }
}

void NewMessageNotice::OnReplied(uint id, const QString& text) {
    if (id != m_openId || m_locked) {
        return;
    }
    if (const ArrivedMessage* newest = Newest()) {
        // A copy, because a receiver of the signal may cause m_open to change.
        const ArrivedMessage to = *newest;
        Q_EMIT inlineReplied(to, text);
    }
}

void NewMessageNotice::OnClosed(uint id) {
    // A closed signal for any other id leaves the current list alone.
    if (id == m_openId) {
        m_openId = 0;
        m_open.clear();
    }
}

void NewMessageNotice::ReportReply(bool sent, const QString& who, const QString& detail) {
    QString summary;
    if (sent) {
        summary = who.isEmpty() ? tr("SMS sent") : tr("Sent to %1").arg(who);
    } else {
        summary = who.isEmpty() ? tr("SMS not sent") : tr("SMS to %1 not sent").arg(who);
    }
    if (!m_server) {
        m_balloon(kTitle, detail.isEmpty() ? summary : summary + QLatin1Char('\n') + detail);
        return;
    }
    QPointer<FreedesktopNotifications> server(m_server);
    // Holds copies and a guarded server pointer, not this object, because it may run after this
    // object is gone.
    auto build = [server, sent, summary, detail] {
        FreedesktopNotifications::Notification n;
        n.summary = summary;
        const bool markup = server && server->Can(QStringLiteral("body-markup"));
        n.body = markup ? detail.toHtmlEscaped() : detail;
        n.hints = {
            {QStringLiteral("category"), sent ? QStringLiteral("im") : QStringLiteral("im.error")},
            {QStringLiteral("urgency"), QVariant::fromValue(uchar(1))}};
        return n;
    };
    QPointer<NewMessageNotice> self(this);
    // Sent as a notification of its own: it replaces nothing and its id is not kept in m_openId,
    // so the open message notification stays as it is.
    m_server->Show(build, {}, [this, self, summary, detail] {
        if (!self) {
            return;
        }
        m_balloon(kTitle, detail.isEmpty() ? summary : summary + QLatin1Char('\n') + detail);
    });
}
