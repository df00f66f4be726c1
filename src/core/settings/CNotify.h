// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/DataPaths.h"

#include <QString>

class Notifier;
class UserInterface;

// The sounds, the new-message LED and the display keep-awake. Which sound plays and from which
// file is read from the settings at each call; the desktop carries it out through Notifier.
class CNotify {
public:
    CNotify(const DataPaths& paths, Notifier& notifier, UserInterface& ui);
    CNotify(const CNotify&) = delete;
    CNotify& operator=(const CNotify&) = delete;
    ~CNotify(); // lets the display sleep again if keep-awake was left on

    // suara_rec, when isSuaraOn and isSuaraRecOn: a receive or send run starts.
    void PlayRecSound();
    // suara_sent, when isSuaraOn and isSuaraSentOn: a message was sent.
    void PlaySentSound();
    // suara_newmsg, when isSuaraOn and isSuaraNewMsgOn: new messages arrived.
    void PlayNewMsgSound();
    // The click of an icon button, when isSuaraTapIconOn (isSuaraOn does not silence it).
    void PlayTapSound();

    // Blinks (true) or stops (false) the new-message LED, unconditionally.
    void SetLedBlink(bool on);
    // The same, but only when IsLedOnNewSms is 1 (after a retrieval, on reading the last
    // unread message).
    void SetLedBlinkOnNewSms(bool on);

    // Keeps the display awake between on and off (long imports, syncs, rebuilds).
    void KeepAwake(bool on);
    bool IsKeepingAwake() const { return m_keepingAwake; }
    // Switches the display on. The desktop session has no display-power call; while
    // KeepAwake is on the screen saver is already held off, so this does nothing.
    void DisplayOn();

    // The tap sound's file name (looked up like the other sounds).
    static QString TapSoundName() { return QStringLiteral("Loudest.wav"); }
    // The file a sound setting stands for: the path when it is a file, else its file name in
    // the data folder, else among the sounds that ship with the program; "" when none is.
    static QString ResolveSound(const DataPaths& paths, const QString& path);

private:
    void Play(const QString& path);
    QString Resolve(const QString& path) const;

    DataPaths m_paths;
    Notifier& m_notifier;
    UserInterface& m_ui;
    bool m_keepingAwake = false;
};
