// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "phone/FaultPlan.h"

#include <QString>
#include <QStringList>

// The options of mrsms-phone.
struct PhoneCommandLine {
    QString statePath;
    QString ptyLink;      // empty with --pty absent: a pty without a symlink
    int tcpPort = -1;     // >= 0 with --tcp
    QString seedDemoPath; // --seed-demo FILE: write the demo state and exit
    QString inboxDrop;    // --inbox-drop DIR: messages that arrive while the phone runs
    bool help = false;
    FaultPlan faults;

    // False with a reason on a usage error.
    static bool Parse(QStringList args, PhoneCommandLine* out, QString* error);
    static QString Usage();
};
