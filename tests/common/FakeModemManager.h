// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QMap>
#include <QMutex>
#include <QPair>
#include <QThread>
#include <QVariantMap>
#include <QVector>

// ModemManager's D-Bus API as far as the program uses it, served on a private bus from a
// thread of its own: the object manager, modems (Modem, Messaging, Voice), SMS objects
// (properties, Send), Create/List/Delete, Enable, CreateCall/Start, and the Added signal.
// Answers the program's blocking calls while the test waits in them. Calls can be made to fail
// with a D-Bus error of one's choosing.
class FakeModemManager : public QDBusVirtualObject {
public:
    struct Created {
        QVariantMap properties; // as Create got them; "validity" as "type,minutes"
        bool sent = false;
    };

    explicit FakeModemManager(const QString& busAddress);
    ~FakeModemManager() override;

    bool Ready() const { return m_ready; }

    // Adds a modem; its properties are those of the Modem interface ("Ports" as names).
    QString AddModem(const QVariantMap& modem, bool messaging = true, bool voice = false);
    // Adds an SMS object to the modem (as one listed from the phone); gives its path.
    QString AddSms(const QString& modem, const QVariantMap& properties);
    // Adds one and says so with Messaging.Added(path, received = true).
    QString Announce(const QString& modem, const QVariantMap& properties);
    // Changes a property of an SMS object (a status report came for it, ...).
    void SetSmsProperty(const QString& path, const QString& name, const QVariant& value);
    // Says that the SMS object's State changed (PropertiesChanged of its Sms interface).
    void EmitStateChanged(const QString& path, uint state);
    // The next call of interface.method fails with this error.
    void FailNext(const QString& method, const QString& errorName, const QString& message);

    QStringList SmsPaths(const QString& modem) const;
    QVariantMap Sms(const QString& path) const;
    QVector<Created> CreatedMessages() const;
    QStringList Calls() const; // methods called, "Messaging.Delete /org/...", in order
    QStringList Dialled() const;
    int EnableCalls() const;

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    bool Answer(const QDBusMessage& message, QDBusMessage& reply);
    QDBusMessage ManagedObjects(const QDBusMessage& message) const;

    struct Modem {
        QVariantMap properties;
        bool messaging = true;
        bool voice = false;
        QStringList sms;
    };

    mutable QMutex m_lock;
    QThread m_thread;
    QString m_name;
    QDBusConnection m_bus;
    bool m_ready = false;
    QMap<QString, Modem> m_modems;
    QMap<QString, QVariantMap> m_sms;
    QMap<QString, QPair<QString, QString>> m_failNext;
    QVector<Created> m_created;
    QMap<QString, int> m_createdIndex; // sms path -> m_created
    QStringList m_calls;
    QStringList m_dialled;
    int m_enables = 0;
    int m_nextSms = 1;
    int m_nextReference = 1;
};
