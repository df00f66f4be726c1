// SPDX-License-Identifier: GPL-3.0-or-later
#include "VCardText.h"

#include "app/Cp1252.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {
// Gives 0 to 15 for a hex digit of either case and -1 for anything else, which is how
// DecodeQuotedPrintable tells an escape from a stray "=".
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool IsUtf8(const QByteArray& bytes) {
    // Stateless makes a sequence cut off at the end of the bytes count as an error; otherwise the
    // decoder would hold it back, waiting for more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError() && !text.isNull();
}

QByteArray Lower(const QByteArray& charset) {
    return charset.trimmed().toLower();
}

bool IsUtf8Name(const QByteArray& c) {
    // An empty name counts as UTF-8, so CanEncodeCharset accepts a property that names no
    // character set.
    return c.isEmpty() || c == "utf-8" || c == "utf8";
}
bool IsLatin1Name(const QByteArray& c) {
    return c == "iso-8859-1" || c == "latin1" || c == "iso8859-1" || c == "us-ascii" ||
           c == "ascii";
}
bool IsCp1252Name(const QByteArray& c) {
    return c == "windows-1252" || c == "cp1252";
}
} // namespace

namespace VCardText {

QByteArray DecodeQuotedPrintable(const QByteArray& in) {
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c != '=') {
            out += c;
            continue;
        }
        // A soft break may end in CRLF, a lone CR or a lone LF. A "=" that is the very last byte
        // fails both tests and is kept.
        if (i + 1 < in.size() && (in[i + 1] == '\n' || in[i + 1] == '\r')) {
            ++i;
            if (in[i] == '\r' && i + 1 < in.size() && in[i + 1] == '\n')
                ++i;
            continue;
        }
        if (i + 2 < in.size() && HexValue(in[i + 1]) >= 0 && HexValue(in[i + 2]) >= 0) {
            // "=C3" becomes 12 * 16 + 3 = 195.
            out += static_cast<char>(HexValue(in[i + 1]) * 16 + HexValue(in[i + 2]));
            i += 2;
            continue;
        }
        // Only the "=" is consumed here; the bytes after it are read in later turns, so "=4G"
        // comes out unchanged.
        out += c;
    }
    return out;
}

QByteArray EncodeQuotedPrintable(const QByteArray& in, const QByteArray& eol, int firstLineUsed) {
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    int lineLength = firstLineUsed;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const auto c = static_cast<unsigned char>(in[i]);
        const bool last = i + 1 == in.size();
        QByteArray piece;
        // Line ends inside the value are below 32 and become "=0D" or "=0A", so they can't be
        // taken for physical line ends. A space is encoded only as the last byte, where it would
        // otherwise trail on the line.
        if (c == '=' || c < 32 || c > 126 || (c == ' ' && last)) {
            piece += '=';
            piece += hex[c >> 4];
            piece += hex[c & 15];
        } else {
            piece += static_cast<char>(c);
        }
        // Leave room for the "=" of a soft break.
        if (lineLength + piece.size() > 75) {
            // The break goes before the whole piece, so an "=XX" is never split. With 74 octets
            // used, "=C3" would reach 77, so the line closes at 75 with its "=".
            out += '=';
            out += eol;
            lineLength = 0;
        }
        out += piece;
        lineLength += static_cast<int>(piece.size());
    }
    return out;
}

QString DecodeCharset(const QByteArray& bytes, const QByteArray& charset) {
    const QByteArray c = Lower(charset);
    // Windows-1252 text with accents is seldom valid UTF-8, so UTF-8 is tried first: a lone byte
    // E9 fails the check and is read as "é".
    if (c.isEmpty())
        return IsUtf8(bytes) ? QString::fromUtf8(bytes) : Cp1252::ToUnicode(bytes);
    // A declared UTF-8 gets no such fallback; malformed bytes turn into replacement characters.
    if (IsUtf8Name(c))
        return QString::fromUtf8(bytes);
    if (IsLatin1Name(c))
        return QString::fromLatin1(bytes);
    if (IsCp1252Name(c))
        return Cp1252::ToUnicode(bytes);
    QStringDecoder decoder(c.constData());
    if (decoder.isValid())
        return decoder.decode(bytes);
    // An unknown character set: read it as the default rather than lose the contact.
    return DecodeCharset(bytes, QByteArray());
}

bool CanEncodeCharset(const QByteArray& charset) {
    const QByteArray c = Lower(charset);
    // Narrower than what DecodeCharset reads: windows-1252 is read but refused here, and
    // RewriteTel then writes the line anew as UTF-8.
    return IsUtf8Name(c) || c == "us-ascii" || c == "ascii" || c == "iso-8859-1" || c == "latin1";
}

QByteArray EncodeCharset(const QString& text, const QByteArray& charset) {
    const QByteArray c = Lower(charset);
    if (c == "iso-8859-1" || c == "latin1")
        return text.toLatin1();
    return text.toUtf8();
}

QString UnescapeText(const QString& text, bool v21) {
    if (!text.contains(QLatin1Char('\\')))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A backslash at the very end has nothing to escape and is kept.
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar n = text[i + 1];
        if (n == QLatin1Char(';')) {
            out += n;
            ++i;
        } else if (!v21 && (n == QLatin1Char(',') || n == QLatin1Char('\\'))) {
            out += n;
            ++i;
        } else if (!v21 && (n == QLatin1Char('n') || n == QLatin1Char('N'))) {
            out += QLatin1Char('\n');
            ++i;
        } else {
            // Not an escape in this version: the backslash stays and the next character is handled
            // in its own turn, so a 2.1 "a\nb" keeps both characters.
            out += c;
        }
    }
    return out;
}

QString EscapeText(const QString& text, bool v21, bool escapeComma) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char(';')) {
            out += QLatin1String("\\;");
        } else if (v21) {
            // A 2.1 line feed passes through raw; TextLine then sees that IsAscii fails and
            // encodes it as "=0A".
            out += c;
        } else if (c == QLatin1Char('\\')) {
            out += QLatin1String("\\\\");
        } else if (c == QLatin1Char(',') && escapeComma) {
            out += QLatin1String("\\,");
        } else if (c == QLatin1Char('\n')) {
            out += QLatin1String("\\n");
        } else if (c != QLatin1Char('\r')) {
            // Dropping the carriage return makes a CRLF a single "\n" escape.
            out += c;
        }
    }
    return out;
}

QStringList SplitComponents(const QString& text, bool v21) {
    QStringList parts;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            // The pair is copied with its backslash, so an escaped ";" doesn't split and
            // unescaping happens just once: "a\;b;c" gives "a;b" and "c".
            current += c;
            current += text[++i];
        } else if (c == QLatin1Char(';')) {
            parts << UnescapeText(current, v21);
            current.clear();
        } else {
            current += c;
        }
    }
    // The last part is added even when empty, so "Doe;John;;;" gives five parts and an empty text
    // gives one.
    parts << UnescapeText(current, v21);
    return parts;
}

QByteArray FoldLine(const QByteArray& line, const QByteArray& eol) {
    QByteArray out;
    int lineLength = 0;
    for (qsizetype i = 0; i < line.size();) {
        // Length of the UTF-8 sequence starting here, so it is never split.
        qsizetype n = 1;
        while (i + n < line.size() && (static_cast<unsigned char>(line[i + n]) & 0xC0) == 0x80)
            ++n;
        if (lineLength + n > 75) {
            out += eol;
            out += ' ';
            // The leading space counts towards the limit: 80 ASCII octets fold into 75, then a
            // space and 5.
            lineLength = 1;
        }
        out += line.mid(i, n);
        lineLength += static_cast<int>(n);
        i += n;
    }
    out += eol;
    return out;
}

bool IsAscii(const QString& text) {
    for (QChar c : text) {
        // Control characters fail too, which keeps a 2.1 value with a line break from being
        // written raw.
        if (c.unicode() > 126 || c.unicode() < 32)
            return false;
    }
    return true;
}

} // namespace VCardText
