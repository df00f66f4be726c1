// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/DataPaths.h"

#include <QDateTime>
#include <QString>

// The wrong passwords typed since the last right one, and when the last was typed, kept in
// "login-wait" beside the registry file: the wait after them outlives a restart of the program,
// which would otherwise give every guess a fresh start.
class LoginWaitFile {
public:
    explicit LoginWaitFile(const DataPaths& paths);

    struct State {
        int failures = 0;
        QDateTime lastFailure; // UTC
    };
    // No file, or one that is not this program's: no failures.
    State Read() const;
    // False when it could not be written (the wait then lasts for this run only).
    bool Write(const State& state) const;
    void Clear() const;

    // How long a wait that began at the last failure still has to run at now: never more than
    // the whole wait, also when the clock was set back.
    static qint64 RemainingMs(const State& state, const QDateTime& now);

    QString Path() const { return m_path; }

private:
    QString m_path;
};
