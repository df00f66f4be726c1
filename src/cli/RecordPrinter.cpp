#include "RecordPrinter.h"

namespace RecordPrinter {

// Any sender can put ESC sequences into a text; written raw they would drive the user's
// terminal, so every control character is written as an escape.
QString Escaped(const QString& field) {
    QString out;
    out.reserve(field.size());
    for (const QChar c : field) {
        const char16_t u = c.unicode();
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
    const QString when =
        QStringLiteral("%1/%2/%3 %4:%5:%6")
            .arg(r.m_strDay, r.m_strMonth, r.m_strYear, r.m_strHour, r.m_strMinute, r.m_strSecond);
    const QStringList fields{Escaped(when), Escaped(r.m_strFolder), Escaped(Party(r)),
                             r.m_bRead ? QStringLiteral("read") : QStringLiteral("new"),
                             Escaped(r.m_strText)};
    return fields.join(QLatin1Char('\t'));
}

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

} // namespace RecordPrinter
