// SPDX-License-Identifier: GPL-3.0-or-later
#include "VCardWriter.h"

#include "VCardText.h"

namespace {

QByteArray TelTypeParams(NumberKind kind, const QByteArray& version) {
    const QStringList types = NumberKinds::VCardTypes(kind);
    if (version.startsWith("2"))
        return ";" + types.join(QLatin1Char(';')).toUpper().toLatin1();
    const QString list = types.join(QLatin1Char(','));
    return ";TYPE=" + (version.startsWith("4") ? list : list.toUpper()).toLatin1();
}

// One text property: 2.1 writes UTF-8 quoted-printable when the text is not plain ASCII, 3.0
// and 4.0 write UTF-8 and fold.
QByteArray TextLine(const QByteArray& nameAndParams, const QString& escaped,
                    const QByteArray& version, const QByteArray& eol) {
    if (version.startsWith("2")) {
        if (VCardText::IsAscii(escaped))
            return nameAndParams + ':' + escaped.toLatin1() + eol;
        const QByteArray head = nameAndParams + ";CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:";
        return head +
               VCardText::EncodeQuotedPrintable(escaped.toUtf8(), eol,
                                                static_cast<int>(head.size())) +
               eol;
    }
    return VCardText::FoldLine(nameAndParams + ':' + escaped.toUtf8(), eol);
}

QByteArray TelLine(NumberKind kind, const QString& number, const QByteArray& version,
                   const QByteArray& eol) {
    const bool v21 = version.startsWith("2");
    const QString value = VCardText::EscapeText(number, v21);
    if (v21)
        return TextLine("TEL" + TelTypeParams(kind, version), value, version, eol);
    // Never folded: a number is short, and a card whose VERSION comes late reads the lines
    // before it by the 2.1 folding rule.
    return "TEL" + TelTypeParams(kind, version) + ':' + value.toUtf8() + eol;
}

bool IsToken(const QByteArray& text) {
    if (text.isEmpty())
        return false;
    for (char c : text) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '-'))
            return false;
    }
    return true;
}

// A TEL line's start made anew from its group and its types alone, in the card's form.
QByteArray PlainPrefix(const VCardProperty& p, const VCardCard& card) {
    QByteArray prefix = IsToken(p.group) ? p.group + ".TEL" : QByteArray("TEL");
    QList<QByteArray> types;
    for (const QString& t : p.Types()) {
        if (IsToken(t.toLatin1()))
            types << (card.IsV4() ? t.toLatin1() : t.toLatin1().toUpper());
    }
    if (types.isEmpty())
        return prefix;
    return prefix + (card.IsV21() ? ";" + types.join(';') : ";TYPE=" + types.join(','));
}

// The TEL rewritten with a new value, keeping what stands before the value's colon.
QByteArray RewriteTel(const VCardProperty& tel, const VCardCard& card, const QString& number,
                      const QByteArray& eol) {
    const bool v21 = card.IsV21();
    QString value = VCardText::EscapeText(number, v21);
    const bool uri = tel.rawValue.trimmed().toLower().startsWith("tel:") ||
                     tel.ParamValues("VALUE").contains("uri");
    if (uri)
        value = QStringLiteral("tel:") + number.simplified().remove(QLatin1Char(' '));
    const QByteArray encoding = tel.Encoding();
    const bool plainEncoding = encoding.isEmpty() || encoding == "QUOTED-PRINTABLE" ||
                               encoding == "8BIT" || encoding == "7BIT";
    const bool keepPrefix = plainEncoding && VCardText::CanEncodeCharset(tel.Charset());
    // A base64 number or a character set we cannot write: this line is written plain.
    const QByteArray prefix = keepPrefix ? tel.prefix : PlainPrefix(tel, card);
    const QByteArray bytes =
        keepPrefix ? VCardText::EncodeCharset(value, tel.Charset()) : value.toUtf8();
    if (keepPrefix && encoding == "QUOTED-PRINTABLE")
        return prefix + ':' +
               VCardText::EncodeQuotedPrintable(bytes, eol, static_cast<int>(prefix.size()) + 1) +
               eol;
    return prefix + ':' + bytes + eol; // never folded, as TelLine
}

QByteArray Splice(const QByteArray& bytes, qsizetype at, qsizetype length, const QByteArray& with) {
    QByteArray out = bytes.left(at);
    out += with;
    out += bytes.mid(at + length);
    return out;
}

// A quoted-printable value that still ends in a soft break: the END line stopped it, and any
// line put after it would be read as its continuation.
bool EndsInSoftBreak(const VCardProperty& p) {
    return p.Encoding() == "QUOTED-PRINTABLE" && p.rawValue.endsWith('=');
}

} // namespace

namespace VCardWriter {

QByteArray VersionForNewCard(const VCardFile& file) {
    if (file.cards.empty())
        return "3.0";
    const QByteArray v = file.cards.back().version;
    if (v.startsWith("2"))
        return "2.1";
    if (v.startsWith("4"))
        return "4.0";
    return "3.0";
}

QByteArray NewCard(const NewContact& c, const QByteArray& version, const QByteArray& eol) {
    const bool v21 = version.startsWith("2");
    auto esc = [&](const QString& t) { return VCardText::EscapeText(t, v21); };
    QString fn = (c.firstName + QLatin1Char(' ') + c.lastName).trimmed();
    if (fn.isEmpty())
        fn = c.fileAs;
    QByteArray card = "BEGIN:VCARD" + eol + "VERSION:" + version + eol;
    card +=
        TextLine("N", esc(c.lastName) + QLatin1Char(';') + esc(c.firstName) + QLatin1String(";;;"),
                 version, eol);
    card += TextLine("FN", esc(fn), version, eol);
    card += TextLine("X-FILE-AS", esc(c.fileAs), version, eol);
    if (!c.category.isEmpty()) // commas separate categories; the text is kept as one
        card += TextLine("CATEGORIES", VCardText::EscapeText(c.category, v21, false), version, eol);
    if (!c.number.isEmpty()) {
        if (NumberKinds::IsSecondOfPair(c.kind)) // an empty first so this one reads as second
            card += TelLine(NumberKinds::FirstOfPair(c.kind), QString(), version, eol);
        card += TelLine(c.kind, c.number, version, eol);
    }
    card += "END:VCARD" + eol;
    return card;
}

QByteArray AppendCard(const VCardFile& file, const NewContact& contact) {
    QByteArray out = file.bytes;
    if (!out.isEmpty() && !out.endsWith('\n'))
        out += file.eol;
    out += NewCard(contact, VersionForNewCard(file), file.eol);
    return out;
}

QByteArray SetNumber(const VCardFile& file, size_t cardIndex, NumberKind kind,
                     const QString& number) {
    const VCardCard& card = file.cards.at(cardIndex);
    const std::array<int, kNumberKindCount> slots = ContactCard::TelSlots(card);
    const int slot = slots[NumberKinds::Index(kind)];
    if (slot >= 0) {
        const VCardProperty& tel = card.properties[slot];
        return Splice(file.bytes, tel.begin, tel.end - tel.begin,
                      RewriteTel(tel, card, number, file.eol));
    }
    QByteArray lines;
    if (NumberKinds::IsSecondOfPair(kind) &&
        slots[NumberKinds::Index(NumberKinds::FirstOfPair(kind))] < 0)
        lines += TelLine(NumberKinds::FirstOfPair(kind), QString(), card.version, file.eol);
    lines += TelLine(kind, number, card.version, file.eol);
    qsizetype at = card.endLineBegin;
    for (const VCardProperty& p : card.properties) {
        if (p.name == "TEL")
            at = p.end;
    }
    // Only the card's last property can end in a soft break.
    if (!card.properties.empty() && card.properties.back().end == at &&
        EndsInSoftBreak(card.properties.back())) {
        const VCardProperty& last = card.properties.back();
        if (last.name != "TEL") {
            at = last.begin; // before it: the order of other properties does not matter
        } else {             // a TEL must stay before ours: it is written anew, same number
            const QByteArray same =
                RewriteTel(last, card, ContactCard::TelNumber(last, card), file.eol);
            return Splice(file.bytes, last.begin, last.end - last.begin, same + lines);
        }
    }
    return Splice(file.bytes, at, 0, lines);
}

} // namespace VCardWriter
