// SPDX-License-Identifier: GPL-3.0-or-later
#include "phone/PhoneEngine.h"

#include "phone/AtCommandLine.h"
#include "phone/DeviceCommands.h"
#include "phone/GeneralCommands.h"
#include "phone/NetworkCommands.h"
#include "phone/NewMessageIndication.h"
#include "phone/PhonebookCommands.h"
#include "phone/SendCommands.h"
#include "phone/SmsCommands.h"

#include <algorithm>

namespace {

constexpr char kCtrlZ = 0x1A;
constexpr char kEsc = 0x1B;
constexpr char kBackspace = 0x08;
constexpr int kOperationNotSupported = 4;
constexpr int kMaxLine = 2048;
constexpr int kMaxPdu = 2 * (1 + 12 + 164);

QByteArray Framed(const QByteArray& text) {
    return "\r\n" + text + "\r\n";
}

constexpr int kStreamLineMs = 5;
constexpr int kTrickleByteMs = 500;
constexpr int kListingRoundMs = 1;
constexpr qint64 kLongLinePiece = 64 * 1024;

// The digits carry on from the given offset, so pieces join without a seam: from 14 and count 4
// gives EF01.
QByteArray HexDigits(qint64 from, qint64 count) {
    static const char kHex[] = "0123456789ABCDEF";
    QByteArray out(static_cast<int>(count), Qt::Uninitialized);
    for (qint64 i = 0; i < count; ++i)
        out[static_cast<int>(i)] = kHex[(from + i) % 16];
    return out;
}

// Where the command starts: anything in front of "AT" is line noise.
int CommandStart(const QByteArray& line) {
    for (int i = 0; i + 1 < line.size(); ++i) {
        if ((line[i] == 'A' || line[i] == 'a') && (line[i + 1] == 'T' || line[i + 1] == 't'))
            return i;
    }
    return -1;
}

// Falls back to the first name there is, and to an empty string when there is none. With FD and SM
// present and ME, SM preferred, the result is SM.
QString FirstOf(const QStringList& names, const QStringList& preferred) {
    for (const QString& p : preferred) {
        if (names.contains(p))
            return p;
    }
    return names.isEmpty() ? QString() : names.first();
}

} // namespace

PhoneEngine::PhoneEngine(PhoneState state, FaultPlan faults)
    : m_state(std::move(state)), m_faults(std::move(faults)) {
    const QString mem = FirstOf(m_state.memories.keys(), {QStringLiteral("ME")});
    m_session.readMemory = m_session.writeMemory = m_session.recvMemory = mem;
    m_session.phonebook =
        FirstOf(m_state.phonebooks.keys(), {QStringLiteral("ME"), QStringLiteral("SM")});
    m_session.echo = !m_faults.dialect.echoOff;
    m_dead = m_faults.silence.SilentAfter(0);
    if (m_faults.reports.FirstReference() >= 0)
        m_state.nextReference = m_faults.reports.FirstReference();
}

// Settings, counters and m_dead are left alone, so a phone that has gone silent stays silent on a
// new connection, while the noise at the start can come again.
void PhoneEngine::ResetLine() {
    m_line.clear();
    m_lineTooLong = false;
    m_prompt = false;
    m_pdu.clear();
    m_noiseSent = false;
    m_runaway = RunawayAnswerFault::Kind::None;
}

EngineOutput PhoneEngine::Feed(const QByteArray& input) {
    EngineOutput out;
    if (m_runaway != RunawayAnswerFault::Kind::None)
        return out; // busy with an answer that does not end: what the program types is lost
    if (!m_noiseSent && !input.isEmpty() && !m_dead) {
        m_noiseSent = true;
        out.bytes += m_faults.unsolicited.NoiseAtStart();
    }
    for (char c : input) {
        if (m_dead || out.hangUp || out.more)
            break;
        if (m_prompt)
            PromptByte(c, out);
        else
            CommandByte(c, out);
    }
    FlushHeld(out);
    out.bytes = m_faults.dialect.lineEnds.Apply(out.bytes);
    return out;
}

EngineOutput PhoneEngine::Receive(const QByteArray& pdu) {
    EngineOutput out;
    const NewMessageIndication::Outcome o = NewMessageIndication::Deliver(pdu, m_state, m_session);
    if (!o.accepted)
        out.diagnostics.append(QStringLiteral("message refused: ") + o.error);
    out.stateChanged = o.stored;
    m_held += o.announcement;
    FlushHeld(out);
    out.bytes = m_faults.dialect.lineEnds.Apply(out.bytes);
    return out;
}

EngineOutput PhoneEngine::Tick() {
    EngineOutput out;
    FileDueReports(out);
    FlushHeld(out);
    out.bytes = m_faults.dialect.lineEnds.Apply(out.bytes);
    return out;
}

// Unsolicited lines wait while the line is given to something else: a prompt, an answer
// that runs away. A phone gone silent says nothing at all.
void PhoneEngine::FlushHeld(EngineOutput& out) {
    if (m_dead) {
        m_held.clear();
        return;
    }
    if (m_prompt || m_runaway != RunawayAnswerFault::Kind::None || out.more || out.hangUp)
        return;
    out.bytes += m_held;
    m_held.clear();
}

void PhoneEngine::CommandByte(char c, EngineOutput& out) {
    if (c == '\0')
        return; // some programs pad their commands with NUL: a terminal adapter drops it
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
        // The flag stays set until CR, even if backspaces shorten the line again, because
        // characters have been lost by then; the line is answered with ERROR instead of being run.
        m_lineTooLong = true;
    }
}

void PhoneEngine::RunLine(const QByteArray& line, EngineOutput& out) {
    const int start = CommandStart(line);
    if (start < 0)
        return;
    ++m_commandLines;
    FileDueReports(out);
    out.bytes += m_faults.unsolicited.Before(m_commandLines, line.mid(start));
    m_inside = m_faults.unsolicited.Inside(m_commandLines);
    m_answerLines.clear();
    QVector<AtCommand> commands;
    QByteArray final = "ERROR";
    if (AtCommandLine::Parse(line.mid(start + 2), &commands)) {
        final.clear();
        if (!RunCommands(commands, out, &final))
            return;
    }
    if (!m_prompt && RunAway(final.isEmpty() ? QByteArray("OK") : final, out))
        return;
    if (!final.isEmpty() || !m_prompt)
        out.bytes += Framed(final.isEmpty() ? QByteArray("OK") : final);
    if (m_faults.silence.SilentAfter(m_commandLines))
        m_dead = true;
}

bool PhoneEngine::RunCommands(const QVector<AtCommand>& commands, EngineOutput& out,
                              QByteArray* final) {
    for (const AtCommand& cmd : commands) {
        // Tested before Dispatch, so a command that is made to fail never runs and changes
        // nothing. Commands earlier on the line keep their effect.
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
        for (const QByteArrayList& entry : r.entries)
            m_answerLines += entry;
        if (cmd.name == "+CMGL" && m_faults.runaway.ListingNeverEnds() && !r.cut) {
            // An empty listing simply never gets its OK.
            m_repeat = r.entries;
            out.more = !m_repeat.isEmpty();
            if (out.more)
                m_runaway = RunawayAnswerFault::Kind::Listing;
            return false;
        }
        if (r.prompt) {
            // The rest of the line waits behind the PDU and is dropped, as on a handset.
            m_promptFor = cmd;
            // Counted when the prompt opens, so an AT+CMGS cancelled with ESC still uses up a
            // number for the refusal fault.
            if (cmd.name == "+CMGS")
                ++m_sendNumber;
            m_prompt = true;
            m_pdu.clear();
            out.bytes += m_faults.dialect.PromptBytes();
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
    CommandContext ctx{m_state, m_session, m_faults.hangup.Limit(), &m_faults.dialect, Now()};
    CommandResult r;
    if (SmsCommands::Run(cmd, ctx, &r) || SendCommands::Run(cmd, ctx, &r) ||
        PhonebookCommands::Run(cmd, ctx, &r) || DeviceCommands::Run(cmd, ctx, &r) ||
        NetworkCommands::Run(cmd, ctx, &r) || NewMessageIndication::Run(cmd, ctx, &r) ||
        GeneralCommands::Run(cmd, ctx, &r))
        return r;
    return ctx.CmeError(kOperationNotSupported);
}

void PhoneEngine::PromptByte(char c, EngineOutput& out) {
    // Ctrl-Z and ESC are handled ahead of the echo, so neither is sent back.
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
    // The limit is 354 characters, and one more is still stored: an overlong PDU ends up at 355
    // instead of being cut to exactly the limit.
    if (c == kBackspace)
        m_pdu.chop(1);
    else if (m_pdu.size() <= kMaxPdu)
        m_pdu.append(c);
}

void PhoneEngine::FinishPdu(EngineOutput& out) {
    m_prompt = false;
    CommandResult r;
    CommandContext ctx{m_state, m_session, -1, &m_faults.dialect, Now()};
    if (m_promptFor.name == "+CMGW")
        r = SendCommands::Store(m_promptFor, m_pdu, ctx);
    else if (m_faults.refusal.Refuses(m_sendNumber))
        r = CommandResult::Final(m_faults.refusal.Reply());
    else
        r = SendCommands::Submit(m_promptFor, m_pdu, ctx);
    if (m_promptFor.name == "+CMGS" && r.final.isEmpty())
        QueueReport();
    m_pdu.clear();
    Collect(r, out);
    if (!r.entries.isEmpty())
        out.bytes += InformationText(r.entries);
    out.bytes += Framed(r.final.isEmpty() ? QByteArray("OK") : r.final);
}

void PhoneEngine::QueueReport() {
    const StatusReportPlan::Report plan = m_faults.reports.For(m_partsTaken++);
    if (!m_faults.reports.Enabled() || plan.status < 0 || m_state.sent.isEmpty())
        return;
    const QDateTime now = Now();
    const int zone = m_session.clockZoneQuarters;
    const QDateTime local = now.addSecs(m_session.clockOffsetSecs + qint64(zone) * 15 * 60).toUTC();
    const QDateTime localNaive(local.date(), local.time());
    const SentMessage& sent = m_state.sent.last();
    const QByteArray pdu = StatusReportPlan::BuildFor(
        sent.pdu, sent.reference, plan.status, localNaive, zone, plan.delaySecs, m_state.smsc);
    if (!pdu.isEmpty())
        m_dueReports.append({now.addSecs(plan.delaySecs), pdu});
}

void PhoneEngine::FileDueReports(EngineOutput& out) {
    const QDateTime now = Now();
    for (int i = 0; i < m_dueReports.size();) {
        if (m_dueReports.at(i).due > now) {
            ++i;
            continue;
        }
        const NewMessageIndication::Outcome o =
            NewMessageIndication::Report(m_dueReports.at(i).pdu, m_state, m_session);
        if (!o.accepted)
            return; // a full memory takes it once there is room
        m_dueReports.removeAt(i);
        out.stateChanged |= o.stored;
        m_held += o.announcement;
    }
}

QByteArray PhoneEngine::InformationText(const QVector<QByteArrayList>& entries) const {
    // Lines A and B become CR LF A CR LF B CR LF. m_inside goes only between two lines, so a
    // single line has no place for it, and it must bring its own line end because the next line
    // follows directly.
    QByteArrayList lines;
    for (const QByteArrayList& entry : entries)
        lines += entry;
    return Framed(lines.join(m_inside.isEmpty() ? QByteArray("\r\n") : "\r\n" + m_inside));
}

bool PhoneEngine::RunAway(const QByteArray& final, EngineOutput& out) {
    using Kind = RunawayAnswerFault::Kind;
    const Kind kind = m_faults.runaway.For(m_commandLines);
    if (kind == Kind::None)
        return false;
    m_runaway = kind;
    m_sentOfRunaway = 0;
    // Continue() takes its counter modulo the number of lines, so the list must not be empty.
    if (kind == Kind::Stream && m_answerLines.isEmpty())
        m_answerLines.append("+CSQ: 20,99");
    if (kind == Kind::LongLine) {
        // The result code is held back until the last piece of the long line; a stream or a
        // trickle drops it.
        m_afterLongLine = "\r\n" + Framed(final);
        out.bytes += "\r\n";
    }
    out.more = true;
    return true;
}

QByteArray PhoneEngine::LongLinePiece() {
    // For 150000 bytes the pieces are 65536, 65536 and 18928 long. The last one also carries the
    // result code and clears m_runaway, after which Feed takes input again.
    const qint64 left = m_faults.runaway.LongLineBytes() - m_sentOfRunaway;
    const qint64 n = std::min(left, kLongLinePiece);
    QByteArray piece = HexDigits(m_sentOfRunaway, n);
    m_sentOfRunaway += n;
    if (m_sentOfRunaway >= m_faults.runaway.LongLineBytes()) {
        piece += m_afterLongLine;
        m_runaway = RunawayAnswerFault::Kind::None;
    }
    return piece;
}

EngineOutput PhoneEngine::Continue() {
    using Kind = RunawayAnswerFault::Kind;
    EngineOutput out;
    switch (m_runaway) {
    case Kind::None:
        return out;
    case Kind::Stream:
        out.bytes = Framed(m_answerLines[m_sentOfRunaway++ % m_answerLines.size()]);
        break;
    case Kind::Trickle:
        out.bytes = HexDigits(m_sentOfRunaway++, 1);
        break;
    case Kind::Listing:
        out.bytes = InformationText(m_repeat);
        break;
    case Kind::LongLine:
        out.bytes = LongLinePiece();
        break;
    }
    out.more = m_runaway != Kind::None;
    out.bytes = m_faults.dialect.lineEnds.Apply(out.bytes);
    return out;
}

int PhoneEngine::ContinueDelayMs() const {
    using Kind = RunawayAnswerFault::Kind;
    switch (m_runaway) {
    case Kind::Stream:
        return kStreamLineMs;
    case Kind::Trickle:
        return kTrickleByteMs;
    case Kind::Listing:
        return kListingRoundMs;
    case Kind::None:
    case Kind::LongLine:
        break;
    }
    return 0;
}
