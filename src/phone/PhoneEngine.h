// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "phone/AtCommandLine.h"
#include "phone/CommandResult.h"
#include "phone/FaultPlan.h"
#include "phone/PhoneState.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>

#include <functional>

// What the phone sends back for a piece of input, and what became of the line.
struct EngineOutput {
    QByteArray bytes;
    bool hangUp = false;       // close the line once bytes are sent
    bool stateChanged = false; // stored state changed: write the state file
    bool more = false;         // the answer goes on: call Continue() once bytes are sent
    QStringList diagnostics;   // why commands were refused, for the phone's own log
};

// The handset behind the serial line: bytes in, bytes out, no I/O of its own. Commands
// are assembled from the bytes as a TS 27.007 terminal adapter does (echo, CR ends the
// line, backspace edits, text before "AT" is ignored); AT+CMGS switches to the "> "
// prompt until Ctrl-Z sends the PDU or ESC cancels it. An answer that runs away (an
// endless stream, a trickle, a very long line) comes in pieces from Continue(); the phone
// takes no input meanwhile.
class PhoneEngine {
public:
    explicit PhoneEngine(PhoneState state, FaultPlan faults = FaultPlan());

    EngineOutput Feed(const QByteArray& input);
    // The next piece of an answer that Feed() or Continue() flagged with `more`.
    EngineOutput Continue();
    // How long to wait before the next piece, once the last one has been sent.
    int ContinueDelayMs() const;

    // A message comes from the network (SMS-DELIVER hex, service-centre part first): stored
    // or handed over as AT+CNMI asks; bytes hold what the phone says of it now (held while
    // a prompt or a runaway answer has the line, and sent after it). A refusal (a full
    // memory) is in diagnostics.
    EngineOutput Receive(const QByteArray& pdu);
    // The phone's own clock tick: status reports that fell due arrive.
    EngineOutput Tick();

    // A new connection: a half-typed line or PDU is dropped. Settings such as echo stay,
    // as they do on a handset when the cable is replugged.
    void ResetLine();

    // The clock AT+CCLK runs on (UTC; the system clock unless a test sets one).
    void SetClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    const PhoneState& State() const { return m_state; }
    const SessionSettings& Session() const { return m_session; }

private:
    void CommandByte(char c, EngineOutput& out);
    void PromptByte(char c, EngineOutput& out);
    void RunLine(const QByteArray& line, EngineOutput& out);
    // Runs the commands of one line; false when the line hung up.
    bool RunCommands(const QVector<AtCommand>& commands, EngineOutput& out, QByteArray* final);
    CommandResult Dispatch(const AtCommand& cmd);
    void FinishPdu(EngineOutput& out);
    void Collect(const CommandResult& r, EngineOutput& out);
    QByteArray InformationText(const QVector<QByteArrayList>& entries) const;
    // Turns the end of the answer to the current line into a runaway; false if it is not.
    bool RunAway(const QByteArray& final, EngineOutput& out);
    QByteArray LongLinePiece();
    // The status report the plan asks for the part just sent, queued until it is due.
    void QueueReport();
    // Files the reports that are due in the memory new messages go to, or hands them over.
    void FileDueReports(EngineOutput& out);
    void FlushHeld(EngineOutput& out);

    PhoneState m_state;
    SessionSettings m_session;
    FaultPlan m_faults;
    QByteArray m_line;
    bool m_lineTooLong = false;
    bool m_prompt = false;
    QDateTime Now() const { return m_clock ? m_clock() : QDateTime::currentDateTimeUtc(); }

    QByteArray m_pdu;
    AtCommand m_promptFor; // AT+CMGS or AT+CMGW waiting for its PDU
    std::function<QDateTime()> m_clock;
    int m_sendNumber = 0;
    int m_commandLines = 0;
    bool m_dead = false;
    bool m_noiseSent = false;
    QByteArray m_inside;              // unsolicited line between the lines of this answer
    QByteArrayList m_answerLines;     // information text of the current line, for a stream
    QVector<QByteArrayList> m_repeat; // entries of an endless listing
    RunawayAnswerFault::Kind m_runaway = RunawayAnswerFault::Kind::None;
    qint64 m_sentOfRunaway = 0;
    QByteArray m_afterLongLine;
    struct DueReport {
        QDateTime due;
        QByteArray pdu;
    };
    QVector<DueReport> m_dueReports;
    int m_partsTaken = 0;
    QByteArray m_held; // unsolicited lines waiting for the line to be free
};
