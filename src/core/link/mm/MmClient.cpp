// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/mm/MmClient.h"

#include <QAtomicInt>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace {

// Talks to ModemManager by building one D-Bus message per request and passing it through Call,
// which blocks for the reply and turns failures into an MmError. Modems supplies the object paths
// that the other requests take as their modem argument. Sending a text takes three steps:
// CreateProperties builds the map, CreateSms makes the message object and returns its path, and
// SendSms sends that object. Replies with containers arrive as a QDBusArgument and are unpacked
// here into Qt types.
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kObjectManager = QStringLiteral("org.freedesktop.DBus.ObjectManager");
const QString kCallInterface = QStringLiteral("org.freedesktop.ModemManager1.Call");
constexpr uint kValidityRelative = 1;
constexpr uint kOneDayMinutes = 24 * 60;

} // namespace

// Read at every connect (libdbus reads it once per process), so that a program or a test that
// points it at a private bus gets that bus.
QString MmClient::SystemBusAddress() {
    const QByteArray address = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
    // A variable that is set but empty counts as not set.
    return address.isEmpty() ? QStringLiteral("unix:path=/var/run/dbus/system_bus_socket")
                             : QString::fromLocal8Bit(address);
}

namespace {

// Qt keeps connections by name and would hand back an existing one for a name already in use, so
// each client needs a fresh name. The counter gives its old value: "mrsms-mm-0", then
// "mrsms-mm-1". Being atomic, it works from several threads.
QString NextName() {
    static QAtomicInt counter;
    return QStringLiteral("mrsms-mm-%1").arg(counter.fetchAndAddRelaxed(1));
}

// Ports come as a(su): the names are what the program compares.
QStringList PortNames(const QVariant& value) {
    QStringList names;
    // A modem without the property gives an invalid value, and so an empty list.
    if (!value.canConvert<QDBusArgument>()) {
        return names;
    }
    const QDBusArgument arg = value.value<QDBusArgument>();
    if (arg.currentType() != QDBusArgument::ArrayType) {
        return names;
    }
    arg.beginArray();
    while (!arg.atEnd()) {
        QString name;
        uint type = 0;
        arg.beginStructure();
        // The type is not used, but it has to be read to get past it in the structure.
        arg >> name >> type;
        arg.endStructure();
        names.append(name);
    }
    arg.endArray();
    return names;
}

// Reads the map from interface name to properties at the argument's current position and leaves
// the position just after it, so that the caller can close its own map entry.
QMap<QString, QVariantMap> ReadInterfaces(const QDBusArgument& arg) {
    QMap<QString, QVariantMap> interfaces;
    arg.beginMap();
    while (!arg.atEnd()) {
        QString name;
        QVariantMap properties;
        arg.beginMapEntry();
        arg >> name >> properties;
        arg.endMapEntry();
        interfaces.insert(name, properties);
    }
    arg.endMap();
    return interfaces;
}

// A reply without arguments, or with one of another type, gives an empty path rather than an
// error.
QString PathOf(const QDBusMessage& reply) {
    return reply.arguments().value(0).value<QDBusObjectPath>().path();
}

} // namespace

// m_bus is opened under m_name, so m_name has to stay declared ahead of it in the class. A failed
// connection is not reported here but by the first Call.
MmClient::MmClient(int timeoutMs)
    : m_name(NextName()), m_bus(QDBusConnection::connectToBus(SystemBusAddress(), m_name)),
      m_timeoutMs(timeoutMs) {}

MmClient::~MmClient() {
    // Takes the name out of Qt's table; the connection itself closes once no QDBusConnection, such
    // as m_bus, refers to it.
    QDBusConnection::disconnectFromBus(m_name);
}

bool MmClient::Call(const QDBusMessage& call, int timeoutMs, QDBusMessage& reply, MmError& error) {
    if (!m_bus.isConnected()) {
        // Qt may have no valid error for the lost connection, so a name and a text are supplied to
        // keep the MmError from being empty.
        const QDBusError why = m_bus.lastError();
        error.name =
            why.isValid() ? why.name() : QStringLiteral("org.freedesktop.DBus.Error.NoServer");
        error.message = why.isValid() ? why.message() : QStringLiteral("no system bus");
        return false;
    }
    reply = m_bus.call(call, QDBus::Block, timeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        error.name = reply.errorName();
        error.message = reply.errorMessage();
        return false;
    }
    // Neither an error nor a reply, so there are no arguments to read.
    if (reply.type() != QDBusMessage::ReplyMessage) {
        error.name = QStringLiteral("org.freedesktop.DBus.Error.NoReply");
        error.message = QStringLiteral("no reply");
        return false;
    }
    return true;
}

bool MmClient::Modems(QVector<MmModem>& out, MmError& error) {
    // Cleared before the call, so a failure does not leave an earlier list behind.
    out.clear();
    QDBusMessage reply;
    const QDBusMessage call = QDBusMessage::createMethodCall(Service(), RootPath(), kObjectManager,
                                                             QStringLiteral("GetManagedObjects"));
    if (!Call(call, m_timeoutMs, reply, error)) {
        return false;
    }
    const QDBusArgument arg = reply.arguments().value(0).value<QDBusArgument>();
    // Checked before unpacking because the reads below depend on this exact shape: object path,
    // then interface name, then property name and value.
    if (arg.currentSignature() != QLatin1String("a{oa{sa{sv}}}")) {
        error.name = QStringLiteral("org.freedesktop.DBus.Error.InvalidSignature");
        error.message = QStringLiteral("GetManagedObjects gave %1").arg(arg.currentSignature());
        return false;
    }
    arg.beginMap();
    while (!arg.atEnd()) {
        QDBusObjectPath path;
        arg.beginMapEntry();
        arg >> path;
        QMap<QString, QVariantMap> interfaces = ReadInterfaces(arg);
        arg.endMapEntry();
        auto modem = interfaces.find(MmModem::ModemInterface());
        // An object without the modem interface is passed over. Its map entry has already been
        // read and closed, so the loop can go on.
        if (modem == interfaces.end()) {
            continue;
        }
        (*modem)[QStringLiteral("Ports")] = PortNames(modem->value(QStringLiteral("Ports")));
        // The ports in the map were replaced by plain names just above, so FromInterfaces gets a
        // string list instead of a raw D-Bus argument.
        out.append(MmModem::FromInterfaces(path.path(), interfaces));
    }
    arg.endMap();
    // Paths compare as text, not by number: one ending in "/10" comes before one ending in "/2".
    std::sort(out.begin(), out.end(),
              [](const MmModem& a, const MmModem& b) { return a.path < b.path; });
    return true;
}

bool MmClient::Enable(const QString& modem, MmError& error) {
    QDBusMessage call = QDBusMessage::createMethodCall(Service(), modem, MmModem::ModemInterface(),
                                                       QStringLiteral("Enable"));
    call << true;
    QDBusMessage reply;
    // Enabling gets the longer limit, 90 seconds instead of the 20 that are the default for other
    // calls.
    return Call(call, kSlowMs, reply, error);
}

bool MmClient::ListSms(const QString& modem, QStringList& paths, MmError& error) {
    paths.clear();
    const QDBusMessage call = QDBusMessage::createMethodCall(
        Service(), modem, MmModem::MessagingInterface(), QStringLiteral("List"));
    QDBusMessage reply;
    if (!Call(call, m_timeoutMs, reply, error)) {
        return false;
    }
    const QDBusArgument arg = reply.arguments().value(0).value<QDBusArgument>();
    // The reply is an array of object paths, a D-Bus type of its own, so it is read as such and
    // then turned into strings.
    QList<QDBusObjectPath> list;
    arg >> list;
    for (const QDBusObjectPath& p : list) {
        paths.append(p.path());
    }
    return true;
}

bool MmClient::SmsProperties(const QString& sms, QVariantMap& properties, MmError& error) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(Service(), sms, kProperties, QStringLiteral("GetAll"));
    // GetAll belongs to the general properties interface and is told by this argument which
    // interface's properties to return.
    call << MmModem::SmsInterface();
    QDBusMessage reply;
    if (!Call(call, m_timeoutMs, reply, error)) {
        return false;
    }
    const QDBusArgument arg = reply.arguments().value(0).value<QDBusArgument>();
    arg >> properties;
    return true;
}

bool MmClient::DeleteSms(const QString& modem, const QString& sms, MmError& error) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        Service(), modem, MmModem::MessagingInterface(), QStringLiteral("Delete"));
    // Wrapped as an object path because a plain string would go out with a different D-Bus type.
    call << QVariant::fromValue(QDBusObjectPath(sms));
    QDBusMessage reply;
    return Call(call, m_timeoutMs, reply, error);
}

QVariantMap MmClient::CreateProperties(const QString& number, const QString& text, bool flash) {
    QVariantMap p;
    p.insert(QStringLiteral("number"), number);
    p.insert(QStringLiteral("text"), text);
    p.insert(QStringLiteral("delivery-report-request"), true);
    QDBusArgument validity;
    validity.beginStructure();
    // A structure of the kind of validity and a variant with its value: 24 * 60 = 1440 minutes.
    // Both numbers are unsigned, as the constants are declared, and that type goes into the
    // message.
    validity << kValidityRelative << QDBusVariant(kOneDayMinutes);
    validity.endStructure();
    p.insert(QStringLiteral("validity"), QVariant::fromValue(validity));
    // An ordinary text leaves the key out altogether; class 0 is what makes it a flash message.
    if (flash) {
        p.insert(QStringLiteral("class"), 0);
    }
    return p;
}

// Makes the message object without sending it. The path is set only on success and is what SendSms
// expects.
bool MmClient::CreateSms(const QString& modem, const QVariantMap& properties, QString& path,
                         MmError& error) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        Service(), modem, MmModem::MessagingInterface(), QStringLiteral("Create"));
    call << properties;
    QDBusMessage reply;
    if (!Call(call, m_timeoutMs, reply, error)) {
        return false;
    }
    path = PathOf(reply);
    return true;
}

bool MmClient::SendSms(const QString& sms, MmError& error) {
    const QDBusMessage call = QDBusMessage::createMethodCall(
        Service(), sms, MmModem::SmsInterface(), QStringLiteral("Send"));
    QDBusMessage reply;
    // The send is waited for under the longer limit, since the network may take its time.
    return Call(call, kSlowMs, reply, error);
}

bool MmClient::Dial(const QString& modem, const QString& number, MmError& error) {
    QDBusMessage create = QDBusMessage::createMethodCall(
        Service(), modem, MmModem::VoiceInterface(), QStringLiteral("CreateCall"));
    QVariantMap properties;
    properties.insert(QStringLiteral("number"), number);
    create << properties;
    QDBusMessage reply;
    if (!Call(create, m_timeoutMs, reply, error)) {
        return false;
    }
    // The first reply holds the path of the new call object. It is read here, before the second
    // call overwrites reply.
    const QDBusMessage start = QDBusMessage::createMethodCall(
        Service(), PathOf(reply), kCallInterface, QStringLiteral("Start"));
    return Call(start, kSlowMs, reply, error);
}
