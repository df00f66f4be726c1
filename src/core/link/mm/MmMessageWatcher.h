// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QThread>

class MmSignalListener;

// Tells the moment ModemManager has received a message: Messaging.Added (received) of any of
// its modems, and an SMS object whose State becomes received (the last part of a long message
// came). It listens on a connection of its own, made and served on a thread of its own, so
// that no D-Bus wait ever falls on the thread that owns it; arrived() reaches that thread
// queued. What to do with the message (a retrieval) is the owner's.
class MmMessageWatcher : public QObject {
    Q_OBJECT
public:
    explicit MmMessageWatcher(QObject* parent = nullptr);
    ~MmMessageWatcher() override;

    // Connects to the system bus (DBUS_SYSTEM_BUS_ADDRESS is followed) and listens.
    void Start();

Q_SIGNALS:
    // smsPath: the SMS object that is now received whole.
    void arrived(const QString& smsPath);
    // Once after Start: whether it listens, and why not.
    void listening(bool ok, const QString& why);

private:
    QThread m_thread;
    MmSignalListener* m_listener = nullptr; // lives on m_thread
};
