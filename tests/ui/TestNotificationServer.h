// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <vector>

// A notification server for the tests: it answers as org.freedesktop.Notifications on the bus
// it is registered on, records every Notify and CloseNotification, and sends the signals a user
// would cause (an action clicked, a reply typed, the notification dismissed).
class TestNotificationServer : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Call {
        QString app;
        uint replaces = 0;
        QString icon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int timeout = 0;
        uint id = 0;
        // The action keys, without their labels.
        QStringList Keys() const;
    };

    explicit TestNotificationServer(QStringList capabilities, QObject* parent = nullptr);
    bool Register(QDBusConnection bus);

    void Click(uint id, const QString& key, const QString& token = QString()) {
        if (!token.isEmpty()) {
            Q_EMIT ActivationToken(id, token);
        }
        Q_EMIT ActionInvoked(id, key);
    }
    void Reply(uint id, const QString& text) { Q_EMIT NotificationReplied(id, text); }
    void Dismiss(uint id) { Q_EMIT NotificationClosed(id, 2); }

    std::vector<Call> calls;
    QList<uint> closedByClient;
    // Notify is taken but never answered, as by a server that hangs.
    bool hang = false;

public Q_SLOTS:
    QStringList GetCapabilities();
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion);
    uint Notify(const QString& app, uint replaces, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints,
                int timeout);
    void CloseNotification(uint id);

Q_SIGNALS:
    void NotificationClosed(uint id, uint reason);
    void ActivationToken(uint id, const QString& token);
    void ActionInvoked(uint id, const QString& key);
    void NotificationReplied(uint id, const QString& text);

private:
    QStringList m_capabilities;
    uint m_next = 1;
};
