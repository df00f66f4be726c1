// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/NoPhoneHint.h"

#include "desktop/DesktopSession.h"
#include "desktop/PhoneWorker.h"
#include "desktop/WindowUserInterface.h"
#include "link/at/CSMSConnection.h"
#include "link/devices/DeviceNames.h"
#include "profile/ProfileContext.h"
#include "settings/CSetting.h"

#include <QApplication>
#include <QFileInfo>

namespace {
// Notices when an operation on the worker could not open the stored port and that port is a device
// path with nothing there, then says so on the status line and may offer a way out. OnBusy opens a
// watch when work starts and judges it when work ends; in between, the box signal sets
// m_openFailed. Hint then runs from the event loop, and Offer is retried by timer until no modal
// dialog is open and the worker is idle.
constexpr int kOfferPollMs = 200;

// The connection page's own commands test the port the user is choosing there.
bool IsConnectionPageWork(const QString& name) {
    return name == QLatin1String("Test Connection") || name == QLatin1String("Read SMSC") ||
           name == QLatin1String("Write SMSC");
}
} // namespace

NoPhoneHint::NoPhoneHint(DesktopSession& session, Actions actions, QObject* parent)
    : QObject(parent), m_session(session), m_actions(std::move(actions)) {
    connect(&session.Worker(), &PhoneWorker::busyChanged, this, &NoPhoneHint::OnBusy);
    connect(&session.Ui(), &WindowUserInterface::boxShown, this, [this](const QString& text) {
        // The failed open is recognised by the exact text of its box, so the box must show what
        // OpenFailedText() returns.
        if (m_watching && text == CSMSConnection::OpenFailedText()) {
            m_openFailed = true;
        }
    });
    m_offerTimer.setInterval(kOfferPollMs);
    connect(&m_offerTimer, &QTimer::timeout, this, &NoPhoneHint::Offer);
}

QString NoPhoneHint::LinkDevice() const {
    return DeviceNames::MapHandheldName(CSetting(m_session.Paths()).GetConnection().trimmed());
}

bool NoPhoneHint::IsMissingDevice(const QString& device) {
    if (!device.startsWith(QLatin1Char('/'))) {
        return false; // tcp:HOST:PORT, demo: and other registered names
    }
    const QFileInfo info(device);
    // exists() follows links and is false for a link whose target is gone; the second test keeps
    // such a link from counting as missing.
    return !info.exists() && !info.isSymLink();
}

QString NoPhoneHint::StatusText(const QString& device) {
    return tr("No phone at %1: choose one in Tools > Settings").arg(device);
}

QString NoPhoneHint::OfferText(const QString& device) {
    return tr("There is no phone at %1, the port mrSMS is set to use.\n\n"
              "Yes: choose the phone's port on the connection page now.\n"
              "No: try the virtual phone (demo:) instead, with sample messages.\n"
              "Cancel: leave it as it is.\n\n"
              "This is asked only once; the port can be changed at any time in "
              "Tools > Settings.")
        .arg(device);
}

void NoPhoneHint::OnBusy(bool busy) {
    if (busy) {
        // A --device of this run is not the stored port: the hint is about the setting.
        m_watching = m_session.Profile().DeviceOverride().isEmpty() &&
                     !IsConnectionPageWork(m_session.Worker().CurrentName());
        m_openFailed = false;
        return;
    }
    if (m_watching && m_openFailed) {
        // Kept in a member so that the status line and the later question name the same port, even
        // if the setting changes in between.
        m_device = LinkDevice();
        if (IsMissingDevice(m_device)) {
            // After the operation's own end, which puts its failure on the status line.
            QTimer::singleShot(0, this, &NoPhoneHint::Hint);
        }
    }
    m_watching = false;
}

void NoPhoneHint::Hint() {
    m_session.Ui().SetStatus(StatusText(m_device));
    if (CSetting(m_session.Paths()).GetIsNoPhoneOffered() == 0) {
        // Started before the direct call, because Offer stops the timer once it gets through. If a
        // dialog is in the way, the next try comes 200 ms later.
        m_offerTimer.start();
        Offer();
    }
}

void NoPhoneHint::Offer() {
    // The failure box comes first: ask only once it is closed.
    if (QApplication::activeModalWidget() || m_session.Worker().IsBusy()) {
        return;
    }
    m_offerTimer.stop();
    CSetting settings(m_session.Paths());
    // Asked again here, since a tick can come long after Hint looked at the setting.
    if (settings.GetIsNoPhoneOffered() != 0) {
        return;
    }
    // Stored before the question, so the offer counts as made whatever the answer, Cancel
    // included.
    settings.SetIsNoPhoneOffered(1);
    const MsgAnswer answer = m_session.Ui().MessageBox(OfferText(m_device), tr("Confirmation"),
                                                       MsgButtons::YesNoCancel, MsgIcon::Question);
    if (answer == MsgAnswer::Yes && m_actions.openConnectionPage) {
        m_actions.openConnectionPage();
    } else if (answer == MsgAnswer::No) {
        settings.SetConnection(QStringLiteral("demo:"));
        m_session.Ui().SetStatus(
            tr("The virtual phone (demo:) is the port now; choose your phone in "
               "Tools > Settings"));
        if (m_actions.tryVirtualPhone) {
            m_actions.tryVirtualPhone();
        }
    }
}
