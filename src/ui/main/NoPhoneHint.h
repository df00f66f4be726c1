// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class DesktopSession;

// A first start points at a Bluetooth port that most machines lack, and the open failure's box
// speaks only of Bluetooth distance. When an operation of the window could not open the port
// and that port is a device file that is not there, the status line says where to choose
// another, and once per profile the user is offered the connection page or the virtual phone.
class NoPhoneHint : public QObject {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> openConnectionPage;
        std::function<void()> tryVirtualPhone; // Connection is demo: already
    };

    NoPhoneHint(DesktopSession& session, Actions actions, QObject* parent = nullptr);

    // The stored Connection as a device path (BTC1: is /dev/rfcomm0).
    QString LinkDevice() const;
    // A device path (not tcp: or demo:) with nothing there.
    static bool IsMissingDevice(const QString& device);
    static QString StatusText(const QString& device);
    static QString OfferText(const QString& device);

private:
    void OnBusy(bool busy);
    void Hint();
    void Offer();

    DesktopSession& m_session;
    Actions m_actions;
    bool m_watching = false;
    bool m_openFailed = false;
    QString m_device;
    QTimer m_offerTimer; // waits for the failure box to be closed
};
