// SPDX-License-Identifier: GPL-3.0-or-later
#include "PduReader.h"

void PduReader::RanOut(int count, const char* field) {
    if (Failed())
        return;
    Fail(QStringLiteral("PDU ends in %1: %2 octet(s) needed at octet %3, %4 left")
             .arg(QLatin1String(field))
             .arg(count)
             .arg(m_pos)
             .arg(m_size - m_pos));
}

void PduReader::Fail(const QString& error) {
    if (m_error.isEmpty())
        m_error = error;
}
