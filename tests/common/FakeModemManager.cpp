// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeModemManager.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace {

// Plays ModemManager on a private bus. The constructor registers the service name and one virtual
// object for the whole path tree, then moves the fake to its own thread. There handleMessage
// receives the program's calls and Answer builds the replies from the modem and SMS maps, which
// the test fills and inspects from its own thread through the public methods; m_lock guards that
// shared state. Signals go out when the test asks for them. PortEntry and the map types exist to
// give replies the D-Bus signatures a client expects.
struct PortEntry {
    QString name;
    uint type = 3; // at
};

// Writes the structure (su). The reading operator below must take the fields in the same order,
// and qDBusRegisterMetaType needs both, though the fake itself just sends ports.
QDBusArgument& operator<<(QDBusArgument& arg, const PortEntry& p) {
    arg.beginStructure();
    arg << p.name << p.type;
    arg.endStructure();
    return arg;
}
const QDBusArgument& operator>>(const QDBusArgument& arg, PortEntry& p) {
    arg.beginStructure();
    arg >> p.name >> p.type;
    arg.endStructure();
    return arg;
}

using Interfaces = QMap<QString, QVariantMap>;
using Objects = QMap<QDBusObjectPath, Interfaces>;

} // namespace

// The macro has to stand at global scope, so the unnamed namespace is closed for it and opened
// again afterwards. QList<PortEntry> needs no line, since Qt derives it from the element type.
Q_DECLARE_METATYPE(PortEntry)
Q_DECLARE_METATYPE(Interfaces)
Q_DECLARE_METATYPE(Objects)

namespace {

const QString kService = QStringLiteral("org.freedesktop.ModemManager1");
const QString kRoot = QStringLiteral("/org/freedesktop/ModemManager1");
const QString kModem = QStringLiteral("org.freedesktop.ModemManager1.Modem");
const QString kMessaging = QStringLiteral("org.freedesktop.ModemManager1.Modem.Messaging");
const QString kVoice = QStringLiteral("org.freedesktop.ModemManager1.Modem.Voice");
const QString kSms = QStringLiteral("org.freedesktop.ModemManager1.Sms");
const QString kCall = QStringLiteral("org.freedesktop.ModemManager1.Call");

// Qt hands over an a{sv} argument still packed in a QDBusArgument. A missing argument or one of
// another type gives an empty map.
QVariantMap ReadMap(const QVariant& v) {
    QVariantMap map;
    if (v.canConvert<QDBusArgument>()) {
        v.value<QDBusArgument>() >> map;
    }
    return map;
}

// Unpacks the (uv) structure into plain text that a test can compare: type 1 with the value 1440
// becomes "1,1440".
QString ValidityText(const QVariant& v) {
    if (!v.canConvert<QDBusArgument>()) {
        return QStringLiteral("not (uv)");
    }
    const QDBusArgument arg = v.value<QDBusArgument>();
    uint type = 0;
    QDBusVariant value;
    arg.beginStructure();
    arg >> type >> value;
    arg.endStructure();
    return QStringLiteral("%1,%2").arg(type).arg(value.variant().toUInt());
}

// Keeps what follows the last dot: "org.freedesktop.ModemManager1.Modem.Messaging" gives
// "Messaging". Without a dot, lastIndexOf is -1 and the whole name is kept.
QString Short(const QString& interface) {
    return interface.mid(interface.lastIndexOf(QLatin1Char('.')) + 1);
}

} // namespace

// The header declares m_name before m_bus, so the name is set when the connection is opened with
// it. If connecting or registering fails, the thread is not started and Ready() stays false.
FakeModemManager::FakeModemManager(const QString& busAddress)
    : m_name(QStringLiteral("fake-modemmanager")),
      m_bus(QDBusConnection::connectToBus(busAddress, m_name)) {
    // The types must be registered before a reply carries them, or QtDBus cannot marshal them.
    qDBusRegisterMetaType<PortEntry>();
    qDBusRegisterMetaType<QList<PortEntry>>();
    qDBusRegisterMetaType<Interfaces>();
    qDBusRegisterMetaType<Objects>();
    if (!m_bus.isConnected() || !m_bus.registerService(kService) ||
        !m_bus.registerVirtualObject(kRoot, this, QDBusConnection::SubPath)) {
        return;
    }
    // Calls are answered on the fake's thread while the test's thread waits in them.
    moveToThread(&m_thread);
    // The thread's default run() is an event loop, which is what delivers the calls to this
    // object.
    m_thread.start();
    m_ready = true;
}

// Leaves the bus first so that no new calls are routed here, then ends the thread, because a
// QThread must not be destroyed while running. If the constructor gave up early, quit() and wait()
// have nothing to do.
FakeModemManager::~FakeModemManager() {
    m_bus.unregisterObject(kRoot, QDBusConnection::UnregisterTree);
    m_bus.unregisterService(kService);
    QDBusConnection::disconnectFromBus(m_name);
    m_thread.quit();
    m_thread.wait();
}

QString FakeModemManager::AddModem(const QVariantMap& modem, bool messaging, bool voice) {
    QMutexLocker hold(&m_lock);
    // Numbered by the modems present: the first is /Modem/0, the next /Modem/1.
    const QString path = kRoot + QStringLiteral("/Modem/%1").arg(m_modems.size());
    Modem m;
    m.properties = modem;
    m.messaging = messaging;
    m.voice = voice;
    m_modems.insert(path, m);
    return path;
}

QString FakeModemManager::AddSms(const QString& modem, const QVariantMap& properties) {
    QMutexLocker hold(&m_lock);
    // Messaging.Create draws from the same counter, so listed and created messages cannot share a
    // path, and the path of a deleted one is not used again.
    const QString path = kRoot + QStringLiteral("/SMS/%1").arg(m_nextSms++);
    m_sms.insert(path, properties);
    // The modem should be a path that AddModem gave, since operator[] makes a new entry for an
    // unknown one.
    m_modems[modem].sms.append(path);
    return path;
}

QString FakeModemManager::Announce(const QString& modem, const QVariantMap& properties) {
    // AddSms has stored the message and released the lock before the signal goes out, so a
    // receiver that asks for it at once finds it.
    const QString path = AddSms(modem, properties);
    QDBusMessage added = QDBusMessage::createSignal(modem, kMessaging, QStringLiteral("Added"));
    added << QVariant::fromValue(QDBusObjectPath(path)) << true;
    m_bus.send(added);
    return path;
}

// Changes the stored value without telling anyone. EmitStateChanged does the reverse: it sends a
// signal and leaves the stored State alone, so a test that needs both makes both calls, this one
// first.
void FakeModemManager::SetSmsProperty(const QString& path, const QString& name,
                                      const QVariant& value) {
    QMutexLocker hold(&m_lock);
    m_sms[path].insert(name, value);
}

void FakeModemManager::EmitStateChanged(const QString& path, uint state) {
    QDBusMessage changed =
        QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("PropertiesChanged"));
    // The three arguments of PropertiesChanged: the interface, the changed values and the names of
    // invalidated properties, here none.
    changed << kSms << QVariantMap{{QStringLiteral("State"), state}} << QStringList();
    m_bus.send(changed);
}

void FakeModemManager::FailNext(const QString& method, const QString& errorName,
                                const QString& message) {
    QMutexLocker hold(&m_lock);
    // Keyed by the short form that Answer builds, such as "Messaging.Delete". One error is held
    // per method, so a second one set before the call replaces the first.
    m_failNext.insert(method, {errorName, message});
}

QStringList FakeModemManager::SmsPaths(const QString& modem) const {
    QMutexLocker hold(&m_lock);
    // value() gives an empty list for an unknown modem and adds no entry. The copy stays valid for
    // the test while further calls change the original.
    return m_modems.value(modem).sms;
}

QVariantMap FakeModemManager::Sms(const QString& path) const {
    QMutexLocker hold(&m_lock);
    return m_sms.value(path);
}

// In the order of the Create calls; a later Messaging.Delete does not take a record out.
QVector<FakeModemManager::Created> FakeModemManager::CreatedMessages() const {
    QMutexLocker hold(&m_lock);
    return m_created;
}

QStringList FakeModemManager::Calls() const {
    QMutexLocker hold(&m_lock);
    return m_calls;
}

QStringList FakeModemManager::Dialled() const {
    QMutexLocker hold(&m_lock);
    return m_dialled;
}

int FakeModemManager::EnableCalls() const {
    QMutexLocker hold(&m_lock);
    return m_enables;
}

QString FakeModemManager::introspect(const QString& path) const {
    return QString();
}

bool FakeModemManager::handleMessage(const QDBusMessage& message,
                                     const QDBusConnection& connection) {
    QDBusMessage reply;
    if (!Answer(message, reply)) {
        // False tells QtDBus that the call was not handled here.
        return false;
    }
    // Answer has released the lock by now. send() is not const, so it is called on a copy, which
    // stands for the same connection.
    QDBusConnection(connection).send(reply);
    return true;
}

// Called with m_lock held by Answer. It must not lock again, as a QMutex is not recursive and the
// thread would wait for itself.
QDBusMessage FakeModemManager::ManagedObjects(const QDBusMessage& message) const {
    Objects objects;
    for (auto it = m_modems.cbegin(); it != m_modems.cend(); ++it) {
        Interfaces interfaces;
        QVariantMap modem = it->properties;
        QList<PortEntry> ports;
        // Tests give the ports as plain names; the reply needs structures, so "ttyUSB0" becomes
        // ("ttyUSB0", 3). Without "Ports" the list is sent empty.
        for (const QString& name : modem.value(QStringLiteral("Ports")).toStringList()) {
            ports.append(PortEntry{name});
        }
        modem.insert(QStringLiteral("Ports"), QVariant::fromValue(ports));
        interfaces.insert(kModem, modem);
        // An interface is listed just when the modem has it, so a client can tell a modem without
        // messaging by its absence.
        if (it->messaging) {
            interfaces.insert(kMessaging, QVariantMap{{QStringLiteral("DefaultStorage"), 2u}});
        }
        if (it->voice) {
            interfaces.insert(kVoice, QVariantMap{{QStringLiteral("EmergencyOnly"), false}});
        }
        objects.insert(QDBusObjectPath(it.key()), interfaces);
    }
    // The object tree is flat: messages stand beside the modems under their own paths, whichever
    // modem they belong to.
    for (auto it = m_sms.cbegin(); it != m_sms.cend(); ++it) {
        objects.insert(QDBusObjectPath(it.key()), Interfaces{{kSms, it.value()}});
    }
    return message.createReply(QVariant::fromValue(objects));
}

// Holds the lock for the whole answer, so a call sees and changes the state in one piece. A
// planned error comes before the normal handling; false leaves reply unset.
bool FakeModemManager::Answer(const QDBusMessage& message, QDBusMessage& reply) {
    QMutexLocker hold(&m_lock);
    const QString path = message.path();
    const QString method = Short(message.interface()) + QLatin1Char('.') + message.member();
    const QVariantList args = message.arguments();
    // Logged before anything is decided, so calls that fail or are not handled appear in Calls()
    // too.
    m_calls.append(method + QLatin1Char(' ') + path);
    const auto fail = m_failNext.find(method);
    if (fail != m_failNext.end()) {
        // The reply is built before the entry is erased, as fail points into the map. The error is
        // used up by this one call, which changes nothing in the modem or SMS maps.
        reply = message.createErrorReply(fail->first, fail->second);
        m_failNext.erase(fail);
        return true;
    }
    if (method == QLatin1String("ObjectManager.GetManagedObjects") && path == kRoot) {
        reply = ManagedObjects(message);
        return true;
    }
    if (method == QLatin1String("Properties.GetAll") && m_sms.contains(path)) {
        reply = message.createReply(m_sms.value(path));
        return true;
    }
    if (m_modems.contains(path)) {
        Modem& modem = m_modems[path];
        if (method == QLatin1String("Modem.Enable")) {
            ++m_enables;
            // The literal's type decides the D-Bus type: 6 is sent as a signed integer, while the
            // SMS states, such as 5u, go out unsigned.
            modem.properties.insert(QStringLiteral("State"), 6);
            reply = message.createReply();
            return true;
        }
        if (method == QLatin1String("Messaging.List") && modem.messaging) {
            QList<QDBusObjectPath> list;
            for (const QString& sms : modem.sms) {
                list.append(QDBusObjectPath(sms));
            }
            reply = message.createReply(QVariant::fromValue(list));
            return true;
        }
        if (method == QLatin1String("Messaging.Delete") && modem.messaging) {
            const QString sms = args.value(0).value<QDBusObjectPath>().path();
            // A path that is not in this modem's list, or a missing argument, which reads as an
            // empty path, ends in NotFound.
            if (!modem.sms.removeOne(sms)) {
                reply = message.createErrorReply(
                    QStringLiteral("org.freedesktop.ModemManager1.Error.Core.NotFound"),
                    QStringLiteral("No SMS found with path '%1'").arg(sms));
                return true;
            }
            m_sms.remove(sms);
            reply = message.createReply();
            return true;
        }
        if (method == QLatin1String("Messaging.Create") && modem.messaging) {
            Created created;
            created.properties = ReadMap(args.value(0));
            if (created.properties.contains(QStringLiteral("validity"))) {
                created.properties[QStringLiteral("validity")] =
                    ValidityText(created.properties.value(QStringLiteral("validity")));
            }
            const QString sms = kRoot + QStringLiteral("/SMS/%1").arg(m_nextSms++);
            // The new object takes number and text from the lower-case keys of the request and
            // offers them under capitalised property names; the other values are fixed.
            m_sms.insert(sms, {{QStringLiteral("PduType"), 2u},
                               {QStringLiteral("State"), 0u},
                               {QStringLiteral("Number"), created.properties.value("number")},
                               {QStringLiteral("Text"), created.properties.value("text")},
                               {QStringLiteral("Storage"), 0u},
                               {QStringLiteral("DeliveryState"), 0x100u}});
            modem.sms.append(sms);
            // Taken before the append, so size() is the index the record is about to get: 0 for
            // the first.
            m_createdIndex.insert(sms, int(m_created.size()));
            m_created.append(created);
            reply = message.createReply(QVariant::fromValue(QDBusObjectPath(sms)));
            return true;
        }
        if (method == QLatin1String("Voice.CreateCall") && modem.voice) {
            m_dialled.append(ReadMap(args.value(0)).value(QStringLiteral("number")).toString());
            // Every call gets the path /Call/1 and no call object is kept; the number is recorded
            // in m_dialled for the test.
            reply = message.createReply(
                QVariant::fromValue(QDBusObjectPath(kRoot + QStringLiteral("/Call/1"))));
            return true;
        }
    }
    if (method == QLatin1String("Sms.Send") && m_sms.contains(path)) {
        // The stored properties change before the reply is sent, so a client that reads them after
        // Send returns sees the new State and a MessageReference counted up from 1.
        m_sms[path].insert(QStringLiteral("State"), 5u);
        m_sms[path].insert(QStringLiteral("MessageReference"), uint(m_nextReference++));
        m_created[m_createdIndex.value(path)].sent = true;
        reply = message.createReply();
        return true;
    }
    // Answered for any path, as calls are not tracked.
    if (method == QLatin1String("Call.Start")) {
        reply = message.createReply();
        return true;
    }
    return false;
}
