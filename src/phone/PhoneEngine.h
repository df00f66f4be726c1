#pragma once

#include "phone/CommandResult.h"
#include "phone/FaultPlan.h"
#include "phone/PhoneState.h"

#include <QByteArray>
#include <QStringList>

struct AtCommand;

// What the phone sends back for a piece of input, and what became of the line.
struct EngineOutput {
    QByteArray bytes;
    bool hangUp = false;       // close the line once bytes are sent
    bool stateChanged = false; // stored state changed: write the state file
    QStringList diagnostics;   // why commands were refused, for the phone's own log
};

// The handset behind the serial line: bytes in, bytes out, no I/O of its own. Commands
// are assembled from the bytes as a TS 27.007 terminal adapter does (echo, CR ends the
// line, backspace edits, text before "AT" is ignored); AT+CMGS switches to the "> "
// prompt until Ctrl-Z sends the PDU or ESC cancels it.
class PhoneEngine {
public:
    explicit PhoneEngine(PhoneState state, FaultPlan faults = FaultPlan());

    EngineOutput Feed(const QByteArray& input);

    // A new connection: a half-typed line or PDU is dropped. Settings such as echo stay,
    // as they do on a handset when the cable is replugged.
    void ResetLine();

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

    PhoneState m_state;
    SessionSettings m_session;
    FaultPlan m_faults;
    QByteArray m_line;
    bool m_lineTooLong = false;
    bool m_prompt = false;
    QByteArray m_pdu;
    int m_pduLength = 0;
    int m_sendNumber = 0;
    int m_commandLines = 0;
    bool m_dead = false;
};
