// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;

// One program per profile: the first start listens on a local socket in the data folder; a
// later start hands over what it was started with and ends. The socket is owner-only.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& socketPath, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Hands arguments to a running program; true when one took them (this start then ends).
    bool HandOver(const QStringList& arguments);
    // Starts listening; false when the socket cannot be made (the program runs on alone).
    bool Listen();

Q_SIGNALS:
    void activateRequested();
    void wakeUpRequested();
    void textHanded(const QString& text);

private:
    void OnConnection();

    QString m_path;
    QLocalServer* m_server = nullptr;
};
