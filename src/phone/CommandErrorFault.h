// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// Answers a given command with a fixed final result code (ERROR, +CMS ERROR: n,
// +CME ERROR: n) instead of running it.
class CommandErrorFault {
public:
    CommandErrorFault(QByteArray pattern, QByteArray reply)
        : m_pattern(pattern.toUpper()), m_reply(std::move(reply)) {}

    // The pattern is the start of the command as sent ("AT+CMGL", "AT+CPMS=\"ME\"");
    // "AT" alone means the bare AT. An extended command name matches whole ("AT+CMGS"
    // leaves AT+CMGSX alone); a basic one takes what follows ("ATD" is every dial).
    bool Matches(const QByteArray& commandText) const;
    const QByteArray& Reply() const { return m_reply; }

private:
    QByteArray m_pattern;
    QByteArray m_reply;
};
