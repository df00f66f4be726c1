// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TempProfile.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// What one run of mrsms-cli gave back. A run that crashed or did not end in time has code -1.
struct CliRun {
    int code = -1;
    QString out;
    QString err;
};

// Runs mrsms-cli on the profile's data folder with args (global options may lead them), with
// input on its standard input.
inline CliRun RunCli(const TempProfile& profile, const QStringList& args,
                     const QByteArray& input = {}, int timeoutMs = 60000) {
    QProcess p;
    p.start(QStringLiteral(MRSMS_CLI_BIN),
            QStringList{QStringLiteral("--data-dir"), profile.Dir()} + args);
    CliRun run;
    if (!p.waitForStarted())
        return run;
    p.write(input);
    p.closeWriteChannel();
    const bool ended = p.waitForFinished(timeoutMs) && p.exitStatus() == QProcess::NormalExit;
    run.code = ended ? p.exitCode() : -1;
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}
