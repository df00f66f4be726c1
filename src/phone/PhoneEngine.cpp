#include "phone/PhoneEngine.h"

#include "phone/AtCommandLine.h"
#include "phone/GeneralCommands.h"
#include "phone/PhonebookCommands.h"
#include "phone/SmsCommands.h"

namespace {

constexpr char kCtrlZ = 0x1A;
constexpr char kEsc = 0x1B;
constexpr char kBackspace = 0x08;
constexpr int kMaxLine = 2048;
constexpr int kMaxPdu = 2 * (1 + 12 + 164);

QByteArray Framed(const QByteArray& text) {
    return "\r\n" + text + "\r\n";
}

QByteArray InformationText(const QVector<QByteArrayList>& entries) {
    QByteArrayList lines;
    for (const QByteArrayList& entry : entries)
        lines += entry;
    return Framed(lines.join("\r\n"));
}

// Where the command starts: anything in front of "AT" is line noise.
int CommandStart(const QByteArray& line) {
    for (int i = 0; i + 1 < line.size(); ++i) {
        if ((line[i] == 'A' || line[i] == 'a') && (line[i + 1] == 'T' || line[i + 1] == 't'))
            return i;
    }
    return -1;
}

QString FirstOf(const QStringList& names, const QString& preferred) {
    if (names.contains(preferred))
        return preferred;
    return names.isEmpty() ? QString() : names.first();
}

} // namespace

PhoneEngine::PhoneEngine(PhoneState state, FaultPlan faults)
    : m_state(std::move(state)), m_faults(std::move(faults)) {
    const QString mem = FirstOf(m_state.memories.keys(), QStringLiteral("ME"));
    m_session.readMemory = m_session.writeMemory = m_session.recvMemory = mem;
    m_session.phonebook = FirstOf(m_state.phonebooks.keys(), QStringLiteral("ME"));
    m_dead = m_faults.silence.SilentAfter(0);
}

void PhoneEngine::ResetLine() {
    m_line.clear();
    m_lineTooLong = false;
    m_prompt = false;
    m_pdu.clear();
}

EngineOutput PhoneEngine::Feed(const QByteArray& input) {
    EngineOutput out;
    for (char c : input) {
        if (m_dead || out.hangUp)
            break;
        if (m_prompt)
            PromptByte(c, out);
        else
            CommandByte(c, out);
    }
    return out;
}

void PhoneEngine::CommandByte(char c, EngineOutput& out) {
    if (m_session.echo)
        out.bytes.append(c);
    if (c == '\r') {
        const QByteArray line = m_line;
        const bool tooLong = m_lineTooLong;
        m_line.clear();
        m_lineTooLong = false;
        if (tooLong)
            out.bytes += Framed("ERROR");
        else
            RunLine(line, out);
    } else if (c == '\n') {
        // LF after CR is the terminal's line end, not part of a command.
    } else if (c == kBackspace) {
        m_line.chop(1);
    } else if (m_line.size() < kMaxLine) {
        m_line.append(c);
    } else {
        m_lineTooLong = true;
    }
}

void PhoneEngine::RunLine(const QByteArray& line, EngineOutput& out) {
    const int start = CommandStart(line);
    if (start < 0)
        return;
    ++m_commandLines;
    out.bytes += m_faults.unsolicited.Before(m_commandLines);
    QVector<AtCommand> commands;
    QByteArray final = "ERROR";
    if (AtCommandLine::Parse(line.mid(start + 2), &commands)) {
        final.clear();
        if (!RunCommands(commands, out, &final))
            return;
    }
    if (!final.isEmpty() || !m_prompt)
        out.bytes += Framed(final.isEmpty() ? QByteArray("OK") : final);
    if (m_faults.silence.SilentAfter(m_commandLines))
        m_dead = true;
}

bool PhoneEngine::RunCommands(const QVector<AtCommand>& commands, EngineOutput& out,
                              QByteArray* final) {
    for (const AtCommand& cmd : commands) {
        for (const CommandErrorFault& f : m_faults.errors) {
            if (f.Matches(cmd.text)) {
                *final = f.Reply();
                return true;
            }
        }
        const CommandResult r = Dispatch(cmd);
        Collect(r, out);
        if (!r.final.isEmpty()) {
            *final = r.final;
            return true;
        }
        if (!r.entries.isEmpty())
            out.bytes += InformationText(r.entries);
        if (r.prompt) {
            // The rest of the line waits behind the PDU and is dropped, as on a handset.
            ++m_sendNumber;
            m_prompt = true;
            m_pdu.clear();
            AtCommandLine::ToInt(AtArg{true, false, cmd.args}, &m_pduLength);
            out.bytes += "\r\n> ";
            return true;
        }
        if (r.cut) {
            m_faults.hangup.Fire();
            out.hangUp = true;
            return false;
        }
    }
    return true;
}

void PhoneEngine::Collect(const CommandResult& r, EngineOutput& out) {
    out.stateChanged |= r.changed;
    if (!r.diagnostic.isEmpty())
        out.diagnostics.append(r.diagnostic);
}

CommandResult PhoneEngine::Dispatch(const AtCommand& cmd) {
    CommandContext ctx{m_state, m_session, m_faults.hangup.Limit()};
    CommandResult r;
    if (SmsCommands::Run(cmd, ctx, &r) || PhonebookCommands::Run(cmd, ctx, &r) ||
        GeneralCommands::Run(cmd, ctx, &r))
        return r;
    return CommandResult::Error();
}

void PhoneEngine::PromptByte(char c, EngineOutput& out) {
    if (c == kCtrlZ) {
        FinishPdu(out);
        return;
    }
    if (c == kEsc) {
        m_prompt = false;
        m_pdu.clear();
        out.bytes += Framed("OK");
        return;
    }
    if (m_session.echo)
        out.bytes.append(c);
    if (c == '\r' || c == '\n' || c == ' ')
        return;
    if (c == kBackspace)
        m_pdu.chop(1);
    else if (m_pdu.size() <= kMaxPdu)
        m_pdu.append(c);
}

void PhoneEngine::FinishPdu(EngineOutput& out) {
    m_prompt = false;
    CommandResult r;
    if (m_faults.refusal.Refuses(m_sendNumber)) {
        r = CommandResult::Final(m_faults.refusal.Reply());
    } else {
        CommandContext ctx{m_state, m_session};
        r = SmsCommands::Submit(m_pduLength, m_pdu, ctx);
    }
    m_pdu.clear();
    Collect(r, out);
    if (!r.entries.isEmpty())
        out.bytes += InformationText(r.entries);
    out.bytes += Framed(r.final.isEmpty() ? QByteArray("OK") : r.final);
}
