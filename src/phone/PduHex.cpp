// SPDX-License-Identifier: GPL-3.0-or-later
#include "phone/PduHex.h"

namespace PduHex {

bool IsHex(const QByteArray& text) {
    if (text.isEmpty() || text.size() % 2 != 0)
        return false;
    for (char c : text) {
        const bool digit =
            (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        if (!digit)
            return false;
    }
    return true;
}

int TpduLength(const QByteArray& hexPdu, QString* error) {
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return -1;
    };
    if (!IsHex(hexPdu))
        return fail(QStringLiteral("is not an even run of hex digits"));
    const int octets = hexPdu.size() / 2;
    const int scaLength = hexPdu.left(2).toInt(nullptr, 16);
    // Takes off the length octet and the octets it counts: 10 octets starting with 07 leave a TPDU
    // of 2. A result below 1 means the text ends too early.
    const int tpdu = octets - 1 - scaLength;
    if (tpdu < 1)
        return fail(
            QStringLiteral("has a service-centre part of %1 octets and no TPDU").arg(scaLength));
    return tpdu;
}

} // namespace PduHex
