// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

class UserInterface;

// The connection log "logMaroSms.txt": what one operation said to the phone and heard back,
// UTF-16LE with a byte-order mark, texts separated by CR LF. It is bounded, so that a phone
// that keeps talking cannot fill the disk: each text is cut to kMaxTextChars, and when the
// file would grow past kMaxFileBytes it is rewritten with its newest half (from a line start)
// under a first line saying that earlier lines were dropped. The end of an operation, where a
// failure shows, is what the user needs to see.
class ConnectionLog {
public:
    static constexpr int kMaxTextChars = 1024;
    static constexpr qint64 kMaxFileBytes = 1024 * 1024;

    // ui hears when the log cannot be created, once until a write succeeds again (a read-only
    // data folder would give a box for each line); a failing append is retried as a new log.
    ConnectionLog(const QString& path, UserInterface* ui) : m_path(path), m_ui(ui) {}

    // append false: starts the log anew with the text; true: adds it as a new line.
    void Write(const QString& text, bool append);

    // The text as the log takes it: at most kMaxTextChars, the cut said at its end.
    static QString Cut(const QString& text);

private:
    // Rewrites the log with its newest half when adding bytes would pass the cap.
    void KeepTail(qint64 adding);
    // Starts the log anew with text; the box of a failure shows only the first time.
    void Create(const QString& text);

    QString m_path;
    UserInterface* m_ui;
};
