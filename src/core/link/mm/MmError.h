// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What went wrong in a call to ModemManager: the D-Bus error's name and message as they came,
// and a readable line that names the modem.
struct MmError {
    QString name;    // "org.freedesktop.ModemManager1.Error.Core.Unauthorized", ...
    QString message; // ModemManager's own text

    bool IsSet() const { return !name.isEmpty() || !message.isEmpty(); }
    // ModemManager is not on the bus (or there is no system bus).
    bool NoService() const;
    // The object asked for is gone (a modem unplugged, an SMS deleted meanwhile).
    bool Gone() const;
    // One line for the user: what it means, then ModemManager's name and message. what names
    // the modem or the step ("the modem Nokia 6310i (350000000000001)").
    QString Describe(const QString& what) const;
};
