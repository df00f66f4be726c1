// SPDX-License-Identifier: GPL-3.0-or-later
#include "phone/CommandErrorFault.h"

#include <cctype>

bool CommandErrorFault::Matches(const QByteArray& commandText) const {
    const QByteArray text = commandText.toUpper();
    if (m_pattern == "AT")
        return text == "AT";
    if (!text.startsWith(m_pattern))
        return false;
    if (text.size() == m_pattern.size())
        return true;
    // An extended name is whole ("AT+CMGS" is not AT+CMGSX); a basic command takes its
    // digits or dial string ("ATD" is every dial).
    const bool extendedName = m_pattern.size() > 3 && !m_pattern.contains('=') &&
                              std::isalnum(static_cast<unsigned char>(m_pattern.back()));
    return !extendedName || !std::isalnum(static_cast<unsigned char>(text[m_pattern.size()]));
}
