// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/DesktopNotifier.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QFileInfo>
#include <QPixmap>
#include <QSoundEffect>
#include <QSystemTrayIcon>
#include <QThread>
#include <QUrl>

namespace {
constexpr int kBlinkMs = 600;
const char* const kScreenSaverService = "org.freedesktop.ScreenSaver";
const char* const kScreenSaverPath = "/org/freedesktop/ScreenSaver";
} // namespace

DesktopNotifier::DesktopNotifier(QObject* parent) : QObject(parent) {
    m_icon = QApplication::windowIcon();
    QPixmap blank(32, 32);
    blank.fill(Qt::transparent);
    m_blankIcon = QIcon(blank);
    m_blink.setInterval(kBlinkMs);
    connect(&m_blink, &QTimer::timeout, this, &DesktopNotifier::BlinkStep);
}

DesktopNotifier::~DesktopNotifier() {
    KeepDisplayAwake(false);
}

bool DesktopNotifier::Requeue(std::function<void()> call) {
    if (QThread::currentThread() == thread()) {
        return false;
    }
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
    return true;
}

void DesktopNotifier::PlayWav(const QString& path) {
    if (Requeue([this, path] { PlayWav(path); })) {
        return;
    }
    ++m_soundsAsked;
    if (!QFileInfo::exists(path)) {
        return;
    }
    if (!m_sound) {
        m_sound = new QSoundEffect(this);
    }
    m_sound->stop();
    m_sound->setSource(QUrl::fromLocalFile(path));
    m_sound->play();
}

bool DesktopNotifier::TrayAvailable() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool DesktopNotifier::ShowTrayIcon() {
    EnsureTray();
    return m_tray && m_tray->isVisible();
}

void DesktopNotifier::EnsureTray() {
    if (m_tray || !QSystemTrayIcon::isSystemTrayAvailable()) {
        return;
    }
    m_tray = new QSystemTrayIcon(m_icon, this);
    m_tray->setToolTip(m_toolTip);
    connect(m_tray, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason) { Q_EMIT activateRequested(); });
    m_tray->show();
}

void DesktopNotifier::SetToolTip(const QString& text) {
    m_toolTip = text;
    if (m_tray) {
        m_tray->setToolTip(text);
    }
}

void DesktopNotifier::SetLedBlink(bool on) {
    if (Requeue([this, on] { SetLedBlink(on); })) {
        return;
    }
    m_ledOn = on;
    if (on) {
        EnsureTray();
        m_blink.start();
    } else {
        m_blink.stop();
        if (m_tray) {
            m_tray->setIcon(m_icon);
        }
    }
}

void DesktopNotifier::BlinkStep() {
    m_blinkShown = !m_blinkShown;
    if (m_tray) {
        m_tray->setIcon(m_blinkShown ? m_icon : m_blankIcon);
    }
}

QString DesktopNotifier::NewMessagesText(int count, const QStringList& senders, bool privateMode) {
    QString text =
        count == 1 ? QStringLiteral("1 new message") : QStringLiteral("%1 new messages").arg(count);
    QStringList names = senders;
    names.removeAll(QString());
    names.removeDuplicates();
    if (!privateMode && !names.isEmpty()) {
        text += QStringLiteral(" from ") + names.mid(0, 3).join(QStringLiteral(", "));
        if (names.size() > 3) {
            text += QStringLiteral(" and others");
        }
    }
    return text;
}

void DesktopNotifier::NotifyNewMessages(int count, const QStringList& senders, bool privateMode) {
    if (count <= 0) {
        return;
    }
    m_lastNotification = NewMessagesText(count, senders, privateMode);
    EnsureTray();
    if (m_tray) {
        m_tray->showMessage(QStringLiteral("Marvosa SMS"), m_lastNotification,
                            QSystemTrayIcon::Information);
    }
}

void DesktopNotifier::KeepDisplayAwake(bool on) {
    if (Requeue([this, on] { KeepDisplayAwake(on); })) {
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return;
    }
    const QString service = QString::fromLatin1(kScreenSaverService);
    QDBusInterface saver(service, QString::fromLatin1(kScreenSaverPath), service, bus);
    if (!saver.isValid()) {
        return;
    }
    if (on && m_inhibitCookie == 0) {
        QDBusReply<uint> reply = saver.call(QStringLiteral("Inhibit"), QStringLiteral("mrsms"),
                                            QStringLiteral("Talking to the phone"));
        if (reply.isValid()) {
            m_inhibitCookie = reply.value();
        }
    } else if (!on && m_inhibitCookie != 0) {
        saver.call(QStringLiteral("UnInhibit"), m_inhibitCookie);
        m_inhibitCookie = 0;
    }
}
