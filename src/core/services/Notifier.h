// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The desktop's stand-ins for the handheld's sound, notification LED and display power.
// Which sound plays when is decided by the core; this only carries it out.
class Notifier {
public:
    virtual ~Notifier() = default;
    // Plays a WAV file; a missing file or audio device is silent.
    virtual void PlayWav(const QString& path) = 0;
    // Blinks the tray icon and shows the desktop notification while on.
    virtual void SetLedBlink(bool on) = 0;
    // Asks the session's screen saver to stay off while long work runs.
    virtual void KeepDisplayAwake(bool on) = 0;
};

class NullNotifier : public Notifier {
public:
    void PlayWav(const QString&) override {}
    void SetLedBlink(bool) override {}
    void KeepDisplayAwake(bool) override {}
};

// Records what was asked, for tests.
class RecordingNotifier : public Notifier {
public:
    void PlayWav(const QString& path) override { played.append(path); }
    void SetLedBlink(bool on) override {
        ledOn = on;
        ledCalls.append(on ? QStringLiteral("on") : QStringLiteral("off"));
    }
    void KeepDisplayAwake(bool on) override { displayAwake = on; }

    QStringList played;
    QStringList ledCalls;
    bool ledOn = false;
    bool displayAwake = false;
};
