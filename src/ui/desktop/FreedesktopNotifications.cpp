// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/FreedesktopNotifications.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

namespace {
// Sends notifications to the desktop's server over D-Bus without blocking, and tracks whether a
// server answers. Show sends at once when one is known to be present; otherwise the request is
// queued and Probe asks, and ProbeAnswered then sends or fails the whole queue. The ids the server
// gives back are kept in m_issued, which decides which incoming signals are passed on and what
// Close may close. An error reply to Notify puts the state back to Unknown, so that the next Show
// asks again.
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kAppName = QStringLiteral("Marvosa SMS");
const QString kAppIcon = QStringLiteral("marvosa-sms");
const QString kDesktopEntry = QStringLiteral("org.marvosa.MarvosaSMS");
// A server that takes longer is taken as none: the window never waits for it.
constexpr int kCallTimeoutMs = 3000;

QDBusMessage Call(const QString& method) {
    return QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
}
} // namespace

FreedesktopNotifications::FreedesktopNotifications(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_bus(bus) {
    if (!m_bus.isConnected()) {
        m_state = State::Absent;
        return;
    }
    // These connections are made by name at run time. The slots must keep their names and argument
    // types, or the signals stop arriving without a compile error.
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("ActivationToken"), this,
                  SLOT(OnActivationToken(uint, QString)));
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                  SLOT(OnActionInvoked(uint, QString)));
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationReplied"), this,
                  SLOT(OnReplied(uint, QString)));
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                  SLOT(OnClosed(uint, uint)));
    // A server that goes away takes its notifications along; the next one is asked anew.
    auto* watcher =
        new QDBusServiceWatcher(kService, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] {
        // A new server numbers its notifications afresh, so an old id could match one that belongs
        // to another program.
        m_issued.clear();
        // A probe under way is left alone, since its answer sets the state. Resetting it would let
        // a second probe start beside the first.
        if (m_state != State::Asking) {
            m_state = State::Unknown;
        }
    });
}

void FreedesktopNotifications::Probe() {
    if (m_state == State::Asking) {
        return;
    }
    if (!m_bus.isConnected()) {
        // With no bus the answer is given at once, so failed() can run before Show has returned.
        ProbeAnswered(false, {});
        return;
    }
    m_state = State::Asking;
    auto* info = new QDBusPendingCallWatcher(
        m_bus.asyncCall(Call(QStringLiteral("GetServerInformation")), kCallTimeoutMs), this);
    connect(info, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        // The watcher is still sending its signal here, so it is deleted later. As a child of this
        // object it also goes, without calling back, if this object is destroyed first.
        w->deleteLater();
        if (w->isError()) {
            ProbeAnswered(false, {});
            return;
        }
        auto* caps = new QDBusPendingCallWatcher(
            m_bus.asyncCall(Call(QStringLiteral("GetCapabilities")), kCallTimeoutMs), this);
        connect(caps, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* c) {
            c->deleteLater();
            QDBusPendingReply<QStringList> reply = *c;
            // It answered: without its capabilities it is still a server.
            ProbeAnswered(true, reply.isError() ? QStringList() : reply.value());
        });
    });
}

void FreedesktopNotifications::ProbeAnswered(bool present, const QStringList& capabilities) {
    // State and capabilities are set before the queue is worked off, because the build function
    // called by Send may ask Can().
    m_state = present ? State::Present : State::Absent;
    m_capabilities = capabilities;
    std::vector<Waiting> waiting;
    // The queue is emptied first because a callback may call Show, which can append to m_waiting
    // and would upset a loop over it.
    waiting.swap(m_waiting);
    for (const Waiting& w : waiting) {
        if (present) {
            Send(w);
        } else if (w.failed) {
            w.failed();
        }
    }
}

void FreedesktopNotifications::Show(Build build, std::function<void(uint)> shown,
                                    std::function<void()> failed) {
    Waiting w{std::move(build), std::move(shown), std::move(failed)};
    // Absent is not final: a request made then is queued and asks again. During a probe the
    // request simply joins the queue, so two calls need only one probe.
    if (m_state == State::Present) {
        Send(w);
        return;
    }
    m_waiting.push_back(std::move(w));
    Probe();
}

void FreedesktopNotifications::Send(const Waiting& w) {
    // The content is built at the moment of sending, so it can reflect changes made while the
    // request waited.
    const Notification n = w.build();
    QVariantMap hints = n.hints;
    // Inserted into a copy after the caller's hints, so it replaces an entry of the same name.
    hints.insert(QStringLiteral("desktop-entry"), kDesktopEntry);
    QDBusMessage m = Call(QStringLiteral("Notify"));
    // Order and types must match the Notify signature, hence the explicit 32-bit integer. The -1
    // leaves the display time to the server.
    m << kAppName << n.replaces << kAppIcon << n.summary << n.body << n.actions << hints
      << qint32(-1);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(m, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, w](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                QDBusPendingReply<uint> reply = *call;
                if (reply.isError()) {
                    m_state = State::Unknown; // asked again next time
                    if (w.failed) {
                        w.failed();
                    }
                    return;
                }
                // Recorded before the callback runs, so that the callback can already close the
                // notification. A replacement that returns the same id leaves one entry.
                m_issued.insert(reply.value());
                if (w.shown) {
                    w.shown(reply.value());
                }
            });
}

void FreedesktopNotifications::Close(uint id) {
    // Ids not issued here, or already reported closed, are ignored. The id stays in m_issued after
    // the call, so the server's NotificationClosed still reaches OnClosed.
    if (!m_issued.contains(id) || !m_bus.isConnected()) {
        return;
    }
    QDBusMessage m = Call(QStringLiteral("CloseNotification"));
    m << id;
    m_bus.asyncCall(m, kCallTimeoutMs);
}

void FreedesktopNotifications::OnActivationToken(uint id, const QString& token) {
    // The server's signals can also concern notifications of other programs, so the id is checked
    // here and in the slots below.
    if (m_issued.contains(id)) {
        Q_EMIT activationToken(id, token);
    }
}

void FreedesktopNotifications::OnActionInvoked(uint id, const QString& key) {
    if (m_issued.contains(id)) {
        Q_EMIT actionInvoked(id, key);
    }
}

void FreedesktopNotifications::OnReplied(uint id, const QString& text) {
    if (m_issued.contains(id)) {
        Q_EMIT replied(id, text);
    }
}

void FreedesktopNotifications::OnClosed(uint id, uint reason) {
    // remove() tells whether the id was known, so a repeated signal for a closed notification is
    // not passed on.
    if (m_issued.remove(id)) {
        Q_EMIT closed(id, reason);
    }
}
