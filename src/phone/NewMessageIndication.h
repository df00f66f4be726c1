// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "phone/AtCommandLine.h"
#include "phone/CommandResult.h"

#include <QByteArray>
#include <QString>

// AT+CNMI and what a handset does, under its settings, with a message or a status report
// that comes from the network: store it in <mem3> and say where (+CMTI / +CDSI), hand it to
// the terminal at once without storing it (+CMT / +CDS), or store it and say nothing.
//
// <mt> 0 stores quietly, 1 stores and sends +CMTI, 2 sends +CMT (a class 2 message is
// stored with +CMTI), 3 sends +CMT for a class 3 message and treats the others as 1.
// <ds> 0 stores a status report quietly, 1 sends +CDS, 2 stores it and sends +CDSI.
// With <mode> 0 the handset keeps its indications to itself: what would be routed is stored
// instead, so nothing is lost. <bm> and <bfr> are kept and reported only.
namespace NewMessageIndication {

// False when the command is not AT+CNMI.
bool Run(const AtCommand& cmd, CommandContext& ctx, CommandResult* result);

struct Outcome {
    bool accepted = false;   // false: refused, error says why
    bool stored = false;     // it went into the memory (the state changed)
    QByteArray announcement; // the unsolicited line(s) to send, CR LF framed; may be empty
    QString error;
};

// An SMS-DELIVER (hex, service-centre part first) that the network brings.
Outcome Deliver(const QByteArray& pdu, PhoneState& state, const SessionSettings& session);
// An SMS-STATUS-REPORT (hex, service-centre part first) that the network brings.
Outcome Report(const QByteArray& pdu, PhoneState& state, const SessionSettings& session);

// The message class (0..3) its data coding scheme gives an SMS-DELIVER, -1 for none or
// when the PDU ends before it.
int MessageClass(const QByteArray& pdu);

} // namespace NewMessageIndication
