// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "phone/CommandErrorFault.h"

#include <QByteArray>
#include <QVector>

// Lines the phone puts in front of an answer, as a handset does with RING or +CMTI, and
// line noise.
class UnsolicitedFault {
public:
    // A framed line (CR LF around it) before the answer to command line number `at`
    // (counting from 1), or before every `every`-th answer when `every` > 0.
    void AddLine(int at, int every, const QByteArray& line) {
        m_items.append({at, every, "\r\n" + line + "\r\n"});
    }
    // A framed line before the answer to every command line that starts with the command
    // pattern (as CommandErrorFault matches it: "AT+CPBR=?", "AT+CMGL").
    void AddForCommand(const QByteArray& pattern, const QByteArray& line) {
        m_forCommand.append({CommandErrorFault(pattern, {}), "\r\n" + line + "\r\n"});
    }
    // Unframed noise bytes before the answer to command line number `at`.
    void AddNoise(int at, const QByteArray& bytes) { m_items.append({at, 0, bytes}); }

    // A line inside every `every`-th answer: after the echo and between the lines of the
    // information text.
    void AddInside(int every, const QByteArray& line) {
        m_inside.append({0, every, "\r\n" + line + "\r\n"});
    }
    // Noise bytes on the line before anything else the phone sends on a connection.
    void SetNoiseAtStart(const QByteArray& bytes) { m_atStart = bytes; }

    // What goes in front of the answer to command line number commandLine, text.
    QByteArray Before(int commandLine, const QByteArray& text) const {
        QByteArray out;
        for (const Item& it : m_items) {
            if (it.Due(commandLine))
                out += it.bytes;
        }
        for (const ForCommand& it : m_forCommand) {
            if (it.command.Matches(text))
                out += it.bytes;
        }
        return out + Inside(commandLine);
    }
    // What goes between two lines of the answer to a command line.
    QByteArray Inside(int commandLine) const {
        QByteArray out;
        for (const Item& it : m_inside) {
            if (it.Due(commandLine))
                out += it.bytes;
        }
        return out;
    }
    const QByteArray& NoiseAtStart() const { return m_atStart; }
    bool Empty() const {
        return m_items.isEmpty() && m_forCommand.isEmpty() && m_inside.isEmpty() &&
               m_atStart.isEmpty();
    }

private:
    struct Item {
        int at;
        int every;
        QByteArray bytes;

        bool Due(int commandLine) const {
            return every > 0 ? commandLine % every == 0 : commandLine == at;
        }
    };
    struct ForCommand {
        CommandErrorFault command;
        QByteArray bytes;
    };
    QVector<Item> m_items;
    QVector<ForCommand> m_forCommand;
    QVector<Item> m_inside;
    QByteArray m_atStart;
};
