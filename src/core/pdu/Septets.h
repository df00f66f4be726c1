// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QtGlobal>

// Packing of 7-bit septets into octets (TS 23.038 6.1.2.1): septet k starts at bit
// fillBits + 7k of the octet stream, least significant bit first.
namespace Septets {

// Octets that fillBits and count septets take.
inline int PackedSize(int count, int fillBits = 0) {
    return (fillBits + 7 * count + 7) / 8;
}

// Septets that size octets hold after fillBits.
inline int CapacityOf(int size, int fillBits = 0) {
    return size * 8 > fillBits ? (size * 8 - fillBits) / 7 : 0;
}

// Appends the packed septets to out; the spare bits of the last octet are zero.
void Pack(const quint8* septets, int count, int fillBits, QByteArray& out);

// Unpacks count septets from size octets; gives the number unpacked, less than count when
// the data end first.
int Unpack(const quint8* data, int size, int fillBits, int count, quint8* out);

} // namespace Septets
