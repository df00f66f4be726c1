// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/at/AtReply.h"

#include <QRegularExpression>

namespace AtReply {

namespace {

// Result codes a phone sends on its own, at any point of any answer (TS 27.005, TS 27.007,
// and a few vendor ones seen from USB modems). The call-progress codes arrive after the OK of
// a voice dial ("ATD...;"), so they belong to no command being answered.
const char* const kUnsolicitedWords[] = {"RING",        "NO CARRIER", "BUSY",       "NO ANSWER",
                                         "NO DIALTONE", "^SYSSTART",  "Call Ready", "SMS Ready"};
const char* const kUnsolicitedNames[] = {
    "+CMTI", "+CDSI",    "+CMT",   "+CDS",  "+CBM",  "+CBMI",     "+CLIP", "+CRING",
    "+CREG", "+CGREG",   "+CEREG", "+CUSD", "+CIEV", "+CCWA",     "+CSSI", "+CSSU",
    "+CPIN", "+PBREADY", "^RSSI",  "^BOOT", "^MODE", "^DSFLOWRPT"};

bool Same(QStringView a, const char* b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// An echoed command when the command itself is not known: "AT" alone, an extended command
// (AT+..., AT&..., vendor prefixes), or a basic one such as ATE0, ATZ, ATD0811;.
bool LooksLikeCommand(QStringView t) {
    static const QRegularExpression command(
        QStringLiteral("^AT([+&^%$*#\\\\].*|[EZHIVQ][0-9]?|D[0-9+*#,TPWA-D;]*|)$"),
        QRegularExpression::CaseInsensitiveOption);
    return command.match(t).hasMatch();
}

// The code of "+CMS ERROR: 321"; -1 for the text form of AT+CMEE=2 or nothing.
int ErrorCode(QStringView rest) {
    rest = rest.trimmed();
    bool ok = false;
    const int code = rest.toInt(&ok);
    return ok && code >= 0 ? code : -1;
}

// "+CREG" of "+CREG: 1", "^RSSI" of "^RSSI:17", "" when the line has no such name.
QStringView NameOf(QStringView t) {
    if (t.isEmpty() || (t.front() != QLatin1Char('+') && t.front() != QLatin1Char('^'))) {
        return {};
    }
    const qsizetype colon = t.indexOf(QLatin1Char(':'));
    return colon < 0 ? t : t.left(colon).trimmed();
}

// The command carries this name ("AT+CREG?" and "+CREG"; "AT+CMGF=0;+CREG?" too).
bool CommandHasName(QStringView command, QStringView name) {
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = command.indexOf(name, from, Qt::CaseInsensitive);
        if (at < 0) {
            return false;
        }
        const qsizetype end = at + name.size();
        if (end == command.size() || !command.at(end).isLetterOrNumber()) {
            return true;
        }
        from = at + 1;
    }
}

bool IsPrompt(QStringView t, QStringView command) {
    if (!t.endsWith(QLatin1Char('>'))) {
        return false;
    }
    const QStringView before = t.chopped(1).trimmed();
    return before.isEmpty() || LooksLikeCommand(before) ||
           (!command.isEmpty() && before.compare(command.trimmed(), Qt::CaseInsensitive) == 0);
}

bool HasLetterOrDigit(QStringView t) {
    for (const QChar c : t) {
        if (c.isLetterOrNumber()) {
            return true;
        }
    }
    return false;
}

bool IsUnsolicited(QStringView t, QStringView command) {
    for (const char* word : kUnsolicitedWords) {
        if (Same(t, word)) {
            return true;
        }
    }
    const QStringView name = NameOf(t);
    if (name.isEmpty() || CommandHasName(command, name)) {
        return false;
    }
    for (const char* known : kUnsolicitedNames) {
        if (Same(name, known)) {
            return true;
        }
    }
    return false;
}

} // namespace

Reply Classify(QStringView line, Mode mode, QStringView command) {
    const QStringView t = line.trimmed();
    if (mode == Mode::Prompt && IsPrompt(t, command)) {
        return {Kind::Prompt, -1, false};
    }
    if (t.isEmpty()) {
        return {Kind::Empty, -1};
    }
    if (Same(t, "OK")) {
        return {Kind::Ok, -1};
    }
    if (Same(t, "ERROR")) {
        return {Kind::Error, -1};
    }
    static const QLatin1String cms("+CMS ERROR:");
    static const QLatin1String cme("+CME ERROR:");
    if (t.startsWith(cms, Qt::CaseInsensitive)) {
        return {Kind::CmsError, ErrorCode(t.mid(cms.size()))};
    }
    if (t.startsWith(cme, Qt::CaseInsensitive)) {
        return {Kind::CmeError, ErrorCode(t.mid(cme.size()))};
    }
    if ((!command.isEmpty() && t.compare(command.trimmed(), Qt::CaseInsensitive) == 0) ||
        LooksLikeCommand(t)) {
        return {Kind::Echo, -1};
    }
    if (!HasLetterOrDigit(t)) {
        return {Kind::Noise, -1, false};
    }
    if (IsUnsolicited(t, command)) {
        const QStringView name = NameOf(t);
        const bool follows = Same(name, "+CMT") || Same(name, "+CDS") || Same(name, "+CBM");
        return {Kind::Unsolicited, -1, follows};
    }
    return {Kind::Information, -1};
}

bool IsFinal(Kind kind) {
    return kind == Kind::Ok || IsFinalError(kind);
}

bool IsFinalError(Kind kind) {
    return kind == Kind::Error || kind == Kind::CmsError || kind == Kind::CmeError;
}

const char* KindName(Kind kind) {
    switch (kind) {
    case Kind::Empty:
        return "Empty";
    case Kind::Ok:
        return "Ok";
    case Kind::Error:
        return "Error";
    case Kind::CmsError:
        return "CmsError";
    case Kind::CmeError:
        return "CmeError";
    case Kind::Prompt:
        return "Prompt";
    case Kind::Unsolicited:
        return "Unsolicited";
    case Kind::Echo:
        return "Echo";
    case Kind::Noise:
        return "Noise";
    case Kind::Information:
        return "Information";
    }
    return "?";
}

} // namespace AtReply
