// SPDX-License-Identifier: GPL-3.0-or-later
#include "phone/CommandResult.h"

namespace {

// Turns a numeric error into the reply form the session's cmee setting selects: 1 sends the
// number, 2 the text from this table, anything else a plain ERROR. Dialect() falls back to one
// shared default object, so handlers need no null check.
const char* CmeText(int code) {
    switch (code) {
    case 3:
        return "operation not allowed";
    case 4:
        return "operation not supported";
    case 20:
        return "memory full";
    case 21:
        return "invalid index";
    case 22:
        return "not found";
    case 24:
        return "text string too long";
    case 25:
        return "invalid characters in text string";
    case 26:
        return "dial string too long";
    case 27:
        return "invalid characters in dial string";
    default:
        return "unknown";
    }
}

} // namespace

CommandResult CommandContext::CmeError(int code) const {
    if (session.cmee == 1)
        return CommandResult::Final("+CME ERROR: " + QByteArray::number(code));
    // With cmee 2, CmeError(3) gives "+CME ERROR: operation not allowed"; a code outside the table
    // gives "+CME ERROR: unknown".
    if (session.cmee == 2)
        return CommandResult::Final(QByteArray("+CME ERROR: ") + CmeText(code));
    return CommandResult::Error();
}

const PhoneDialect& CommandContext::Dialect() const {
    static const PhoneDialect plain;
    return dialect ? *dialect : plain;
}
