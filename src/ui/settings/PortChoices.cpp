// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/PortChoices.h"

#include "link/devices/DeviceNames.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {
// Turns the ports found and the stored Connection into combo entries, each pairing a text with the
// device name to write. The first port that matches the stored name takes over its spelling;
// without a match the stored name gets an entry of its own in front. m_storedIndex thus stays -1
// only for a blank stored name. DeviceFor leads back from the combo text to the device.
bool SameDevice(const QString& stored, const QString& device) {
    return stored.compare(device, Qt::CaseInsensitive) == 0 ||
           DeviceNames::MapHandheldName(stored) == device;
}
} // namespace

// The whole name must fit, with a number at the end: /dev/ttyUSB0 does, while /dev/pts/3 and
// /dev/tty do not.
bool PortChoices::IsListedKind(const QString& device) {
    static const QRegularExpression serial(
        QStringLiteral("^/dev/(tty[A-Za-z]+|rfcomm|ircomm)[0-9]+$"));
    return serial.match(device).hasMatch();
}

// Built-in words only fill in for a blank description: /dev/rfcomm0 becomes "/dev/rfcomm0 -
// Bluetooth", while /dev/ttyUSB0 stays bare.
QString PortChoices::DisplayFor(const Port& port) {
    QString description = port.description.trimmed();
    if (description.isEmpty()) {
        if (port.device.startsWith(QLatin1String("/dev/rfcomm"))) {
            description = QCoreApplication::translate("PortChoices", "Bluetooth");
        } else if (port.device.startsWith(QLatin1String("/dev/ircomm"))) {
            description = QStringLiteral("InfraRed");
        } else if (port.device == QLatin1String("demo:")) {
            description = QCoreApplication::translate("PortChoices", "virtual phone");
        }
    }
    return description.isEmpty() ? port.device : port.device + QStringLiteral(" - ") + description;
}

PortChoices::PortChoices(const QList<Port>& ports, const QString& stored) {
    const QString wanted = stored.trimmed();
    for (const Port& port : ports) {
        Entry entry{port.device, DisplayFor(port), true};
        // The index test lets one port at most take the stored name; later matches keep their own.
        if (m_storedIndex < 0 && !wanted.isEmpty() && SameDevice(wanted, port.device)) {
            // Keep the stored spelling (BTC1: stays BTC1:): choosing it again changes nothing.
            entry.device = wanted;
            if (wanted != port.device) {
                entry.display += QStringLiteral(" (") + wanted + QLatin1Char(')');
            }
            m_storedIndex = int(m_entries.size());
        }
        m_entries.append(entry);
    }
    if (m_storedIndex < 0 && !wanted.isEmpty()) {
        const QString mapped = DeviceNames::MapHandheldName(wanted);
        QString display = wanted;
        if (mapped != wanted) {
            display += QStringLiteral(" = ") + mapped;
        }
        // Only a port of a kind the list shows can be missing from it; a typed device (a pty,
        // tcp:HOST:PORT) is never listed and is shown as it was typed.
        if (IsListedKind(mapped)) {
            display += QCoreApplication::translate("PortChoices", " (not present)");
        }
        // Going in front shifts the other entries, which is harmless as no index has been kept
        // yet.
        m_entries.prepend(Entry{wanted, display, false});
        m_storedIndex = 0;
    }
}

// The text must equal an entry's exactly; once edited it counts as a typed device name.
QString PortChoices::DeviceFor(const QString& comboText) const {
    for (const Entry& entry : m_entries) {
        if (entry.display == comboText) {
            return entry.device;
        }
    }
    return comboText.trimmed();
}
