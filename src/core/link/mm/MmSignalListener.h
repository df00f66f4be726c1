// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusMessage>
#include <QObject>
#include <QString>

// ModemManager's signals of a message received, heard on a connection of its own; it lives on
// the thread of the MmMessageWatcher that made it.
class MmSignalListener : public QObject {
    Q_OBJECT
public:
    MmSignalListener();
    ~MmSignalListener() override;

    void Begin();

Q_SIGNALS:
    void arrived(const QString& smsPath);
    void listening(bool ok, const QString& why);

private Q_SLOTS:
    void OnAdded(const QDBusMessage& message);
    void OnPropertiesChanged(const QDBusMessage& message);

private:
    QString m_name;
};
