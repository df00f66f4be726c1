// SPDX-License-Identifier: GPL-3.0-or-later
#include "phone/LineCharset.h"

namespace LineCharset {

QByteArray Encode(const QString& text, const QByteArray& charset) {
    if (charset != "UCS2")
        return text.toLatin1();
    QByteArray hex;
    // Four digits per UTF-16 unit: "A" becomes 0041, and a character outside the basic plane takes
    // two units, so eight digits.
    for (QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex;
}

bool Decode(const QByteArray& value, const QByteArray& charset, QString* out) {
    if (charset != "UCS2") {
        *out = QString::fromLatin1(value);
        return true;
    }
    // An empty value passes and decodes to an empty text.
    if (value.size() % 4 != 0)
        return false;
    out->clear();
    for (int i = 0; i < value.size(); i += 4) {
        bool ok = false;
        const ushort unit = value.mid(i, 4).toUShort(&ok, 16);
        // On failure out may already hold the units decoded so far.
        if (!ok)
            return false;
        out->append(QChar(unit));
    }
    return true;
}

} // namespace LineCharset
