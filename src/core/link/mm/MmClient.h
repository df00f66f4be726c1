// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/mm/MmError.h"
#include "link/mm/MmModem.h"

#include <QDBusConnection>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>

class QDBusMessage;

// Calls of ModemManager's D-Bus API on the system bus (DBUS_SYSTEM_BUS_ADDRESS is followed),
// each one blocking with a time-out: run them on a worker, never on the interface thread.
// Each client has a connection of its own, closed with it.
class MmClient {
public:
    // timeoutMs bounds each call; sending and enabling get longer (kSlowMs).
    explicit MmClient(int timeoutMs = kCallMs);
    ~MmClient();
    MmClient(const MmClient&) = delete;
    MmClient& operator=(const MmClient&) = delete;

    static constexpr int kCallMs = 20000;
    static constexpr int kSlowMs = 90000;

    static QString Service() { return QStringLiteral("org.freedesktop.ModemManager1"); }
    static QString RootPath() { return QStringLiteral("/org/freedesktop/ModemManager1"); }
    // DBUS_SYSTEM_BUS_ADDRESS, else the system bus's usual socket.
    static QString SystemBusAddress();

    // The modems ModemManager holds, in object path order.
    bool Modems(QVector<MmModem>& out, MmError& error);
    bool Enable(const QString& modem, MmError& error);
    bool ListSms(const QString& modem, QStringList& paths, MmError& error);
    bool SmsProperties(const QString& sms, QVariantMap& properties, MmError& error);
    bool DeleteSms(const QString& modem, const QString& sms, MmError& error);
    bool CreateSms(const QString& modem, const QVariantMap& properties, QString& path,
                   MmError& error);
    bool SendSms(const QString& sms, MmError& error);
    // Voice.CreateCall with the number, then Call.Start.
    bool Dial(const QString& modem, const QString& number, MmError& error);

    // The properties of Messaging.Create for one text (class 0 for flash, a validity of one
    // day, a delivery report asked for).
    static QVariantMap CreateProperties(const QString& number, const QString& text, bool flash);

    QDBusConnection& Connection() { return m_bus; }

private:
    // The call's reply; false with error set when it failed or the bus is not there.
    bool Call(const QDBusMessage& call, int timeoutMs, QDBusMessage& reply, MmError& error);

    QString m_name;
    QDBusConnection m_bus;
    int m_timeoutMs;
};
