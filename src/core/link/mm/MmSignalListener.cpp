// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/mm/MmSignalListener.h"

#include "link/mm/MmClient.h"
#include "link/mm/MmModem.h"
#include "link/mm/MmSms.h"

#include <QAtomicInt>
#include <QDBusArgument>
#include <QDBusConnection>

namespace {

const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

QString NextName() {
    static QAtomicInt counter;
    return QStringLiteral("mrsms-mm-watch-%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

MmSignalListener::MmSignalListener() : m_name(NextName()) {}

MmSignalListener::~MmSignalListener() {
    QDBusConnection::disconnectFromBus(m_name);
}

void MmSignalListener::Begin() {
    QDBusConnection bus = QDBusConnection::connectToBus(MmClient::SystemBusAddress(), m_name);
    if (!bus.isConnected()) {
        Q_EMIT listening(false, QStringLiteral("no system bus to hear ModemManager on (%1)")
                                    .arg(bus.lastError().message()));
        return;
    }
    // From any sender: a match on ModemManager's name is refused while it is not running, and
    // a signal that is not its own costs one retrieval, which asks ModemManager itself.
    const bool added = bus.connect(QString(), QString(), MmModem::MessagingInterface(),
                                   QStringLiteral("Added"), this, SLOT(OnAdded(QDBusMessage)));
    const bool changed =
        bus.connect(QString(), QString(), kProperties, QStringLiteral("PropertiesChanged"),
                    QStringList{MmModem::SmsInterface()}, QString(), this,
                    SLOT(OnPropertiesChanged(QDBusMessage)));
    Q_EMIT listening(added && changed,
                     added && changed ? QString()
                                      : QStringLiteral("the bus refused to pass on ModemManager's "
                                                       "signals (%1)")
                                            .arg(bus.lastError().message()));
}

void MmSignalListener::OnAdded(const QDBusMessage& message) {
    const QVariantList args = message.arguments();
    if (args.size() == 2 && args.at(1).toBool()) {
        Q_EMIT arrived(args.at(0).value<QDBusObjectPath>().path());
    }
}

void MmSignalListener::OnPropertiesChanged(const QDBusMessage& message) {
    const QVariantList args = message.arguments();
    if (args.value(0).toString() != MmModem::SmsInterface()) {
        return;
    }
    QVariantMap changed;
    const QVariant value = args.value(1);
    if (value.canConvert<QDBusArgument>()) {
        value.value<QDBusArgument>() >> changed;
    } else {
        changed = value.toMap();
    }
    if (changed.contains(QStringLiteral("State")) &&
        changed.value(QStringLiteral("State")).toUInt() == MmSms::kReceived) {
        Q_EMIT arrived(message.path());
    }
}
