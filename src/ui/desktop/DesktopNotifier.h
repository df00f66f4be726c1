// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/NewMessageNotice.h"
#include "services/Notifier.h"

#include <QDBusConnection>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class FreedesktopNotifications;
class QSoundEffect;
class QSystemTrayIcon;

// The desktop's sound, "LED" and display-awake: WAV files through Qt Multimedia (silent
// without an audio device), a tray icon that blinks while the LED is on, the session's
// screen saver held off through its D-Bus inhibit interface where there is one, and the
// notification of new messages on the desktop's notification server (the tray's balloon
// where none answers).
class DesktopNotifier : public QObject, public Notifier {
    Q_OBJECT
public:
    explicit DesktopNotifier(QObject* parent = nullptr);
    ~DesktopNotifier() override;

    // Each may be called from the phone worker; the work is done on the interface thread.
    void PlayWav(const QString& path) override;
    void SetLedBlink(bool on) override;
    void KeepDisplayAwake(bool on) override;

    // A notification naming how many messages came and from whom. privateMode (the password
    // lock is on) names no sender and offers no action.
    void NotifyNewMessages(const std::vector<ArrivedMessage>& arrived, bool privateMode);
    // The text of that notification.
    static QString NewMessagesText(int count, const QStringList& senders, bool privateMode);
    // The last notification given, however it was shown.
    QString LastNotification() const { return m_notice->LastText(); }
    // The notification of new messages and its actions.
    NewMessageNotice& Notice() { return *m_notice; }
    // The session bus, or in tests a private one: its notification server is asked anew, and
    // its screen saver is held off there.
    void UseBus(const QDBusConnection& bus);
    // The tray's balloons go here instead of to the tray (tests stand in for a tray so).
    void SetBalloonSink(NewMessageNotice::Balloon sink) { m_balloonSink = std::move(sink); }

    // Whether the desktop shows tray icons (the switch-off button hides the window there).
    static bool TrayAvailable();
    // Shows the tray icon that brings the window back; false when the desktop has no tray.
    bool ShowTrayIcon();
    bool IsLedOn() const { return m_ledOn; }
    // How many sounds were asked for (played where the file and an audio device are).
    int SoundsAsked() const { return m_soundsAsked; }
    bool IsInhibiting() const { return m_inhibitCookie != 0; }
    QSystemTrayIcon* TrayIcon() const { return m_tray; }
    // The tray icon's tool tip (kept for a tray shown later).
    void SetToolTip(const QString& text);
    QString ToolTip() const { return m_toolTip; }

Q_SIGNALS:
    // The user clicked the tray icon.
    void activateRequested();

private:
    // Sends the call to the interface thread when made elsewhere; true when it was sent.
    bool Requeue(std::function<void()> call);
    void BlinkStep();
    void EnsureTray();
    void ShowBalloon(const QString& title, const QString& text);
    // Asks the screen saver for what m_wantAwake says, one call at a time, never waiting.
    void FollowAwake();

    QSoundEffect* m_sound = nullptr;
    QSystemTrayIcon* m_tray = nullptr;
    QTimer m_blink;
    QIcon m_icon;
    QIcon m_blankIcon;
    bool m_ledOn = false;
    bool m_blinkShown = true;
    uint m_inhibitCookie = 0;
    bool m_wantAwake = false;
    bool m_inhibitAsked = false;
    QDBusConnection m_bus{QString()};
    QString m_toolTip = tr("Marvosa SMS");
    int m_soundsAsked = 0;
    FreedesktopNotifications* m_server = nullptr;
    NewMessageNotice* m_notice = nullptr;
    NewMessageNotice::Balloon m_balloonSink;
};
