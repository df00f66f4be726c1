// SPDX-License-Identifier: GPL-3.0-or-later
#include "VCardReader.h"

#include "VCardText.h"

#include <algorithm>

namespace {

// A longer line is no contact: reading it would only take memory.
constexpr qsizetype kMaxLineBytes = qsizetype(1) << 20;

// Byte offsets of one line in the file. For "ab" with CR LF at offset 10 they are 10, 12 and 14,
// so next is also where the following line begins.
struct PhysicalLine {
    qsizetype begin;
    qsizetype contentEnd; // before CR LF or LF
    qsizetype next;
};

std::vector<PhysicalLine> SplitLines(const QByteArray& bytes) {
    std::vector<PhysicalLine> lines;
    // Skips the three bytes of a UTF-8 byte order mark, which would otherwise stick to the first
    // BEGIN:VCARD and hide it. Offsets still count from the start of the file.
    qsizetype pos = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (pos < bytes.size()) {
        qsizetype nl = bytes.indexOf('\n', pos);
        const qsizetype next = nl < 0 ? bytes.size() : nl + 1;
        qsizetype contentEnd = nl < 0 ? bytes.size() : nl;
        // A CR is cut only directly before the line end or the end of the file; elsewhere it
        // remains content.
        if (contentEnd > pos && bytes[contentEnd - 1] == '\r')
            --contentEnd;
        lines.push_back({pos, contentEnd, next});
        pos = next;
    }
    return lines;
}

// Case and surrounding white space do not matter, so " end:vcard " counts as an end marker.
bool IsMarker(const QByteArray& content, const char* marker) {
    return content.trimmed().compare(marker, Qt::CaseInsensitive) == 0;
}

// Parameters may hold a colon inside double quotes: in X;P="a:b":c the result is 9, the colon
// before c. Gives -1 when there is none outside quotes.
qsizetype FindValueColon(const QByteArray& text) {
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '"')
            quoted = !quoted;
        else if (text[i] == ':' && !quoted)
            return i;
    }
    return -1;
}

// The quotes stay in the parts, for Unquote to remove later. Even an empty text gives one part, so
// taking first() of the result is valid.
QList<QByteArray> SplitOutsideQuotes(const QByteArray& text, char separator) {
    QList<QByteArray> parts;
    QByteArray current;
    bool quoted = false;
    for (char c : text) {
        if (c == '"')
            quoted = !quoted;
        if (c == separator && !quoted) {
            parts << current;
            current.clear();
        } else {
            current += c;
        }
    }
    parts << current;
    return parts;
}

// Only a pair around the whole value is removed; a single or inner quote stays.
QByteArray Unquote(const QByteArray& value) {
    QByteArray v = value.trimmed();
    if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
        v = v.mid(1, v.size() - 2);
    return v;
}

// Splits "item1.TEL;TYPE=WORK,VOICE;CELL" into group "item1", name "TEL", a TYPE parameter with
// two values and a nameless one holding "CELL". ReadProperty may call it twice for one property,
// so the group, name and parameters are set anew each time.
void ParsePrefix(const QByteArray& prefix, VCardProperty* p) {
    const QList<QByteArray> pieces = SplitOutsideQuotes(prefix, ';');
    const QByteArray& groupAndName = pieces.first();
    const qsizetype dot = groupAndName.lastIndexOf('.');
    p->group = dot < 0 ? QByteArray() : groupAndName.left(dot);
    p->name = groupAndName.mid(dot + 1).trimmed().toUpper();
    p->params.clear();
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const QByteArray piece = pieces[i].trimmed();
        if (piece.isEmpty())
            continue;
        VCardParam param;
        const qsizetype eq = piece.indexOf('=');
        const QByteArray values = eq < 0 ? piece : piece.mid(eq + 1);
        if (eq >= 0)
            param.name = piece.left(eq).trimmed().toUpper();
        for (const QByteArray& v : SplitOutsideQuotes(values, ','))
            param.values << Unquote(v);
        p->params << param;
    }
}

bool IsBareEncoding(const QByteArray& upper) {
    return upper == "QUOTED-PRINTABLE" || upper == "BASE64" || upper == "8BIT" || upper == "7BIT";
}

// Assembles logical lines from physical ones inside the cards.
class Parser {
public:
    // Keeps a reference to the bytes and the pointer to the file, so both must outlive the parser.
    Parser(const QByteArray& bytes, VCardFile* file)
        : m_bytes(bytes), m_lines(SplitLines(bytes)), m_file(file) {}

    bool Run(QString* error);

private:
    QByteArray Content(size_t i) const {
        const PhysicalLine& l = m_lines[i];
        return m_bytes.mid(l.begin, l.contentEnd - l.begin);
    }
    bool StartsWithSpace(size_t i) const {
        const PhysicalLine& l = m_lines[i];
        return l.contentEnd > l.begin && (m_bytes[l.begin] == ' ' || m_bytes[l.begin] == '\t');
    }
    // Reads the property starting at physical line i; gives the index of its last line.
    size_t ReadProperty(size_t i, VCardCard& card);

    const QByteArray& m_bytes;
    std::vector<PhysicalLine> m_lines;
    VCardFile* m_file;
    size_t m_tooLongFrom = 0; // the first line of a property over the limit, plus one
};

// Joins the folded lines first and splits the property afterwards. The rules for joining depend on
// the encoding, so the prefix of the first line is parsed early just to learn it. A text that has
// no value colon even after joining adds nothing to the card, but its lines count as consumed.
size_t Parser::ReadProperty(size_t i, VCardCard& card) {
    const bool v21 = card.IsV21();
    QByteArray logical = Content(i);
    VCardProperty p;
    qsizetype colon = FindValueColon(logical);
    if (colon >= 0)
        ParsePrefix(logical.left(colon), &p);
    const QByteArray encoding = p.Encoding();
    const bool qp = encoding == "QUOTED-PRINTABLE";
    const bool base64 = encoding == "BASE64" || encoding == "B";
    size_t j = i;
    while (j + 1 < m_lines.size()) {
        const QByteArray next = Content(j + 1);
        // A quoted-printable value goes on while its text ends in "=": "ab=" followed by "cd"
        // becomes "abcd". The end marker is not joined even then, or the card would lose its end.
        if (qp && logical.endsWith('=') && !IsMarker(next, "END:VCARD")) {
            logical.chop(1); // a soft line break
            logical += next;
        } else if (StartsWithSpace(j + 1) && !IsMarker(next, "END:VCARD")) {
            // 2.1 folds at white space that belongs to the value; 3.0 and 4.0 drop one.
            logical += v21 ? next : next.mid(1);
        } else if (base64 && v21 && !next.trimmed().isEmpty() && FindValueColon(next) < 0) {
            logical += next.trimmed(); // an unindented 2.1 base64 block ends at a blank line
        } else {
            break;
        }
        ++j;
        // Run has checked the single lines; this limits their sum, which many short continuation
        // lines could push past it.
        if (logical.size() > kMaxLineBytes) {
            m_tooLongFrom = i + 1;
            return j;
        }
    }
    // Searched again in the joined text, because a folded prefix may have its colon on a later
    // line.
    colon = FindValueColon(logical);
    if (colon < 0)
        return j; // not a property: kept in the file, not read
    p.prefix = logical.left(colon);
    ParsePrefix(p.prefix, &p);
    p.rawValue = logical.mid(colon + 1);
    // The offsets cover the physical lines including their line ends, although rawValue is
    // unfolded. The property's length in the file therefore differs from that of its text.
    p.begin = m_lines[i].begin;
    p.end = m_lines[j].next;
    // Takes effect from the next property on. Those before VERSION are joined under the default
    // 2.1 rules.
    if (p.name == "VERSION" && !card.hasVersion) { // the first one counts
        card.version = p.rawValue.trimmed();
        card.hasVersion = true;
    }
    card.properties.push_back(std::move(p));
    return j;
}

// Goes through the lines twice: first to refuse any that is too long, before contents are copied,
// then to build the cards. Lines in error texts count from 1, hence the i + 1. Cards finished
// before an error are already in the file object, and Read clears them.
bool Parser::Run(QString* error) {
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].contentEnd - m_lines[i].begin > kMaxLineBytes) {
            *error =
                QStringLiteral("line %1 is longer than %2 bytes").arg(i + 1).arg(kMaxLineBytes);
            return false;
        }
    }
    bool inCard = false;
    int nested = 0;
    size_t cardLine = 0;
    VCardCard card;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const QByteArray content = Content(i);
        if (content.trimmed().isEmpty())
            continue;
        if (!inCard) {
            if (IsMarker(content, "BEGIN:VCARD")) {
                inCard = true;
                cardLine = i;
                card = VCardCard();
                card.begin = m_lines[i].begin;
            }
            continue; // text between cards is kept as it is
        }
        // With a card inside a card, the inner BEGIN raises nested to 1 and its END brings it back
        // to 0. Only the next END closes the outer card, and no property is read in between.
        if (IsMarker(content, "BEGIN:VCARD")) {
            ++nested; // a card inside a card (2.1 AGENT): skipped whole
        } else if (IsMarker(content, "END:VCARD")) {
            if (nested > 0) {
                --nested;
                continue;
            }
            card.endLineBegin = m_lines[i].begin;
            card.end = m_lines[i].next;
            m_file->cards.push_back(std::move(card));
            inCard = false;
        } else if (nested == 0) {
            // i moves to the last line the property used, so the loop's own step lands on the
            // first unread one.
            i = ReadProperty(i, card);
            if (m_tooLongFrom > 0) {
                *error = QStringLiteral("the property that begins on line %1 is longer than %2 "
                                        "bytes")
                             .arg(m_tooLongFrom)
                             .arg(kMaxLineBytes);
                return false;
            }
        }
    }
    // An unfinished last card refuses the whole file, not just that card.
    if (inCard) {
        *error =
            QStringLiteral("the card that begins on line %1 has no END:VCARD").arg(cardLine + 1);
        return false;
    }
    return true;
}

} // namespace

// The comparison is exact. It works because ParsePrefix stores parameter names in upper case, so
// paramName must be upper case too.
QList<QByteArray> VCardProperty::ParamValues(const char* paramName) const {
    QList<QByteArray> values;
    for (const VCardParam& p : params) {
        if (p.name == paramName)
            values << p.values;
    }
    return values;
}

// "ENCODING=quoted-printable" and a bare 2.1 "QUOTED-PRINTABLE" give the same result. The named
// form wins when both are present.
QByteArray VCardProperty::Encoding() const {
    const QList<QByteArray> e = ParamValues("ENCODING");
    if (!e.isEmpty())
        return e.first().toUpper();
    for (const VCardParam& p : params) {
        if (p.name.isEmpty() && !p.values.isEmpty() && IsBareEncoding(p.values.first().toUpper()))
            return p.values.first().toUpper();
    }
    return QByteArray();
}

QByteArray VCardProperty::Charset() const {
    const QList<QByteArray> c = ParamValues("CHARSET");
    return c.isEmpty() ? QByteArray() : c.first();
}

QStringList VCardProperty::Types() const {
    QStringList types;
    for (const VCardParam& p : params) {
        if (p.name != "TYPE" && !p.name.isEmpty())
            continue;
        for (const QByteArray& v : p.values) {
            // A bare value may be an encoding instead of a type: "TEL;HOME;QUOTED-PRINTABLE" gives
            // only "home".
            if (p.name.isEmpty() && IsBareEncoding(v.toUpper()))
                continue;
            // 4.0 may quote the whole list: TYPE="work,voice".
            for (const QByteArray& t : v.split(','))
                types << QString::fromLatin1(t.trimmed().toLower());
        }
    }
    return types;
}

QString VCardCard::Text(const char* propertyName) const {
    for (const VCardProperty& p : properties) {
        if (p.name == propertyName)
            return DecodePropertyText(p, *this);
    }
    return QString();
}

// The order matters: quoted-printable stands for bytes, and one character may span several of
// them, so the character set is applied after it and the escapes are resolved last. Base64 values
// are not text and give an empty string.
QString DecodePropertyText(const VCardProperty& property, const VCardCard& card) {
    const QByteArray encoding = property.Encoding();
    if (encoding == "BASE64" || encoding == "B")
        return QString();
    const QByteArray bytes = encoding == "QUOTED-PRINTABLE"
                                 ? VCardText::DecodeQuotedPrintable(property.rawValue)
                                 : property.rawValue;
    return VCardText::UnescapeText(VCardText::DecodeCharset(bytes, property.Charset()),
                                   card.IsV21());
}

bool VCardReader::Read(const QByteArray& bytes, VCardFile* file, QString* error) {
    *file = VCardFile();
    // A NUL byte refuses the file before any parsing. This also turns away UTF-16 files, whose
    // ASCII characters carry NUL bytes.
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0) {
        const qsizetype line = std::count(bytes.constBegin(), bytes.constBegin() + nul, '\n') + 1;
        *error = QStringLiteral("line %1: not a vCard text file (NUL byte at offset %2)")
                     .arg(line)
                     .arg(nul);
        return false;
    }
    file->bytes = bytes;
    // The first line end decides for the whole file. A file without any gets CR LF.
    const qsizetype nl = bytes.indexOf('\n');
    file->eol = nl > 0 && bytes[nl - 1] == '\r' ? QByteArray("\r\n")
                                                : (nl >= 0 ? QByteArray("\n") : QByteArray("\r\n"));
    // The parser gets the copy in file, so the offsets in the cards belong to file->bytes.
    Parser parser(file->bytes, file);
    if (!parser.Run(error)) {
        file->cards.clear();
        return false;
    }
    return true;
}
