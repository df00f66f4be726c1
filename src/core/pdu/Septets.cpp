// SPDX-License-Identifier: GPL-3.0-or-later
#include "Septets.h"

#include <QtEndian>

namespace Septets {

void Pack(const quint8* septets, int count, int fillBits, QByteArray& out) {
    const int start = int(out.size());
    out.append(PackedSize(count, fillBits), '\0');
    auto* bytes = reinterpret_cast<quint8*>(out.data()) + start;
    int bit = fillBits;
    for (int k = 0; k < count; ++k, bit += 7) {
        const unsigned v = septets[k] & 0x7Fu;
        const int octet = bit >> 3;
        const int shift = bit & 7;
        bytes[octet] |= quint8(v << shift);
        // With a shift of 0 or 1 the septet ends in this octet, and the next one, which may lie
        // past the end, must not be touched. A shift of 6 puts 2 bits here and 5 in the next.
        if (shift > 1)
            bytes[octet + 1] |= quint8(v >> (8 - shift));
    }
}

int Unpack(const quint8* data, int size, int fillBits, int count, quint8* out) {
    const int available = CapacityOf(size, fillBits);
    if (count > available)
        count = available;
    int k = 0;
    int bit = fillBits;
    // Eight septets at a time from one 64-bit little-endian load while eight octets remain.
    for (; k + 8 <= count && (bit >> 3) + 8 <= size; k += 8, bit += 56) {
        // After a shift of at most 7, 57 bits are left, enough for the 56 of eight septets.
        const quint64 v = qFromLittleEndian<quint64>(data + (bit >> 3)) >> (bit & 7);
        for (int j = 0; j < 8; ++j)
            out[k + j] = quint8((v >> (7 * j)) & 0x7F);
    }
    for (; k < count; ++k, bit += 7) {
        const int octet = bit >> 3;
        const int shift = bit & 7;
        unsigned v = unsigned(data[octet]) >> shift;
        if (shift > 1)
            v |= unsigned(data[octet + 1]) << (8 - shift);
        out[k] = quint8(v & 0x7F);
    }
    return count;
}

} // namespace Septets
