// SPDX-License-Identifier: GPL-3.0-or-later
#include "RegValueText.h"

#include <QRegularExpression>

namespace RegValueText {
namespace {

// Reads a quoted text starting at pos (on the opening quote). Returns the position after the
// closing quote, or -1 when the quote is not closed.
int ReadQuoted(const QString& s, int pos, QString* out) {
    // On -1 out may hold part of the text, so callers must look at the result first.
    out->clear();
    for (int i = pos + 1; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('"'))
            return i + 1;
        if (c == QLatin1Char('\\') && i + 1 < s.size()) {
            const QChar next = s.at(i + 1);
            if (next == QLatin1Char('\\') || next == QLatin1Char('"')) {
                out->append(next);
                ++i;
                continue;
            }
        }
        out->append(c);
    }
    return -1;
}

int SkipSpaces(const QString& s, int pos) {
    while (pos < s.size() && (s.at(pos) == QLatin1Char(' ') || s.at(pos) == QLatin1Char('\t')))
        ++pos;
    return pos;
}

bool OnlySpacesFrom(const QString& s, int pos) {
    return SkipSpaces(s, pos) == s.size();
}

std::optional<QByteArray> ParseHexBytes(const QString& list) {
    QByteArray bytes;
    const QString trimmed = list.trimmed();
    // An empty list is valid: "hex:" alone is a value with no data.
    if (trimmed.isEmpty())
        return bytes;
    for (const QString& part : trimmed.split(QLatin1Char(','))) {
        const QString digits = part.trimmed();
        bool ok = false;
        const uint b = digits.toUInt(&ok, 16);
        // Each part must have one or two digits, so a comma at the end, which leaves an empty
        // part, makes the entry no value.
        if (!ok || digits.isEmpty() || digits.size() > 2)
            return std::nullopt;
        bytes.append(char(b));
    }
    return bytes;
}

std::optional<RegValue> ParseData(const QString& name, const QString& s, int pos) {
    RegValue v;
    v.name = name;
    const QStringView rest = QStringView(s).mid(pos);
    if (rest.startsWith(QLatin1Char('"'))) {
        QString text;
        const int end = ReadQuoted(s, pos, &text);
        // Anything but spaces or tabs after the closing quote refuses the entry; RegDocument then
        // keeps the line as text.
        if (end < 0 || !OnlySpacesFrom(s, end))
            return std::nullopt;
        return RegValue::Sz(name, text);
    }
    if (rest.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
        const QString digits = rest.mid(6).trimmed().toString();
        bool ok = false;
        const uint value = digits.toUInt(&ok, 16);
        // toUInt would accept a plus sign, so it is refused by hand. One to eight digits fit 32
        // bits, and ffffffff becomes -1 with the same four bytes.
        if (!ok || digits.isEmpty() || digits.size() > 8 || digits.startsWith(QLatin1Char('+')))
            return std::nullopt;
        return RegValue::Dword(name, qint32(value));
    }
    // At most eight hex digits are matched, so the type number fits the 32 bits it is converted to
    // below.
    static const QRegularExpression hexType(QStringLiteral("^hex(?:\\(([0-9a-fA-F]{1,8})\\))?:"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = hexType.match(rest);
    if (!m.hasMatch())
        return std::nullopt;
    // "hex:" without a number means binary; "hex(7):" sets type 7.
    v.type = kRegBinary;
    if (m.capturedLength(1) > 0)
        v.type = m.captured(1).toUInt(nullptr, 16);
    const std::optional<QByteArray> bytes = ParseHexBytes(rest.mid(m.capturedLength()).toString());
    if (!bytes)
        return std::nullopt;
    v.data = *bytes;
    return v;
}

bool IsCleanSz(const RegValue& v) {
    if (v.type != kRegSz || v.data.size() < 2 || v.data.size() % 2 != 0)
        return false;
    if (v.data.at(v.data.size() - 1) != 0 || v.data.at(v.data.size() - 2) != 0)
        return false;
    const QString text = v.Text();
    // Text stops at the first zero. For 61 00 00 00 62 00 00 00 it has one character, while 8 / 2
    // - 1 = 3 are expected, so Format writes hex(1) and no byte is lost.
    if (text.size() != v.data.size() / 2 - 1)
        return false; // a zero inside the text
    // A line break inside quotes would split the entry over two lines of the file.
    for (const QChar c : text) {
        if (c == QChar(0) || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return false;
    }
    return true;
}

QStringList FormatHex(const QString& prefix, const QByteArray& data) {
    static const int kWidth = 76;
    QStringList lines;
    QString line = prefix;
    for (int i = 0; i < data.size(); ++i) {
        const QString byte = QStringLiteral("%1").arg(uchar(data.at(i)), 2, 16, QLatin1Char('0'));
        const bool last = i + 1 == data.size();
        // Three characters are kept free for two digits and a comma. After the prefix "a"=hex: (8
        // characters) 22 bytes fit, as 8 + 66 = 74; a continuation line takes 24. The backslash
        // comes on top.
        if (line.size() + 3 > kWidth && line.size() > 2) {
            lines.append(line + QLatin1Char('\\'));
            line = QStringLiteral("  ");
        }
        line += byte;
        if (!last)
            line += QLatin1Char(',');
    }
    // Added without a backslash, which ends the entry. With empty data it is the prefix alone, so
    // the list has at least one line.
    lines.append(line);
    return lines;
}

} // namespace

QString Escape(const QString& text) {
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        // These are the two characters that ReadQuoted takes back after a backslash, so a text
        // survives writing and reading.
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            out.append(QLatin1Char('\\'));
        out.append(c);
    }
    return out;
}

bool IsValidName(const QString& name) {
    // Quotes and backslashes are allowed because Escape covers them. An empty name passes too, and
    // Format writes it as @.
    return !name.contains(QLatin1Char('\r')) && !name.contains(QLatin1Char('\n')) &&
           !name.contains(QChar(0));
}

std::optional<RegValue> Parse(const QString& entry) {
    const int start = SkipSpaces(entry, 0);
    if (start >= entry.size())
        return std::nullopt;
    QString name;
    int pos = start;
    // name stays empty for @. An entry written with "" as its name gives the same value.
    if (entry.at(pos) == QLatin1Char('@')) {
        ++pos;
    } else if (entry.at(pos) == QLatin1Char('"')) {
        pos = ReadQuoted(entry, pos, &name);
        if (pos < 0)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    pos = SkipSpaces(entry, pos);
    if (pos >= entry.size() || entry.at(pos) != QLatin1Char('='))
        return std::nullopt;
    return ParseData(name, entry, SkipSpaces(entry, pos + 1));
}

QStringList Format(const RegValue& value) {
    const QString name = value.name.isEmpty()
                             ? QStringLiteral("@")
                             : QLatin1Char('"') + Escape(value.name) + QLatin1Char('"');
    // A DWORD whose data is not four bytes long falls through to hex(4), which can hold any
    // length.
    if (value.type == kRegDword && value.data.size() == 4) {
        // Each byte goes through uchar first: a signed char such as 0x80 would otherwise spread
        // ones over the higher bytes.
        const quint32 n = quint32(uchar(value.data.at(0))) | quint32(uchar(value.data.at(1))) << 8 |
                          quint32(uchar(value.data.at(2))) << 16 |
                          quint32(uchar(value.data.at(3))) << 24;
        return {name + QStringLiteral("=dword:%1").arg(n, 8, 16, QLatin1Char('0'))};
    }
    if (IsCleanSz(value))
        return {name + QStringLiteral("=\"") + Escape(value.Text()) + QLatin1Char('"')};
    const QString type = value.type == kRegBinary
                             ? QStringLiteral("hex:")
                             : QStringLiteral("hex(%1):").arg(value.type, 0, 16);
    return FormatHex(name + QLatin1Char('=') + type, value.data);
}

bool ContinuesOnNextLine(const QString& line) {
    // The name is matched with its escapes, so an equals sign or an escaped quote inside it does
    // not end it early. Quoted text and dword entries do not match, whatever they end in.
    static const QRegularExpression hexEntry(
        QStringLiteral(
            "^\\s*(@|\"(?:[^\"\\\\]|\\\\.)*\")\\s*=\\s*hex(\\([0-9a-fA-F]+\\))?:.*\\\\\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    return hexEntry.match(line).hasMatch();
}

} // namespace RegValueText
