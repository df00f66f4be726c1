// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// The entries of the connection page's port list. The stored Connection is always one of
// them (a port of a listed kind that is not there now is marked "(not present)"; a typed
// device is shown as typed), so that opening the page and closing it again never switches the
// program to another port.
class PortChoices {
public:
    struct Port {
        QString device;      // as found: /dev/ttyUSB0, /dev/rfcomm0, demo:
        QString description; // what the system says of it, may be empty
    };
    struct Entry {
        QString device;  // the name written to Connection when this entry is chosen
        QString display; // the combo text
        bool present = true;
    };

    // ports: the devices there now, in order; stored: the Connection setting.
    PortChoices(const QList<Port>& ports, const QString& stored);

    const QList<Entry>& Entries() const { return m_entries; }
    int StoredIndex() const { return m_storedIndex; }
    // The device an entry or a typed text stands for: the entry whose combo text it is, else
    // the text itself (a tcp:HOST:PORT typed by the user), trimmed.
    QString DeviceFor(const QString& comboText) const;

    static QString DisplayFor(const Port& port);
    // A serial, Bluetooth or infrared port (/dev/ttyUSB0, /dev/rfcomm0): the kinds the
    // system's port list shows.
    static bool IsListedKind(const QString& device);

private:
    QList<Entry> m_entries;
    int m_storedIndex = -1;
};
