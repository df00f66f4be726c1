// SPDX-License-Identifier: GPL-3.0-or-later
#include "phone/NewMessageIndication.h"

#include "phone/PduHex.h"

namespace {

using Form = AtCommand::Form;

constexpr int kOperationNotSupported = 303;
constexpr int kMemoryFull = 322;

// The highest value each parameter takes: <mode>, <mt>, <bm>, <ds>, <bfr>.
constexpr int kMax[5] = {2, 3, 2, 2, 1};

CommandResult Set(const AtCommand& cmd, CommandContext& ctx) {
    QVector<AtArg> args;
    CnmiSettings next = ctx.session.cnmi;
    int* fields[5] = {&next.mode, &next.mt, &next.bm, &next.ds, &next.bfr};
    if (!AtCommandLine::SplitArgs(cmd.args, &args) || args.isEmpty() || args.size() > 5)
        return CommandResult::CmsError(kOperationNotSupported);
    for (int i = 0; i < args.size(); ++i) {
        if (!args[i].present)
            continue; // an omitted parameter keeps its value
        int value = 0;
        if (!AtCommandLine::ToInt(args[i], &value) || value < 0 || value > kMax[i] ||
            (i == 2 && value == 1))
            return CommandResult::CmsError(kOperationNotSupported);
        *fields[i] = value;
    }
    ctx.session.cnmi = next;
    return CommandResult::Ok();
}

QByteArray Framed(const QByteArray& text) {
    return "\r\n" + text + "\r\n";
}

// Into <mem3>: the index it took, or 0 with a reason.
int Store(const QByteArray& pdu, int status, PhoneState& state, const SessionSettings& session,
          QString* error) {
    auto mem = state.memories.find(session.recvMemory);
    if (mem == state.memories.end()) {
        *error = QStringLiteral("the phone has no memory %1").arg(session.recvMemory);
        return 0;
    }
    const int index = mem->FirstFreeIndex();
    if (index == 0) {
        *error = QStringLiteral("memory %1 is full (+CMS ERROR: %2)")
                     .arg(session.recvMemory)
                     .arg(kMemoryFull);
        return 0;
    }
    mem->messages.insert(index, StoredMessage{index, status, pdu.toUpper()});
    return index;
}

NewMessageIndication::Outcome Arrive(const QByteArray& pdu, bool route, bool indicate,
                                     const QByteArray& routedPrefix, const QByteArray& storedTag,
                                     PhoneState& state, const SessionSettings& session) {
    NewMessageIndication::Outcome out;
    const int tpdu = PduHex::TpduLength(pdu, &out.error);
    if (tpdu < 0) {
        out.error = QStringLiteral("the PDU ") + out.error;
        return out;
    }
    const bool quiet = session.cnmi.mode == 0;
    if (route && !quiet) {
        out.accepted = true;
        out.announcement = Framed(routedPrefix + QByteArray::number(tpdu)) + pdu.toUpper() + "\r\n";
        return out;
    }
    const int index = Store(pdu, 0, state, session, &out.error);
    if (index == 0)
        return out;
    out.accepted = out.stored = true;
    if (indicate && !quiet)
        out.announcement = Framed(storedTag + ": \"" + session.recvMemory.toLatin1() + "\"," +
                                  QByteArray::number(index));
    return out;
}

} // namespace

namespace NewMessageIndication {

bool Run(const AtCommand& cmd, CommandContext& ctx, CommandResult* result) {
    if (cmd.name != "+CNMI")
        return false;
    const CnmiSettings& s = ctx.session.cnmi;
    switch (cmd.form) {
    case Form::Test:
        *result = CommandResult::Info("+CNMI: (0-2),(0-3),(0,2),(0-2),(0,1)");
        break;
    case Form::Read:
        *result =
            CommandResult::Info("+CNMI: " + QByteArray::number(s.mode) + ',' +
                                QByteArray::number(s.mt) + ',' + QByteArray::number(s.bm) + ',' +
                                QByteArray::number(s.ds) + ',' + QByteArray::number(s.bfr));
        break;
    case Form::Set:
        *result = Set(cmd, ctx);
        break;
    case Form::Execute:
        *result = CommandResult::Error();
        break;
    }
    return true;
}

Outcome Deliver(const QByteArray& pdu, PhoneState& state, const SessionSettings& session) {
    const int mt = session.cnmi.mt;
    const int cls = MessageClass(pdu);
    const bool route = (mt == 2 && cls != 2) || (mt == 3 && cls == 3);
    // +CMT: [<alpha>],<length>: no alpha, so the comma leads.
    return Arrive(pdu, route, mt != 0, "+CMT: ,", "+CMTI", state, session);
}

Outcome Report(const QByteArray& pdu, PhoneState& state, const SessionSettings& session) {
    const int ds = session.cnmi.ds;
    return Arrive(pdu, ds == 1, ds == 2, "+CDS: ", "+CDSI", state, session);
}

int MessageClass(const QByteArray& pdu) {
    if (!PduHex::IsHex(pdu))
        return -1;
    const QByteArray octets = QByteArray::fromHex(pdu);
    auto at = [&octets](int i) { return i < octets.size() ? quint8(octets[i]) : -1; };
    const int sca = at(0);
    const int digits = at(sca + 2);
    if (sca < 0 || digits < 0)
        return -1;
    // Service centre, first octet, address length and type, address, TP-PID, then TP-DCS.
    const int dcs = at(sca + 1 + 1 + 2 + (digits + 1) / 2 + 1);
    if (dcs < 0)
        return -1;
    const bool general = (dcs & 0x80) == 0;
    if ((general && (dcs & 0x10)) || (dcs & 0xF0) == 0xF0)
        return dcs & 0x03;
    return -1;
}

} // namespace NewMessageIndication
