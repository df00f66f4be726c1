// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>

// One modem object of ModemManager as the program uses it, read from the interfaces and
// properties its object manager gives for the object. Pure: the D-Bus client converts the
// nested D-Bus values first (Ports becomes a list of port names).
struct MmModem {
    QString path;
    QString manufacturer;
    QString model;
    QString revision;
    QString equipmentId; // the IMEI of a GSM modem
    QString primaryPort;
    QStringList ports;
    int state = 0;           // MMModemState
    uint unlockRequired = 0; // MMModemLock
    bool messaging = false;  // has the Messaging interface
    bool voice = false;      // has the Voice interface

    // interfaces: interface name -> its properties. Not a modem (no Modem interface): path empty.
    static MmModem FromInterfaces(const QString& path,
                                  const QMap<QString, QVariantMap>& interfaces);

    // "ModemManager: Manufacturer Model (IMEI)", as the connection page lists it.
    QString Label() const;
    // "mm:IMEI", or "mm:PATH" for a modem without an equipment identifier.
    QString DeviceName() const;
    // selector: what follows "mm:"; empty matches any modem that can do messaging.
    bool Matches(const QString& selector) const;
    // One of its ports is this device ("/dev/ttyUSB2" or "ttyUSB2").
    bool HoldsPort(const QString& device) const;
    // Its SIM waits for a PIN or PUK (or another lock code) before anything else.
    bool Locked() const;
    // "disabled", "registered", ...
    static QString StateName(int state);
    // "SIM PIN", "SIM PUK", ...
    static QString LockName(uint lock);

    static QString ModemInterface();
    static QString MessagingInterface();
    static QString VoiceInterface();
    static QString SmsInterface();
};

// The modems an object manager listing gives, in object path order; selector as Matches.
// Gives the one selector picks: the first match, or -1.
int PickModem(const QVector<MmModem>& modems, const QString& selector);
