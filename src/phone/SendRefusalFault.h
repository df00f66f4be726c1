// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// Refuses the n-th AT+CMGS (counting from 1) after its PDU, as a network reject does:
// plain ERROR, or +CMS ERROR: code when a code is given.
class SendRefusalFault {
public:
    SendRefusalFault() = default;
    SendRefusalFault(int nth, int cmsCode) : m_nth(nth), m_code(cmsCode) {}

    bool Refuses(int sendNumber) const { return m_nth > 0 && sendNumber == m_nth; }
    QByteArray Reply() const {
        return m_code > 0 ? "+CMS ERROR: " + QByteArray::number(m_code) : QByteArray("ERROR");
    }

private:
    int m_nth = 0;
    int m_code = 0;
};
