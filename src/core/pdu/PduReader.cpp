#include "PduReader.h"

bool PduReader::Need(int count, const char* field) {
    if (Failed())
        return false;
    if (count >= 0 && count <= m_size - m_pos)
        return true;
    Fail(QStringLiteral("PDU ends in %1: %2 octet(s) needed at octet %3, %4 left")
             .arg(QLatin1String(field))
             .arg(count)
             .arg(m_pos)
             .arg(m_size - m_pos));
    return false;
}

bool PduReader::Byte(quint8& out, const char* field) {
    if (!Need(1, field))
        return false;
    out = m_data[m_pos++];
    return true;
}

bool PduReader::Take(int count, const quint8*& out, const char* field) {
    if (!Need(count, field))
        return false;
    out = m_data + m_pos;
    m_pos += count;
    return true;
}

void PduReader::Fail(const QString& error) {
    if (m_error.isEmpty())
        m_error = error;
}
