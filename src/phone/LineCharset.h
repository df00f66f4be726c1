// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Texts on the line in the character set AT+CSCS chose: UCS2 as hex of UTF-16 units, the
// others as 8-bit characters.
namespace LineCharset {

QByteArray Encode(const QString& text, const QByteArray& charset);
// False when a UCS2 text is not whole hex units.
bool Decode(const QByteArray& value, const QByteArray& charset, QString* out);

} // namespace LineCharset
