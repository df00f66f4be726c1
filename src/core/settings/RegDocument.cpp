// SPDX-License-Identifier: GPL-3.0-or-later
#include "RegDocument.h"

#include "RegValueText.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace {

const QString kHeader5 = QStringLiteral("Windows Registry Editor Version 5.00");
const QString kHeader4 = QStringLiteral("REGEDIT4");

bool SamePath(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// One entry from its lines: continuation lines lose their indent and the trailing backslash.
QString JoinContinued(const QStringList& source) {
    QString joined;
    for (int k = 0; k < source.size(); ++k) {
        QString piece = k == 0 ? source.at(k) : source.at(k).trimmed();
        // The last line is not stripped of a backslash, because no line follows that it could
        // continue on.
        if (k + 1 < source.size()) {
            piece = piece.trimmed();
            if (piece.endsWith(QLatin1Char('\\')))
                piece.chop(1);
        }
        joined += piece;
    }
    return joined;
}

// "[path]" or "[-path]": the path, or nothing when the line is no section header.
std::optional<QString> SectionPath(const QString& line, bool* deletion) {
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    // The last bracket closes the header, so a path may come out with a ']' inside; ParseBody then
    // has IsValidKeyPath refuse it.
    const int close = t.lastIndexOf(QLatin1Char(']'));
    if (close < 1)
        return std::nullopt;
    QString path = t.mid(1, close - 1);
    *deletion = path.startsWith(QLatin1Char('-'));
    if (*deletion)
        path.remove(0, 1);
    return path;
}

// The byte-order marks are tested first, since they settle the encoding. Without one, UTF-8 is
// tried and Latin-1 is the fallback, which accepts every byte, so a text is returned in each case.
std::optional<QString> DecodeText(const QByteArray& bytes, RegDocument::Encoding* encoding) {
    if (bytes.startsWith("\xFF\xFE")) {
        *encoding = RegDocument::Encoding::Utf16Le;
        const QByteArray body = bytes.mid(2);
        // Two bytes make one character, so a single byte left over at the end is dropped.
        return QString(reinterpret_cast<const QChar*>(body.constData()), body.size() / 2);
    }
    if (bytes.startsWith("\xFE\xFF")) {
        *encoding = RegDocument::Encoding::Utf16Le; // written back the common way
        QStringDecoder dec(QStringDecoder::Utf16BE);
        return QString(dec(bytes.mid(2)));
    }
    QByteArray body = bytes;
    *encoding = RegDocument::Encoding::Utf8;
    if (body.startsWith("\xEF\xBB\xBF")) {
        *encoding = RegDocument::Encoding::Utf8Bom;
        body.remove(0, 3);
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoder does its work while the result is turned into a QString; hasError has an answer
    // only after that.
    QString text = utf8(body);
    if (utf8.hasError()) { // an old ANSI export: Latin-1 keeps every byte
        *encoding = RegDocument::Encoding::Latin1;
        text = QString::fromLatin1(body);
    }
    return text;
}

// The number (from 1) of the first line longer than limit bytes, or 0. UTF-16 lines end at LF
// followed by a zero byte; a line's length is then counted in bytes too.
qsizetype LineOverLimit(const QByteArray& bytes, qsizetype limit) {
    // The two-byte mark is part of the first line's length and keeps the offsets of the UTF-16
    // units even.
    const bool utf16 = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    qsizetype start = 0;
    qsizetype line = 1;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        // A line of exactly limit bytes passes. The LF itself is not counted, but a carriage
        // return before it is.
        if (end - start > limit)
            return line;
        start = end + 1;
        // In UTF-16 the byte 0x0A can also be half of another character. U+0A05 in little-endian
        // order is 05 0A, with 0A at an odd offset, so it does not raise the line number.
        if (!utf16 || (end % 2 == (bytes.startsWith("\xFF\xFE") ? 0 : 1)))
            ++line; // the LF of a UTF-16LE line end sits at an even offset
    }
    return 0;
}

// Whether 8-bit bytes with characters beyond ASCII also make valid UTF-8, which the reader
// would prefer.
bool ReadsAsOtherUtf8(const QByteArray& bytes) {
    // Pure ASCII has the same bytes in Latin-1 and UTF-8, so being read as UTF-8 changes nothing.
    const bool ascii =
        std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
    if (ascii)
        return false;
    // The decoder is lazy: the cast to QString below makes it run, and without it hasError would
    // have seen no bytes.
    QStringDecoder utf8(QStringDecoder::Utf8);
    (void)QString(utf8(bytes));
    return !utf8.hasError();
}

} // namespace

RegValue RegValue::Sz(const QString& name, const QString& text) {
    RegValue v;
    v.name = name;
    v.type = kRegSz;
    // "ab" becomes 61 00 62 00 and, with the terminator appended next, six bytes. RegValueText's
    // Format needs that terminator to write the value as quoted text.
    v.data = QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    v.data.append(2, '\0');
    return v;
}

RegValue RegValue::Dword(const QString& name, qint32 value) {
    RegValue v;
    v.name = name;
    v.type = kRegDword;
    // Shifting is done on the unsigned number, low byte first: 0x12345678 is stored as 78 56 34
    // 12, and -1 as four FF bytes.
    const quint32 n = quint32(value);
    v.data.resize(4);
    for (int i = 0; i < 4; ++i)
        v.data[i] = char((n >> (8 * i)) & 0xFF);
    return v;
}

QString RegValue::Text() const {
    const auto* chars = reinterpret_cast<const char16_t*>(data.constData());
    // An odd last byte is left out of the count. Data without a terminator ends at count, and
    // empty data gives an empty text.
    const int count = data.size() / 2;
    int length = 0;
    while (length < count && chars[length] != 0)
        ++length;
    // Not fromUtf16: that would drop a leading U+FEFF that belongs to the text.
    return QString(reinterpret_cast<const QChar*>(chars), length);
}

RegDocument::RegDocument() : m_header(kHeader5), m_eol(QStringLiteral("\r\n")) {
    // One blank line follows the header of an empty registry. Parse clears it again once it has
    // found a real header.
    m_preamble.append(Line{{QString()}, false, {}});
}

QStringList RegDocument::SplitLines(const QString& text, QString* eol) {
    // The first line break decides for the whole file, so a file with mixed line ends is written
    // back with one kind. Text without any LF gets CR LF.
    const int firstLf = text.indexOf(QLatin1Char('\n'));
    *eol = (firstLf > 0 && text.at(firstLf - 1) == QLatin1Char('\r')) || firstLf < 0
               ? QStringLiteral("\r\n")
               : QStringLiteral("\n");
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        while (line.endsWith(QLatin1Char('\r'))) // stray carriage returns go with the line end
            line.chop(1);
    }
    // Only one empty entry goes, as Serialize adds one line end back: "a\n\n" splits into "a", ""
    // and "", and keeps the first two.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the line end of the last line
    return lines;
}

std::optional<RegDocument> RegDocument::Parse(const QByteArray& bytes, QString* error) {
    RegDocument doc;
    if (bytes.isEmpty())
        return doc;
    // Checked on the bytes, before the text is decoded and split into copies of them.
    if (const qsizetype line = LineOverLimit(bytes, kMaxLineBytes)) {
        if (error)
            *error = QStringLiteral("line %1 is longer than %2 bytes").arg(line).arg(kMaxLineBytes);
        return std::nullopt;
    }
    const std::optional<QString> text = DecodeText(bytes, &doc.m_encoding);
    const QStringList lines = SplitLines(*text, &doc.m_eol);
    // Blank lines above the header are skipped and not kept, so Serialize starts with the header.
    int first = 0;
    while (first < lines.size() && lines.at(first).trimmed().isEmpty())
        ++first;
    QString header = first < lines.size() ? lines.at(first).trimmed() : QString();
    while (header.startsWith(QChar(0xFEFF))) // a byte-order mark given twice
        header.remove(0, 1);
    // The encoding and line end already found stay in doc, so a blank file keeps them when
    // written.
    if (first == lines.size()) {
        return doc; // only blank lines: an empty registry
    }
    if (!SamePath(header, kHeader5) && !SamePath(header, kHeader4)) {
        if (error)
            *error =
                QStringLiteral("not a registry file: the first line is \"%1\", expected \"%2\"")
                    .arg(header.left(60), kHeader5);
        return std::nullopt;
    }
    doc.m_header = header;
    // The constructor's blank line has to go before the file's own lines are added, or each
    // reading and writing would put one more blank line under the header.
    doc.m_preamble.clear();
    if (!doc.ParseBody(lines, first + 1, error))
        return std::nullopt;
    return doc;
}

bool RegDocument::ParseBody(const QStringList& lines, int first, QString* error) {
    // Points to the list that takes the next line. Appending a section can move the others in
    // memory, so the pointer is set anew after each append.
    QVector<Line>* target = &m_preamble;
    bool inDeletion = false;
    for (int i = first; i < lines.size(); ++i) {
        const QString& raw = lines.at(i);
        bool deletion = false;
        if (const std::optional<QString> path = SectionPath(raw, &deletion)) {
            Section s;
            s.path = *path;
            // A path that could not be a key is marked like a deletion: lookups and SetValue pass
            // over it, while its header and lines are still written back.
            s.deletion = deletion || !IsValidKeyPath(*path);
            s.header = raw;
            m_sections.append(s);
            target = &m_sections.last().lines;
            inDeletion = s.deletion;
            continue;
        }
        Line line;
        line.source.append(raw);
        // i moves on while continuation lines are gathered, so the number of the entry's first
        // line is saved for the error text.
        const int entryLine = i + 1;
        // Hex text takes three characters a byte, and its continuation lines a few more.
        qsizetype entryChars = raw.size();
        // Just hex entries continue. A comment or other text that ends in a backslash must not
        // swallow the line after it.
        if (RegValueText::ContinuesOnNextLine(raw)) {
            // The last line gathered decides whether another follows. The limit is 4 * 65536 =
            // 262144 characters, and the end of the file also ends the entry.
            while (i + 1 < lines.size() && entryChars <= 4 * kMaxValueBytes &&
                   line.source.last().trimmed().endsWith(QLatin1Char('\\'))) {
                line.source.append(lines.at(++i));
                entryChars += line.source.last().size();
            }
        }
        // Lines of the preamble and of deletion sections stay plain text, so FindValue cannot
        // return them and the value limit is not applied to them.
        if (!inDeletion && target != &m_preamble) {
            // An entry that does not parse is no error: it is appended below with isValue false
            // and keeps its source.
            if (std::optional<RegValue> v = RegValueText::Parse(JoinContinued(line.source))) {
                if (v->data.size() > kMaxValueBytes || entryChars > 4 * kMaxValueBytes) {
                    if (error)
                        *error = QStringLiteral("line %1: the value \"%2\" is larger than %3 bytes")
                                     .arg(entryLine)
                                     .arg(v->name.left(60))
                                     .arg(kMaxValueBytes);
                    return false;
                }
                line.isValue = true;
                line.value = *v;
            }
        }
        target->append(line);
    }
    return true;
}

QByteArray RegDocument::Serialize() const {
    QStringList out;
    out.append(m_header);
    auto emitLines = [&out](const QVector<Line>& lines) {
        // An entry may hold several source lines. Each becomes a line of its own here, so the join
        // puts the file's line end between them.
        for (const Line& l : lines)
            out.append(l.source);
    };
    emitLines(m_preamble);
    for (const Section& s : m_sections) {
        out.append(s.header);
        emitLines(s.lines);
    }
    // The last line gets a line end too, even when the file that was read had none.
    const QString text = out.join(m_eol) + m_eol;
    switch (m_encoding) {
    case Encoding::Utf16Le: {
        // The text's UTF-16 units are copied as they lie in memory, behind the mark that lets
        // DecodeText recognize them.
        QByteArray bytes("\xFF\xFE", 2);
        bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        return bytes;
    }
    case Encoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case Encoding::Latin1: {
        // Kept byte for byte while every character fits and the bytes cannot be taken for
        // UTF-8 when read again (which they would be, "Ã©" coming back as "é"); else UTF-8.
        const bool fits =
            std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
        // A value with a euro sign (U+20AC) set in a Latin-1 file does not fit, so the whole file
        // is written as UTF-8. m_encoding itself stays as it was.
        if (fits) {
            const QByteArray latin1 = text.toLatin1();
            if (!ReadsAsOtherUtf8(latin1))
                return latin1;
        }
        break;
    }
    case Encoding::Utf8:
        break;
    }
    return text.toUtf8();
}

bool RegDocument::IsValidKeyPath(const QString& path) {
    // A line break would split the header line, and ']' is the mark that closes it.
    if (path.isEmpty() || path.contains(QLatin1Char('\r')) || path.contains(QLatin1Char('\n')) ||
        path.contains(QChar(0)) || path.contains(QLatin1Char(']')))
        return false;
    const QStringList parts = path.split(QLatin1Char('\\'));
    // An empty part comes from a backslash at either end or from two in a row, as in "A\\\\B".
    return std::none_of(parts.begin(), parts.end(), [](const QString& p) { return p.isEmpty(); });
}

bool RegDocument::HasKey(const QString& path) const {
    // The added backslash keeps siblings apart: "A\BC" does not count as lying below "A\B", but
    // "A\B\C" does.
    const QString below = path + QLatin1Char('\\');
    return std::any_of(m_sections.begin(), m_sections.end(), [&](const Section& s) {
        return !s.deletion &&
               (SamePath(s.path, path) || s.path.startsWith(below, Qt::CaseInsensitive));
    });
}

int RegDocument::LastSection(const QString& path) const {
    // The search runs from the end, so among several sections of one key it finds the one whose
    // values win in FindValue.
    for (int i = m_sections.size() - 1; i >= 0; --i) {
        if (!m_sections.at(i).deletion && SamePath(m_sections.at(i).path, path))
            return i;
    }
    return -1;
}

RegDocument::Section& RegDocument::AppendSection(const QString& path) {
    // Sections are separated by a blank line, as regedit writes them.
    QVector<Line>& before = m_sections.isEmpty() ? m_preamble : m_sections.last().lines;
    // Each Line holds at least one source line, so last() is valid. before refers into m_sections
    // and must not be used after the append below, which can move the sections.
    if (before.isEmpty() || !before.last().source.last().trimmed().isEmpty())
        before.append(Line{{QString()}, false, {}});
    Section s;
    s.path = path;
    s.header = QLatin1Char('[') + path + QLatin1Char(']');
    // The blank line ends the new section. SetValue inserts the first value above it.
    s.lines.append(Line{{QString()}, false, {}});
    m_sections.append(s);
    return m_sections.last();
}

bool RegDocument::CreateKey(const QString& path) {
    if (!IsValidKeyPath(path))
        return false;
    const QStringList parts = path.split(QLatin1Char('\\'));
    bool added = false;
    // A parent that already shows through one of its subkeys gets no section of its own.
    for (int n = 2; n <= parts.size(); ++n) {
        const QString prefix = parts.mid(0, n).join(QLatin1Char('\\'));
        // The key itself needs a real section, since SetValue has to have one to write into; for a
        // parent it is enough that HasKey sees it.
        const bool present = n == parts.size() ? LastSection(prefix) >= 0 : HasKey(prefix);
        if (!present) {
            AppendSection(prefix);
            added = true;
        }
    }
    return added;
}

const RegValue* RegDocument::FindValue(const QString& keyPath, const QString& name) const {
    // Like an import, a later entry of the same name wins.
    for (int i = m_sections.size() - 1; i >= 0; --i) {
        const Section& s = m_sections.at(i);
        if (s.deletion || !SamePath(s.path, keyPath))
            continue;
        for (int j = s.lines.size() - 1; j >= 0; --j) {
            const Line& l = s.lines.at(j);
            if (l.isValue && SamePath(l.value.name, name))
                return &l.value;
        }
    }
    return nullptr;
}

bool RegDocument::SetValue(const QString& keyPath, const RegValue& value) {
    if (!IsValidKeyPath(keyPath) || !RegValueText::IsValidName(value.name) ||
        value.data.size() > kMaxValueBytes)
        return false;
    // The same backward search as in FindValue, so the entry that is changed is the one a later
    // read returns, and earlier duplicates stay as they are.
    for (int i = m_sections.size() - 1; i >= 0; --i) {
        Section& s = m_sections[i];
        if (s.deletion || !SamePath(s.path, keyPath))
            continue;
        for (int j = s.lines.size() - 1; j >= 0; --j) {
            Line& l = s.lines[j];
            if (!l.isValue || !SamePath(l.value.name, value.name))
                continue;
            // An equal value leaves its source alone, so a line laid out in another way than
            // Format would write it is preserved.
            if (l.value.type == value.type && l.value.data == value.data)
                return false;
            const QString keptName = l.value.name; // the file's spelling of the name stays
            l.value = value;
            l.value.name = keptName;
            // The source must be renewed together with the value, because Serialize writes the
            // source and does not look at value.
            l.source = RegValueText::Format(l.value);
            return true;
        }
    }
    // No section of the key holds the name. The result is ignored, as false may just mean that the
    // section exists already.
    CreateKey(keyPath);
    const int index = LastSection(keyPath);
    if (index < 0)
        return false;
    Section& s = m_sections[index];
    // The new value goes right after the last one, ahead of blank lines and comments that close
    // the section. Without values it goes directly under the header.
    int at = 0;
    for (int j = 0; j < s.lines.size(); ++j) {
        if (s.lines.at(j).isValue)
            at = j + 1;
    }
    s.lines.insert(at, Line{RegValueText::Format(value), true, value});
    return true;
}

QStringList RegDocument::Subkeys(const QString& keyPath) const {
    const QString below = keyPath + QLatin1Char('\\');
    QStringList names;
    for (const Section& s : m_sections) {
        if (s.deletion || !s.path.startsWith(below, Qt::CaseInsensitive))
            continue;
        // Below "A\", the path "A\B\C" gives "B", so a key without a section of its own is listed
        // through its subkeys. The first spelling met is kept.
        const QString child = s.path.mid(below.size()).section(QLatin1Char('\\'), 0, 0);
        const bool known = std::any_of(names.begin(), names.end(),
                                       [&](const QString& n) { return SamePath(n, child); });
        if (!child.isEmpty() && !known)
            names.append(child);
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return names;
}
