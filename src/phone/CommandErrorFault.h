#pragma once

#include <QByteArray>

// Answers a given command with a fixed final result code (ERROR, +CMS ERROR: n,
// +CME ERROR: n) instead of running it.
class CommandErrorFault {
public:
    CommandErrorFault(QByteArray pattern, QByteArray reply)
        : m_pattern(pattern.toUpper()), m_reply(std::move(reply)) {}

    // The pattern is the start of the command as sent ("AT+CMGL", "AT+CPMS=\"ME\"");
    // "AT" alone means the bare AT. A pattern ending in a letter or digit does not match a
    // longer command name ("AT+CMGS" leaves AT+CMGSX alone).
    bool Matches(const QByteArray& commandText) const;
    const QByteArray& Reply() const { return m_reply; }

private:
    QByteArray m_pattern;
    QByteArray m_reply;
};
