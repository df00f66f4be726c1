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
    const bool patternEndsInName = std::isalnum(static_cast<unsigned char>(m_pattern.back()));
    return !patternEndsInName || !std::isalnum(static_cast<unsigned char>(text[m_pattern.size()]));
}
