// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QVector>

// One command of a command line ("AT+CMGF=0;+CPMS=\"SM\"" holds two).
struct AtCommand {
    enum class Form { Execute, Set, Read, Test };

    QByteArray name; // upper case: "" for a bare AT, "E", "D", "&F", "+CMGL"
    Form form = Form::Execute;
    QByteArray args; // after "=" (Set), the digits of a basic command, or the dial string
    QByteArray text; // "AT" + the command as written, for logs and fault matching
};

// One parameter of an extended command.
struct AtArg {
    bool present = false; // false for an omitted parameter ("AT+CPBW=,\"123\"")
    bool quoted = false;
    QByteArray value; // without the quotes
};

namespace AtCommandLine {

// Splits what follows "AT" into commands. False on a syntax error (the phone answers
// ERROR and runs none of them).
bool Parse(const QByteArray& body, QVector<AtCommand>* out);

// Splits extended-command parameters at the commas outside quotes. False when a quote
// is left open.
bool SplitArgs(const QByteArray& args, QVector<AtArg>* out);

// Reads a parameter as a decimal number; false when absent or not a number.
bool ToInt(const AtArg& arg, int* out);

} // namespace AtCommandLine
