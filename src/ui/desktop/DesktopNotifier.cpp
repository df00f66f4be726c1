// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/DesktopNotifier.h"

#include "desktop/FreedesktopNotifications.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QPixmap>
#include <QSoundEffect>
#include <QSystemTrayIcon>
#include <QThread>
#include <QUrl>

namespace {
// Turns requests into sounds, a blinking tray icon, notifications and a hold on the screen saver.
// PlayWav, SetLedBlink and KeepDisplayAwake pass through Requeue first, so their state is touched
// only on this object's thread and needs no lock. New messages go to m_notice, which is given the
// notification server and ShowBalloon as its two ways out. For the screen saver, m_wantAwake holds
// the wish and m_inhibitCookie what was granted, and FollowAwake brings the two together over
// asynchronous calls.
constexpr int kBlinkMs = 600;
const char* const kScreenSaverService = "org.freedesktop.ScreenSaver";
const char* const kScreenSaverPath = "/org/freedesktop/ScreenSaver";
// A screen saver that takes longer is taken as none: the window never waits for it.
constexpr int kScreenSaverTimeoutMs = 3000;

QDBusMessage ScreenSaverCall(const QString& method) {
    const QString service = QString::fromLatin1(kScreenSaverService);
    return QDBusMessage::createMethodCall(service, QString::fromLatin1(kScreenSaverPath), service,
                                          method);
}
} // namespace

DesktopNotifier::DesktopNotifier(QObject* parent) : QObject(parent) {
    m_icon = QApplication::windowIcon();
    // Blinking swaps this transparent icon in rather than hiding the tray icon, so the icon keeps
    // its place in the tray.
    QPixmap blank(32, 32);
    blank.fill(Qt::transparent);
    m_blankIcon = QIcon(blank);
    m_blink.setInterval(kBlinkMs);
    connect(&m_blink, &QTimer::timeout, this, &DesktopNotifier::BlinkStep);
    m_notice = new NewMessageNotice(
        [this](const QString& title, const QString& text) { ShowBalloon(title, text); }, this);
    connect(m_notice, &NewMessageNotice::showRequested, this, &DesktopNotifier::activateRequested);
    // Comes after m_notice is created, because UseBus hands it the server.
    UseBus(QDBusConnection::sessionBus());
}

DesktopNotifier::~DesktopNotifier() {
    KeepDisplayAwake(false);
    // The notice lets go of the server before it is deleted; UseBus keeps the same order.
    m_notice->SetServer(nullptr);
    delete m_server;
}

void DesktopNotifier::UseBus(const QDBusConnection& bus) {
    if (m_inhibitCookie != 0) {
        // Given back where it was taken.
        QDBusMessage m = ScreenSaverCall(QStringLiteral("UnInhibit"));
        m << m_inhibitCookie;
        m_bus.asyncCall(m, kScreenSaverTimeoutMs);
        m_inhibitCookie = 0;
    }
    m_bus = bus;
    m_notice->SetServer(nullptr);
    delete m_server;
    m_server = new FreedesktopNotifications(bus, this);
    m_notice->SetServer(m_server);
    m_server->Probe(); // known before the first messages come
}

// False means the caller is already on the right thread and goes on; true means it must return at
// once. The queued lambda calls the same method again, which then gets false and does the work. It
// runs after the caller has returned, so it must capture its arguments by value.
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
    // Counted before the file is looked for, so a missing file counts as asked for too.
    ++m_soundsAsked;
    if (!QFileInfo::exists(path)) {
        return;
    }
    if (!m_sound) {
        m_sound = new QSoundEffect(this);
    }
    // One effect serves all sounds, so a new one cuts off the one still playing.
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
    // May be called any number of times. Without a tray nothing is created, so a later call finds
    // a tray that has appeared since.
    if (m_tray || !QSystemTrayIcon::isSystemTrayAvailable()) {
        return;
    }
    m_tray = new QSystemTrayIcon(m_icon, this);
    m_tray->setToolTip(m_toolTip);
    connect(m_tray, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason) { Q_EMIT activateRequested(); });
    connect(m_tray, &QSystemTrayIcon::messageClicked, this, &DesktopNotifier::activateRequested);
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
            // The timer may have stopped while the blank icon was showing.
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
    return NewMessageNotice::Summary(count, senders, privateMode);
}

void DesktopNotifier::NotifyNewMessages(const std::vector<ArrivedMessage>& arrived,
                                        bool privateMode) {
    EnsureTray(); // where there is a tray its icon stays, whoever shows the notification
    m_notice->Announce(arrived, privateMode);
}

void DesktopNotifier::ShowBalloon(const QString& title, const QString& text) {
    // A sink takes the text before any tray is created; with neither sink nor tray the text is
    // dropped.
    if (m_balloonSink) {
        m_balloonSink(title, text);
        return;
    }
    EnsureTray();
    if (m_tray) {
        m_tray->showMessage(title, text, QSystemTrayIcon::Information);
    }
}

void DesktopNotifier::KeepDisplayAwake(bool on) {
    if (Requeue([this, on] { KeepDisplayAwake(on); })) {
        return;
    }
    m_wantAwake = on;
    FollowAwake();
}

void DesktopNotifier::FollowAwake() {
    if (m_inhibitAsked || !m_bus.isConnected()) {
        return; // the answer under way follows up
    }
    // A cookie of 0 stands for nothing held, so a repeated wish for the same state sends no second
    // call.
    if (m_wantAwake && m_inhibitCookie == 0) {
        QDBusMessage m = ScreenSaverCall(QStringLiteral("Inhibit"));
        m << QStringLiteral("mrsms") << tr("Talking to the phone");
        // Stays set until the answer comes. On, off and on again in the meantime send one Inhibit,
        // and only m_wantAwake changes.
        m_inhibitAsked = true;
        auto* call = new QDBusPendingCallWatcher(m_bus.asyncCall(m, kScreenSaverTimeoutMs), this);
        connect(call, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            m_inhibitAsked = false;
            QDBusPendingReply<uint> reply = *w;
            // The cookie stays 0 and nothing is retried here; the next KeepDisplayAwake(true) asks
            // again.
            if (reply.isError()) {
                return; // no screen saver to hold off
            }
            m_inhibitCookie = reply.value();
            // If the wish was withdrawn while the call was under way, a granted cookie of 57 is
            // given back right here by the branch below.
            FollowAwake(); // the work may have ended meanwhile
        });
    } else if (!m_wantAwake && m_inhibitCookie != 0) {
        QDBusMessage m = ScreenSaverCall(QStringLiteral("UnInhibit"));
        m << m_inhibitCookie;
        m_bus.asyncCall(m, kScreenSaverTimeoutMs);
        // Forgotten without waiting for an answer, so a new wish can ask for a fresh cookie at
        // once.
        m_inhibitCookie = 0;
    }
}
