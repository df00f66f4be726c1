// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordPrinter.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace RecordPrinter {

// Any sender can put ESC sequences into a text; written raw they would drive the user's
// terminal, so every control character is written as an escape.
QString Escaped(const QString& field) {
    QString out;
    out.reserve(field.size());
    for (const QChar c : field) {
        // The named escapes are tested before the general range, so CR gives \r and not \x0d. That
        // range is 0x00 to 0x1F and 0x7F to 0x9F, written with two digits: ESC (0x1B) becomes
        // \x1b.
        const char16_t u = c.unicode();
        // Doubling the backslash keeps the output unambiguous: a typed backslash and n cannot be
        // mistaken for an escaped line feed.
        if (u == '\\')
            out += QStringLiteral("\\\\");
        else if (u == '\r')
            out += QStringLiteral("\\r");
        else if (u == '\n')
            out += QStringLiteral("\\n");
        else if (u == '\t')
            out += QStringLiteral("\\t");
        else if (u < 0x20 || (u >= 0x7F && u < 0xA0))
            out += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

} // namespace RecordPrinter

namespace {

using RecordPrinter::Escaped;

// The sender of a received record; for one the user wrote, its recipients by name, or by
// number when it has no names. A received record without a sender shows nothing.
QString Party(const CSMS& r) {
    if (!r.m_strFrom.isEmpty())
        return r.m_strFrom;
    const QString to = r.m_strToName.isEmpty() ? r.m_strToNumber : r.m_strToName;
    return to.isEmpty() ? QString() : QStringLiteral("to ") + to;
}

} // namespace

namespace RecordPrinter {

QString Line(const CSMS& r) {
    // One arg() call with all six values fills the places in a single pass, so a "%1" inside a
    // value is not taken for a place.
    const QString when =
        QStringLiteral("%1/%2/%3 %4:%5:%6")
            .arg(r.m_strDay, r.m_strMonth, r.m_strYear, r.m_strHour, r.m_strMinute, r.m_strSecond);
    // Stored text is escaped before the join, so the only raw tabs are the four between the five
    // fields. The caller adds the line end.
    const QStringList fields{Escaped(when), Escaped(r.m_strFolder), Escaped(Party(r)),
                             r.m_bRead ? QStringLiteral("read") : QStringLiteral("new"),
                             Escaped(r.m_strText)};
    return fields.join(QLatin1Char('\t'));
}

// AppendJson writes the same keys by hand, so a key added, renamed or dropped here must change
// there too, in its sorted place.
QJsonObject Json(const CSMS& r) {
    return QJsonObject{
        {"day", r.m_strDay},           {"month", r.m_strMonth},
        {"year", r.m_strYear},         {"hour", r.m_strHour},
        {"minute", r.m_strMinute},     {"second", r.m_strSecond},
        {"from", r.m_strFrom},         {"fromNumber", r.m_strFromNumber},
        {"toNumber", r.m_strToNumber}, {"toName", r.m_strToName},
        {"text", r.m_strText},         {"folder", r.m_strFolder},
        {"read", r.m_bRead},           {"linkRef", r.m_nLinkRef},
        {"linked", r.m_bLinked},       {"linkSeq", r.m_nLinkSeq},
        {"flash", r.m_bFlash},
    };
}

namespace {

// Used for the whole message and for each recipient, so both have the same keys. An invalid time
// or an empty note leaves its key out.
void AddState(QJsonObject& o, DeliveryState::State state, const QDateTime& time, int status) {
    o.insert(QStringLiteral("state"), DeliveryState::Name(state));
    // Converting to UTC first makes the ISO form end in Z: 14:00 at +02:00 is written as
    // 12:00:00Z.
    if (time.isValid())
        o.insert(QStringLiteral("time"), time.toUTC().toString(Qt::ISODate));
    const QString note = DeliveryState::Note(state, status);
    if (!note.isEmpty())
        o.insert(QStringLiteral("note"), note);
}

} // namespace

QJsonObject DeliveryJson(const DeliveryState& d) {
    QJsonObject o;
    AddState(o, d.state, d.time, d.status);
    // With one recipient the state above already says it all, so summary and list would only
    // repeat it.
    if (d.recipients.size() > 1) {
        o.insert(QStringLiteral("summary"), d.Summary());
        QJsonArray each;
        for (const DeliveryState::Recipient& r : d.recipients) {
            QJsonObject one{{QStringLiteral("number"), r.number}};
            AddState(one, r.state, r.time, r.status);
            each.append(one);
        }
        o.insert(QStringLiteral("recipients"), each);
    }
    return o;
}

} // namespace RecordPrinter

namespace {

// u must be 0 to 15, which the caller's mask ensures; 10 gives "a". Lower case is part of matching
// QJsonDocument's output.
QChar HexDigit(uint u) {
    return QLatin1Char(char(u < 10 ? '0' + u : 'a' + u - 10));
}

// As QJsonDocument escapes: the quote, backslash and control characters below 0x20, and a
// UTF-16 unit that is not part of a valid pair; everything else as it is.
void AppendJsonString(QString& out, const QString& s) {
    out += QLatin1Char('"');
    const qsizetype n = s.size();
    const QChar* p = s.constData();
    qsizetype plain = 0; // start of the units not yet written that need no escape
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = p[i].unicode();
        // The usual case: the unit joins the pending run, which is copied in one append when an
        // escape or the end is reached.
        if (u >= 0x20 && u != '"' && u != '\\' && !QChar::isSurrogate(u))
            continue;
        // A valid pair stays in the run as a whole. The bound is tested before p[i + 1] is read,
        // so a high surrogate at the very end falls through and is escaped.
        if (QChar::isHighSurrogate(u) && i + 1 < n && p[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        // Writes the run up to this unit and starts the next one after it. For a"b, at i = 1, this
        // appends a and sets plain to 2; the append after the loop then adds b.
        out.append(p + plain, i - plain);
        plain = i + 1;
        out += QLatin1Char('\\');
        switch (u) {
        case '"':
            out += QLatin1Char('"');
            break;
        case '\\':
            out += QLatin1Char('\\');
            break;
        case '\b':
            out += QLatin1Char('b');
            break;
        case '\f':
            out += QLatin1Char('f');
            break;
        case '\n':
            out += QLatin1Char('n');
            break;
        case '\r':
            out += QLatin1Char('r');
            break;
        case '\t':
            out += QLatin1Char('t');
            break;
        default:
            out += QLatin1Char('u');
            for (int shift = 12; shift >= 0; shift -= 4)
                out += HexDigit((u >> shift) & 0xF);
        }
    }
    // Empty when the last unit was escaped, because plain is then equal to n.
    out.append(p + plain, n - plain);
    out += QLatin1Char('"');
}

} // namespace

namespace RecordPrinter {

// Adds to out without clearing it, so a caller can put a comma there first. The key literals carry
// the punctuation, the opening brace in the first and a leading comma in the others, so the first
// line must stay first.
void AppendJson(QString& out, const CSMS& r, const QJsonObject* delivery) {
    // The keys in the order QJsonObject keeps them: sorted.
    const auto text = [&out](const char* key, const QString& value) {
        out += QLatin1String(key);
        AppendJsonString(out, value);
    };
    // Flags come through here as well, so a set one is written as 1, not as true.
    const auto number = [&out](const char* key, qint32 value) {
        out += QLatin1String(key);
        out += QString::number(value);
    };
    text("{\"day\":", r.m_strDay);
    if (delivery) {
        out += QLatin1String(",\"delivery\":");
        out += QString::fromUtf8(QJsonDocument(*delivery).toJson(QJsonDocument::Compact));
    }
    number(",\"flash\":", r.m_bFlash);
    text(",\"folder\":", r.m_strFolder);
    text(",\"from\":", r.m_strFrom);
    text(",\"fromNumber\":", r.m_strFromNumber);
    text(",\"hour\":", r.m_strHour);
    // Capitals sort before small letters, which puts linkRef and linkSeq ahead of linked.
    number(",\"linkRef\":", r.m_nLinkRef);
    number(",\"linkSeq\":", r.m_nLinkSeq);
    number(",\"linked\":", r.m_bLinked);
    text(",\"minute\":", r.m_strMinute);
    text(",\"month\":", r.m_strMonth);
    number(",\"read\":", r.m_bRead);
    text(",\"second\":", r.m_strSecond);
    text(",\"text\":", r.m_strText);
    text(",\"toName\":", r.m_strToName);
    text(",\"toNumber\":", r.m_strToNumber);
    text(",\"year\":", r.m_strYear);
    out += QLatin1Char('}');
}

} // namespace RecordPrinter
