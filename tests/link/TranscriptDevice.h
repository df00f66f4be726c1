// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/devices/PortDevice.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

class FakeClock;

// A recorded exchange with a phone, played back as a PortDevice on a FakeClock, so that link
// tests of phone behaviour need no pty and no wall clock. Files live in tests/data/link/; one
// step a line, in order:
//
//   # text                 a comment (blank lines too)
//   program BYTES          what the program must write next, byte for byte
//   phone BYTES            what the phone answers, at once
//   wait MS                nothing comes for MS ms of the clock
//   drip MS BYTES          the phone sends BYTES one byte every MS ms
//   forever MS BYTES       the phone sends BYTES every MS ms, for ever (the last step)
//   hangup                 the device goes away
//
// BYTES spell control characters as <CR> <LF> <SUB> <ESC> <BS> <NUL> or <xNN>; <REPEAT n TEXT>
// stands for TEXT n times. After the last step the phone is silent. A wait of the port on the
// device moves the clock on to the next byte (or by the whole wait when none comes), so a
// silent phone costs no real time. A write that differs from the transcript ends the device
// (Gone) and is kept in Errors().
class TranscriptPlayer : public std::enable_shared_from_this<TranscriptPlayer> {
public:
    enum class Op { Program, Phone, Wait, Drip, Forever, HangUp };
    struct Step {
        Op op = Op::Phone;
        QByteArray bytes;
        qint64 ms = 0;
        int line = 0;
    };

    TranscriptPlayer(QVector<Step> steps, FakeClock& clock);

    // Null with the reason in error when the text or file is not a transcript.
    static std::shared_ptr<TranscriptPlayer> FromText(const QString& text, FakeClock& clock,
                                                      QString* error);
    static std::shared_ptr<TranscriptPlayer> FromFile(const QString& path, FakeClock& clock,
                                                      QString* error);
    static QByteArray Unescape(const QString& text, bool* ok = nullptr);

    // A device playing this transcript; the player can be asked afterwards.
    std::unique_ptr<PortDevice> Device();

    // Makes prefix (e.g. "transcript:") a device name that opens this player, so that an
    // operation opening its own port (OpenLink) plays it; Unregister when done.
    void RegisterAs(const QString& prefix);

    // Every step was played (the program wrote all it should have) and nothing differed.
    bool Finished() const;
    QStringList Errors() const { return m_errors; }
    // What the program wrote, all of it.
    QByteArray Written() const { return m_written; }
    // The longest single wait the port asked of the device, and how many waits there were.
    int LongestWaitMs() const { return m_longestWait; }
    int Waits() const { return m_waits; }
    // Called at every wait of the port with the clock's time before it (to cancel mid-read).
    void OnWait(std::function<void(qint64 nowMs)> hook) { m_onWait = std::move(hook); }

    // The device's side.
    qint64 Read(char* buffer, qint64 max);
    qint64 Write(const char* data, qint64 count);
    PortDevice::Wait WaitReadable(int ms);
    void Purge() {
        Play();
        m_available.clear();
    }

private:
    // Plays the steps whose time has come; true while the device is there.
    bool Play();
    // Clock time of the next byte the phone sends, -1 when none comes before a write.
    qint64 NextByteAt() const;
    void Enter(int index);

    QVector<Step> m_steps;
    FakeClock& m_clock;
    int m_index = 0;
    qint64 m_stepStart = 0; // clock time the current step began
    int m_sent = 0;         // bytes of the current step written or sent so far
    QByteArray m_available;
    QByteArray m_written;
    QStringList m_errors;
    bool m_gone = false;
    int m_longestWait = 0;
    int m_waits = 0;
    std::function<void(qint64)> m_onWait;
};
