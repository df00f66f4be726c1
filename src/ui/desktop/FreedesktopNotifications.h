// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <vector>

// The desktop's notification server (org.freedesktop.Notifications on the session bus), asked
// only with calls that do not wait: whether one answers (GetServerInformation), what it can do
// (GetCapabilities), Notify and CloseNotification, each given up after a few seconds. Its
// signals are passed on only for notifications issued here.
class FreedesktopNotifications : public QObject {
    Q_OBJECT
public:
    struct Notification {
        QString summary;
        QString body;
        QStringList actions; // key, label, key, label, ...
        QVariantMap hints;   // "desktop-entry" is added
        uint replaces = 0;
    };
    enum class State { Unknown, Asking, Present, Absent };

    explicit FreedesktopNotifications(const QDBusConnection& bus, QObject* parent = nullptr);

    // Asks whether a server answers, unless that is being asked.
    void Probe();
    State CurrentState() const { return m_state; }
    bool Can(const QString& capability) const { return m_capabilities.contains(capability); }

    // Shows what build gives once the server is known to answer (so that it can use the
    // server's capabilities): shown(id) then, else failed() (no server, an error, no answer in
    // time). A server not known to answer is asked first.
    using Build = std::function<Notification()>;
    void Show(Build build, std::function<void(uint)> shown, std::function<void()> failed);
    void Close(uint id);

Q_SIGNALS:
    // The token that lets the window take the focus for the action that follows (Wayland).
    void activationToken(uint id, const QString& token);
    void actionInvoked(uint id, const QString& key);
    void replied(uint id, const QString& text);
    void closed(uint id, uint reason);

private Q_SLOTS:
    void OnActivationToken(uint id, const QString& token);
    void OnActionInvoked(uint id, const QString& key);
    void OnReplied(uint id, const QString& text);
    void OnClosed(uint id, uint reason);

private:
    struct Waiting {
        Build build;
        std::function<void(uint)> shown;
        std::function<void()> failed;
    };
    void ProbeAnswered(bool present, const QStringList& capabilities);
    void Send(const Waiting& w);

    QDBusConnection m_bus;
    State m_state = State::Unknown;
    QStringList m_capabilities;
    std::vector<Waiting> m_waiting;
    QSet<uint> m_issued;
};
