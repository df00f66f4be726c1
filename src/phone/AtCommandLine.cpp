// SPDX-License-Identifier: GPL-3.0-or-later
#include "phone/AtCommandLine.h"

#include <cctype>

namespace {

bool IsNameChar(char c) {
    // The cast matters: isalnum is undefined for a negative char, which a byte above 127 can be.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

char Upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// Blanks are not significant outside quotes on a command line.
QByteArray WithoutBlanks(const QByteArray& body) {
    QByteArray out;
    bool quoted = false;
    for (char c : body) {
        if (c == '"')
            quoted = !quoted;
        if (!quoted && c == ' ')
            continue;
        out.append(c);
    }
    return out;
}

// Reads an extended command (+NAME, ^NAME, %NAME) at pos.
bool ParseExtended(const QByteArray& s, int* pos, AtCommand* cmd) {
    int i = *pos + 1;
    while (i < s.size() && IsNameChar(s[i]))
        ++i;
    if (i == *pos + 1)
        return false;
    cmd->name = s.mid(*pos, i - *pos).toUpper();
    // Must be tested before the plain "=", which would otherwise take the "?" as an argument.
    if (s.mid(i, 2) == "=?") {
        cmd->form = AtCommand::Form::Test;
        i += 2;
    } else if (i < s.size() && s[i] == '?') {
        cmd->form = AtCommand::Form::Read;
        i += 1;
    } else if (i < s.size() && s[i] == '=') {
        cmd->form = AtCommand::Form::Set;
        int end = ++i;
        bool quoted = false;
        // A ";" inside quotes belongs to the argument. For "+cmgf=1;+CSQ" the name is "+CMGF",
        // args is "1", and the position ends at 8, on the next "+".
        while (end < s.size() && (quoted || s[end] != ';')) {
            if (s[end] == '"')
                quoted = !quoted;
            ++end;
        }
        if (quoted)
            return false;
        cmd->args = s.mid(i, end - i);
        i = end;
    }
    if (i < s.size() && s[i] == ';')
        ++i;
    *pos = i;
    return true;
}

// Reads a basic command (a letter or &letter, then digits; S registers) at pos.
bool ParseBasic(const QByteArray& s, int* pos, AtCommand* cmd) {
    int i = *pos;
    if (s[i] == '&') {
        if (++i >= s.size() || !std::isalpha(static_cast<unsigned char>(s[i])))
            return false;
        cmd->name = QByteArray("&") + Upper(s[i]);
    } else if (std::isalpha(static_cast<unsigned char>(s[i]))) {
        cmd->name = QByteArray(1, Upper(s[i]));
    } else {
        return false;
    }
    ++i;
    const int digits = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
        ++i;
    // For "E0V1" the first call gives name "E" with args "0" and stops at "V".
    cmd->args = s.mid(digits, i - digits);
    if (cmd->name == "S" && i < s.size() && (s[i] == '=' || s[i] == '?')) {
        cmd->form = s[i] == '?' ? AtCommand::Form::Read : AtCommand::Form::Set;
        ++i;
        // For "S0=5" args stays "0", the register; the digits after "=" are passed over here and
        // appear in the command's text.
        while (cmd->form == AtCommand::Form::Set && i < s.size() &&
               std::isdigit(static_cast<unsigned char>(s[i])))
            ++i;
    }
    if (i < s.size() && s[i] == ';')
        ++i;
    *pos = i;
    return true;
}

} // namespace

namespace AtCommandLine {

bool Parse(const QByteArray& body, QVector<AtCommand>* out) {
    out->clear();
    const QByteArray s = WithoutBlanks(body);
    if (s.isEmpty()) {
        out->append(AtCommand{QByteArray(), AtCommand::Form::Execute, {}, "AT"});
        return true;
    }
    int pos = 0;
    while (pos < s.size()) {
        AtCommand cmd;
        const int start = pos;
        const char c = Upper(s[pos]);
        bool ok = true;
        // Tested ahead of the basic commands, which would stop after the digits and read the rest
        // of the dial string as further commands.
        if (c == 'D') {
            // The dial string runs to the end of the line, its ";" included.
            cmd.name = "D";
            cmd.args = s.mid(pos + 1);
            pos = s.size();
        } else if (c == '+' || c == '^' || c == '%') {
            ok = ParseExtended(s, &pos, &cmd);
        } else if (c == ';') {
            ++pos;
            continue;
        } else {
            ok = ParseBasic(s, &pos, &cmd);
        }
        if (!ok)
            return false;
        // Cut from the line without blanks, in the caller's own letter case.
        cmd.text = "AT" + s.mid(start, pos - start);
        if (cmd.name != "D" && cmd.text.endsWith(';'))
            cmd.text.chop(1);
        out->append(cmd);
    }
    return true;
}

bool SplitArgs(const QByteArray& args, QVector<AtArg>* out) {
    out->clear();
    if (args.isEmpty())
        return true;
    AtArg cur;
    bool inQuotes = false;
    for (char c : args) {
        if (c == '"') {
            inQuotes = !inQuotes;
            cur.quoted = true;
            cur.present = true;
        } else if (c == ',' && !inQuotes) {
            // The input 1,,"a,b" gives three arguments: 1, one not marked present, and a quoted
            // a,b whose comma does not split.
            out->append(cur);
            cur = AtArg();
        } else {
            cur.value.append(c);
            cur.present = true;
        }
    }
    if (inQuotes)
        return false;
    out->append(cur);
    return true;
}

bool ToInt(const AtArg& arg, int* out) {
    if (!arg.present || arg.quoted || arg.value.isEmpty())
        return false;
    // Signs are refused as well as letters, so only plain decimal digits reach toInt, which then
    // fails on overflow, as with 2147483648.
    for (char c : arg.value) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    bool ok = false;
    *out = arg.value.toInt(&ok);
    return ok;
}

} // namespace AtCommandLine
