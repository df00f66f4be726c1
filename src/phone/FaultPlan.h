// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "phone/CommandErrorFault.h"
#include "phone/ListingHangupFault.h"
#include "phone/PhoneDialect.h"
#include "phone/RunawayAnswerFault.h"
#include "phone/SendRefusalFault.h"
#include "phone/SilenceFault.h"
#include "phone/StatusReportPlan.h"
#include "phone/UnsolicitedFault.h"

#include <QStringList>
#include <QVector>

// Every way the phone has been told to misbehave.
struct FaultPlan {
    SilenceFault silence;
    QVector<CommandErrorFault> errors;
    UnsolicitedFault unsolicited;
    ListingHangupFault hangup;
    SendRefusalFault refusal;
    RunawayAnswerFault runaway;
    PhoneDialect dialect;
    StatusReportPlan reports; // not a fault: what a network asked for reports sends back
    int bytesPerSecond = 0;   // 0: full speed

    // Reads the fault options of the command line:
    //   --silent-after N          no echo and no answer after N command lines
    //   --error CMD               answer CMD with ERROR
    //   --cms-error N:CMD         answer CMD with +CMS ERROR: N
    //   --cme-error N:CMD         answer CMD with +CME ERROR: N
    //   --urc K:LINE              send LINE (e.g. RING) before the answer to command line K
    //   --urc-every N:LINE        send LINE before every N-th answer
    //   --urc-before CMD:LINE     send LINE before every answer to CMD (e.g. AT+CPBR=?)
    //   --garbage K               send noise bytes before the answer to command line K
    //   --slow BPS                send at most BPS bytes per second
    //   --hangup-after K          drop the line after K entries of the first longer listing
    //   --refuse-send N[:CODE]    refuse the N-th AT+CMGS (ERROR, or +CMS ERROR: CODE)
    //   --urc-inside N:LINE       LINE after the echo and between the lines of every N-th answer
    //   --noise-at-start N        N bytes of line noise before the first answer
    //   --stream-after K          the answer after K answered lines is endless lines
    //   --trickle-after K         the answer after K answered lines is a byte every 500 ms
    //   --endless-listing         AT+CMGL repeats its entries for ever
    //   --long-line K:BYTES       one line of BYTES bytes in the answer to command line K
    // and the options of PhoneDialect and StatusReportPlan.
    // Takes the options it knows out of args; false with a reason on a bad value.
    static bool Parse(QStringList* args, FaultPlan* out, QString* error);
};
