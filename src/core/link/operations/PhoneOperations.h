// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/DataPaths.h"

#include <QString>
#include <QStringList>

class CIrdaPort;
class CSMSConnection;
class Clock;
class OperationControl;
class UserInterface;

// The connection page's phone operations and the dialer's dial, each one user command with a
// link of its own: open, talk, close, and a message box with the outcome.
class PhoneOperations {
public:
    PhoneOperations(const DataPaths& paths, UserInterface& ui, Clock& clock);

    // Device used instead of the Connection setting (mrsms-cli --device).
    void SetDevice(const QString& device) { m_device = device; }
    // Cancel of the running command: seen at every wait slice, a cancelled command ends with
    // "Cancelled" on the status line and no box. Null: never cancelled.
    void SetControl(OperationControl* control) { m_control = control; }

    // "Test Connection" on device (shown as displayName in the log): AT and the model; on
    // success shows "connected to mobilephone, Type:..." and stores device as Connection.
    bool TestConnection(const QString& device, const QString& displayName);
    // "Read SMSC": AT+CSCA?; number gets the service-centre number of its +CSCA: line ("+"
    // added when it starts with neither "0" nor "+"). An answer without that line fails.
    bool ReadSmsc(QString& number);
    // "Write SMSC": asks first, then AT+CSCA="digits",type (161 national, 145 international).
    // A number that is not digits (an optional "+" aside) is refused without asking.
    bool WriteSmsc(const QString& typed);
    // ATD<number>; as one exchange. An empty number does nothing (false); a number that is
    // not "+" and digits is refused.
    bool Dial(const QString& number);

    // Why the last operation's link failed (the device that could not be opened and why, or
    // how the line was lost); empty when it did not.
    QString LastFailure() const { return m_lastFailure; }

private:
    // Reads answer lines (10 s each) up to "OK"; the information lines go to info.
    bool ReadUntilFinal(CIrdaPort& port, CSMSConnection& link, QStringList* info);
    QString Device() const;

    DataPaths m_paths;
    UserInterface& m_ui;
    Clock& m_clock;
    QString m_device;
    QString m_lastFailure;
    OperationControl* m_control = nullptr;
};
