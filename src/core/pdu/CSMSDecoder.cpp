// SPDX-License-Identifier: GPL-3.0-or-later
#include "CSMSDecoder.h"

#include "GsmAlphabet.h"
#include "PduReader.h"
#include "Septets.h"
#include "UserData.h"

#include <QVarLengthArray>
#include <array>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <utility>

namespace {
constexpr std::array<qint8, 128> kHexValue = [] {
    std::array<qint8, 128> t{};
    for (auto& v : t)
        v = -1;
    for (int i = 0; i < 10; ++i)
        t['0' + i] = qint8(i);
    for (int i = 0; i < 6; ++i)
        t['A' + i] = t['a' + i] = qint8(10 + i);
    return t;
}();

#if defined(__SSE2__)
// Sixteen hex digits to eight octets; false (nothing written) unless all sixteen are digits.
inline bool HexBlock16(const QChar* in, quint8* out) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8));
    const __m128i highBytes = _mm_and_si128(_mm_or_si128(a, b), _mm_set1_epi16(short(0xFF00)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(highBytes, _mm_setzero_si128())) != 0xFFFF)
        return false;
    const __m128i c = _mm_packus_epi16(a, b);
    const __m128i digit = _mm_sub_epi8(c, _mm_set1_epi8('0'));
    const __m128i letter = _mm_sub_epi8(_mm_or_si128(c, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
    const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(digit, _mm_set1_epi8(9)), digit);
    const __m128i isLetter = _mm_cmpeq_epi8(_mm_min_epu8(letter, _mm_set1_epi8(5)), letter);
    if (_mm_movemask_epi8(_mm_or_si128(isDigit, isLetter)) != 0xFFFF)
        return false;
    const __m128i value =
        _mm_or_si128(_mm_and_si128(isDigit, digit),
                     _mm_andnot_si128(isDigit, _mm_add_epi8(letter, _mm_set1_epi8(10))));
    // Each 16-bit lane holds a pair: the first digit in its low byte, the second in its high.
    const __m128i pairs = _mm_or_si128(
        _mm_slli_epi16(_mm_and_si128(value, _mm_set1_epi16(0xFF)), 4), _mm_srli_epi16(value, 8));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(pairs, pairs));
    return true;
}
#endif

inline int HexDigit(QChar c) {
    const char16_t u = c.unicode();
    return u < 128 ? kHexValue[u] : -1;
}

struct StatusEntry {
    int value;
    const char* text;
};

const char* const kTemporaryTrying = "Temporary error, SC still trying to transfer SM:";
const char* const kPermanent = "Permanent error, SC is not making any more transfer attempts:";
const char* const kTemporaryStopped =
    "Temporary error, SC is not making any more transfer attempts:";

const StatusEntry kStatusTexts[] = {
    {0x00, "Short message received by the recipient"},
    {0x01, "Short message forwarded by the SC to the SME but the SC is unable to confirm "
           "delivery"},
    {0x02, "Short message replaced by the SC"},
    {0x20, "Congestion"},
    {0x21, "SME busy"},
    {0x22, "No response from SME"},
    {0x23, "Service rejected"},
    {0x24, "Quality of service not available"},
    {0x25, "Error in SME"},
    {0x40, "Remote procedure error"},
    {0x41, "Incompatible destination"},
    {0x42, "Connection rejected by SME"},
    {0x43, "Not obtainable"},
    {0x44, "Quality of service not available"},
    {0x45, "No interworking available"},
    {0x46, "SM Validity Period Expired"},
    {0x47, "SM Deleted by originating SME"},
    {0x48, "SM Deleted by SC Administration"},
    {0x49, "SM does not exist"},
    {0x60, "Congestion"},
    {0x61, "SME busy"},
    {0x62, "No response from SME"},
    {0x63, "Service rejected"},
    {0x64, "Quality of service not available"},
    {0x65, "Error in SME"},
};
} // namespace

CSMSDecoder::CSMSDecoder(NameLookup lookup, QDateTime localNow)
    : m_lookup(std::move(lookup)), m_localNow(std::move(localNow)) {
    if (!m_lookup)
        m_lookup = NoLookup;
}

int CSMSDecoder::HexToInt(const QString& hex) {
    int value = 0;
    for (QChar c : hex) {
        const int d = HexDigit(c);
        if (d < 0)
            break;
        // Callers pass a few digits; stop growing rather than overflow on a long run.
        if (value > 0x7FFFFFF)
            break;
        value = value * 16 + d;
    }
    return value;
}

QString CSMSDecoder::SwapSemiOctets(const QString& hex) {
    QString out = hex;
    for (qsizetype i = 0; i + 1 < out.size(); i += 2)
        std::swap(out[i], out[i + 1]);
    return out;
}

QString CSMSDecoder::GetAlphabetName(const QString& dcsHex) {
    const int v = HexToInt(dcsHex.left(2));
    if ((v & 0xC0) == 0x00 || (v & 0xC0) == 0x40) {
        switch (v & 0x0C) {
        case 0x00:
            return QStringLiteral("Default alphabet");
        case 0x04:
            return QStringLiteral("8bit");
        case 0x08:
            return QStringLiteral("UCS2(16)bit");
        default:
            return QStringLiteral("Reserved");
        }
    }
    if ((v & 0xC0) == 0x80)
        return QStringLiteral("Reserved coding group");
    if ((v & 0xF0) == 0xE0)
        return QStringLiteral("UCS2(16)bit");
    if ((v & 0xF0) == 0xF0 && (v & 0x04))
        return QStringLiteral("8bit");
    return QStringLiteral("7bit default");
}

QString CSMSDecoder::GetStatusText(const QString& statusHex) {
    const int v = HexToInt(statusHex.left(2));
    for (const StatusEntry& e : kStatusTexts) {
        if (e.value != v)
            continue;
        const char* heading = "";
        if (v >= 0x60)
            heading = kTemporaryStopped;
        else if (v >= 0x40)
            heading = kPermanent;
        else if (v >= 0x20)
            heading = kTemporaryTrying;
        return QString::fromLatin1(heading) + QString::fromLatin1(e.text);
    }
    return QString();
}

QString CSMSDecoder::StatusReportText(const QString& recipientName, const QString& year,
                                      const QString& month, const QString& day, const QString& hour,
                                      const QString& minute, const QString& second, int status) {
    const QString statusHex =
        QString::number(status & 0xFF, 16).toUpper().rightJustified(2, QLatin1Char('0'));
    return QStringLiteral("SMS STATUS REPORT. Recipient:") + recipientName +
           QStringLiteral(". DateTime:") + GetMonthName(month.toInt()) + QLatin1Char('/') + day +
           QLatin1Char('/') + year + QLatin1Char(' ') + hour + QLatin1Char(':') + minute +
           QLatin1Char(':') + second + QStringLiteral(". ") + GetStatusText(statusHex);
}

QString CSMSDecoder::GetMonthName(int month) {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (month < 1 || month > 12)
        return QString();
    return QString::fromLatin1(kMonths[month - 1]);
}

// ---- decoding ----------------------------------------------------------------------------

namespace {

const char kHexUpper[] = "0123456789ABCDEF";

// Hex text to octets. Stops at the first character that is not a hex digit (and before a
// lone last digit); error names what was wrong.
void HexToOctets(const QString& hex, QVarLengthArray<quint8, 256>& out, QString& error) {
    const QChar* d = hex.constData();
    qsizetype begin = 0, end = hex.size();
    while (begin < end && d[begin].isSpace())
        ++begin;
    while (end > begin && d[end - 1].isSpace())
        --end;
    out.resize((end - begin) / 2);
    quint8* o = out.data();
    qsizetype i = begin;
#if defined(__SSE2__)
    // Sixteen digits at a time while they are plain ASCII hex.
    for (; i + 16 <= end; i += 16) {
        if (!HexBlock16(d + i, o))
            break;
        o += 8;
    }
#endif
    // Four digits at a time while they are plain ASCII hex; the pair loop handles the rest.
    for (; i + 4 <= end; i += 4) {
        quint64 v;
        std::memcpy(&v, d + i, sizeof v);
        if (v & 0xFF80FF80FF80FF80ull)
            break;
        const int a = kHexValue[v & 0x7F], b = kHexValue[(v >> 16) & 0x7F];
        const int c = kHexValue[(v >> 32) & 0x7F], e = kHexValue[(v >> 48) & 0x7F];
        if ((a | b | c | e) < 0)
            break;
        o[0] = quint8((a << 4) | b);
        o[1] = quint8((c << 4) | e);
        o += 2;
    }
    for (; i + 1 < end; i += 2) {
        const int hi = HexDigit(d[i]);
        const int lo = HexDigit(d[i + 1]);
        if ((hi | lo) < 0)
            break;
        *o++ = quint8((hi << 4) | lo);
    }
    if (i < end) {
        if (HexDigit(d[i]) < 0 || (i + 1 < end && HexDigit(d[i + 1]) < 0)) {
            const qsizetype at = HexDigit(d[i]) < 0 ? i : i + 1;
            error = QStringLiteral("PDU is not hexadecimal: \"%1\" at position %2")
                        .arg(d[at])
                        .arg(at - begin);
        } else {
            error = QStringLiteral("PDU has an odd number of hex digits (%1)").arg(end - begin);
        }
    }
    out.resize(o - out.data());
}

// The characters of an address's semi-octets (TS 23.040 9.1.2.3); 1111 is the filler.
const char kSemiOctet[] = "0123456789*#abcF";

// Semi-octet digits, low half first; a trailing "F" filler is dropped.
QString SemiOctetDigits(const quint8* data, int digits) {
    QString out(digits, Qt::Uninitialized);
    char16_t* p = reinterpret_cast<char16_t*>(out.data());
    for (int i = 0; i + 1 < digits; i += 2) {
        const quint8 b = data[i / 2];
        p[i] = char16_t(kSemiOctet[b & 0x0F]);
        p[i + 1] = char16_t(kSemiOctet[b >> 4]);
    }
    if (digits & 1)
        p[digits - 1] = char16_t(kSemiOctet[data[digits / 2] & 0x0F]);
    if (digits > 0 && p[digits - 1] == u'F')
        out.chop(1);
    return out;
}

// Two-character texts are shared, not built for every record.
const QString& TwoDigits(int v) {
    static const auto table = [] {
        std::array<QString, 100> t;
        for (int i = 0; i < 100; ++i)
            t[i] = QString::number(i).rightJustified(2, QLatin1Char('0'));
        return t;
    }();
    return table[v % 100];
}

// A semi-octet pair as written: low half first ("21" for the octet 0x12).
const QString& SwappedPair(quint8 b) {
    static const auto table = [] {
        std::array<QString, 256> t;
        for (int i = 0; i < 256; ++i) {
            const QChar d[2] = {QLatin1Char(kHexUpper[i & 0x0F]), QLatin1Char(kHexUpper[i >> 4])};
            t[i] = QString(d, 2);
        }
        return t;
    }();
    return table[b];
}

// One time stamp (TP-SCTS, TP-DT) as its six two-digit texts, as the service centre gave them;
// the time zone is not applied.
struct TimeStamp {
    QString year, month, day, hour, minute, second;
};

TimeStamp ReadTimeStamp(const quint8* p) {
    return TimeStamp{SwappedPair(p[0]), SwappedPair(p[1]), SwappedPair(p[2]),
                     SwappedPair(p[3]), SwappedPair(p[4]), SwappedPair(p[5])};
}

// A time stamp of seven octets (the last the zone in quarter hours, its sign bit 3) in UTC;
// invalid when it is no date.
QDateTime TimeStampUtc(const quint8* p) {
    int v[6];
    for (int i = 0; i < 6; ++i) {
        const int low = p[i] & 0x0F, high = p[i] >> 4;
        if (low > 9 || high > 9)
            return QDateTime();
        v[i] = low * 10 + high;
    }
    const QDate date(2000 + v[0], v[1], v[2]);
    const QTime time(v[3], v[4], v[5]);
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    const int tens = p[6] & 0x07, units = p[6] >> 4;
    if (units > 9)
        return QDateTime();
    const int quarters = (p[6] & 0x08) ? -(tens * 10 + units) : tens * 10 + units;
    return QDateTime(date, time, Qt::UTC).addSecs(-qint64(quarters) * 15 * 60);
}

// The record's date and time from a time stamp's first six octets.
void SetDate(CSMS& r, const quint8* p) {
    r.m_strYear = SwappedPair(p[0]);
    r.m_strMonth = SwappedPair(p[1]);
    r.m_strDay = SwappedPair(p[2]);
    r.m_strHour = SwappedPair(p[3]);
    r.m_strMinute = SwappedPair(p[4]);
    r.m_strSecond = SwappedPair(p[5]);
}

struct Address {
    QString text;
    quint8 type = 0;
};

// Address field of TS 23.040 9.1.2.5: length in semi-octets, type, value. Type of number 101
// is alphanumeric: GSM septets, as many as the semi-octets hold.
bool ReadAddress(PduReader& in, const char* field, Address& out) {
    quint8 length = 0;
    const quint8* value = nullptr;
    if (!in.Byte(length, field) || !in.Byte(out.type, field) ||
        !in.Take((length + 1) / 2, value, field))
        return false;
    if ((out.type & 0x70) == 0x50) {
        quint8 septets[160];
        const int count = Septets::Unpack(value, (length + 1) / 2, 0, length * 4 / 7, septets);
        out.text = GsmAlphabet::DecodeSeptets(septets, count);
    } else {
        out.text = SemiOctetDigits(value, length);
    }
    return true;
}

// name equals number with everything but "+" and the digits 0-9 dropped.
bool IsNormalizedNumber(const QString& name, const QString& number) {
    qsizetype j = 0;
    for (QChar c : number) {
        if (c != QLatin1Char('+') && (c < QLatin1Char('0') || c > QLatin1Char('9')))
            continue;
        if (j >= name.size() || name.at(j) != c)
            return false;
        ++j;
    }
    return j == name.size();
}

// Octets past the user data that are still taken for padding: one, the spare octet an encoder
// leaves when it rounds the packed length up once too often. More than that is no rounding but
// a PDU whose lengths do not describe it, which is not a message to keep and delete.
constexpr int kTrailingTolerance = 1;

// Reads TP-UDL and the octets it accounts for (fewer when the PDU ends first: the error says so).
UserData::Decoded ReadUserData(PduReader& in, UserData::DataCoding coding, bool hasHeader) {
    quint8 udl = 0;
    if (!in.Byte(udl, "TP-UDL"))
        return {};
    const int size = qMin(in.Remaining(), UserData::EncodedSize(udl, coding));
    const quint8* data = nullptr;
    in.Take(size, data, "TP-UD");
    return UserData::DecodeUserData(data, size, udl, coding, hasHeader);
}

// The text and the link of the record from its user data.
void SetText(const UserData::Decoded& ud, CSMS& record, DecodeResult& result) {
    record.m_strText = ud.text;
    if (ud.header.linked) {
        record.m_bLinked = 1;
        record.m_nLinkRef = ud.header.reference;
        record.m_nLinkSeq = ud.header.sequence;
        result.linkTotal = ud.header.total;
    }
}

void AddNote(DecodeResult& result, const QString& note) {
    result.note += (result.note.isEmpty() ? QString() : QStringLiteral("; ")) + note;
}

void RefuseTrailingOctets(PduReader& in, const char* after) {
    if (in.Remaining() > kTrailingTolerance)
        in.Fail(QStringLiteral("%1 octet(s) after %2, past what the PDU's lengths account for")
                    .arg(in.Remaining())
                    .arg(QLatin1String(after)));
}

// TP-DCS of a message: its coding, and class 0 marks a flash message.
UserData::DataCoding ReadCoding(quint8 dcs, CSMS& record) {
    const UserData::DataCoding coding = UserData::ParseDataCoding(dcs);
    if (coding.messageClass == 0)
        record.m_bFlash = 1;
    return coding;
}

void ReadMessageText(PduReader& in, UserData::DataCoding coding, bool hasHeader, CSMS& record,
                     DecodeResult& result) {
    const UserData::Decoded ud = ReadUserData(in, coding, hasHeader);
    SetText(ud, record, result);
    if (!ud.error.isEmpty())
        in.Fail(ud.error);
    RefuseTrailingOctets(in, "TP-UD");
}

void ReadReportTail(PduReader& in, bool hasHeader, DecodeResult& result) {
    // Optional: TP-PI (extended while bit 7 is set), then what it announces. The report's text
    // is made of the fields before it, so a tail that stops short is noted, not refused.
    if (in.Remaining() == 0)
        return;
    quint8 pi = 0, more = 0;
    in.Byte(pi, "TP-PI");
    for (more = pi; (more & 0x80) && in.Remaining() > 0;)
        in.Byte(more, "TP-PI");
    const auto lacks = [&](const char* field) {
        result.note =
            QStringLiteral("TP-PI announces %1, which the report lacks").arg(QLatin1String(field));
    };
    quint8 pid = 0, dcs = 0;
    if ((pi & 0x01) && !(in.Remaining() > 0 && in.Byte(pid, "TP-PID")))
        return lacks("TP-PID");
    if ((pi & 0x02) && !(in.Remaining() > 0 && in.Byte(dcs, "TP-DCS")))
        return lacks("TP-DCS");
    const char* last = "TP-PI";
    if (pi & 0x04) {
        if (in.Remaining() == 0)
            return lacks("TP-UDL");
        // Read to check the PDU's lengths; the report shows none of it.
        const UserData::Decoded ud = ReadUserData(in, UserData::ParseDataCoding(dcs), hasHeader);
        if (!ud.error.isEmpty())
            result.note = QStringLiteral("its user data are damaged: ") + ud.error;
        last = "TP-UD";
    } else if (pi & 0x02) {
        last = "TP-DCS";
    } else if (pi & 0x01) {
        last = "TP-PID";
    }
    RefuseTrailingOctets(in, last);
}

} // namespace

QString CSMSDecoder::DisplayName(const QString& number, bool international) const {
    QString key = number;
    if (key.contains(QLatin1Char(';')))
        key.replace(QLatin1Char(';'), QLatin1Char(' '));
    const QString name = m_lookup(key);
    // A lookup that finds no contact gives the number back, normalised.
    if (!name.isEmpty() && name != key && !IsNormalizedNumber(name, key))
        return name;
    return international ? QLatin1Char('+') + number : number;
}

DecodeResult CSMSDecoder::DecodePdu(const QString& pduHex, CSMS& record, int listedLength) const {
    QVarLengthArray<quint8, 256> octets;
    QString hexError;
    HexToOctets(pduHex, octets, hexError);
    const int size = int(octets.size());
    // The listing counts the octets after the service-centre part; a bad digit past them lies
    // in the padding.
    const int named = listedLength >= 0 && size > 0 ? 1 + octets[0] + listedLength : -1;
    if (named < 0 || named > size || (named == size && hexError.isEmpty())) {
        DecodeResult result = DecodeOctets(octets.constData(), size, record);
        // A PDU cut short by a bad digit fails for that reason rather than for the field it cut.
        if (!hexError.isEmpty()) {
            result.error = hexError;
            result.ok = false;
        }
        return result;
    }
    const CSMS given = record;
    DecodeResult cut = DecodeOctets(octets.constData(), named, record);
    if (cut.ok) {
        const qsizetype digits = pduHex.trimmed().size();
        AddNote(cut, QStringLiteral("%1 octet(s) of padding past the listed length ignored")
                         .arg((digits - 2 * named + 1) / 2));
        return cut;
    }
    // A length field shorter than the PDU it lists: the PDU's own lengths may still account
    // for every octet.
    CSMS whole = given;
    DecodeResult full = DecodeOctets(octets.constData(), size, whole);
    if (full.ok && hexError.isEmpty()) {
        AddNote(full, QStringLiteral("the listing's length field names %1 octet(s), the PDU "
                                     "holds %2 after its service-centre part")
                          .arg(listedLength)
                          .arg(size - 1 - octets[0]));
        record = whole;
        return full;
    }
    cut.error += QStringLiteral(" (the listing's length field names %1 octet(s) after the "
                                "service-centre part)")
                     .arg(listedLength);
    return cut;
}

DecodeResult CSMSDecoder::DecodeOctets(const quint8* data, int size, CSMS& record) const {
    DecodeResult result;
    PduReader in(data, size);

    quint8 scLength = 0, scType = 0, first = 0;
    const quint8* scDigits = nullptr;
    if (in.Byte(scLength, "service-centre length") && scLength > 0 &&
        in.Byte(scType, "service-centre address"))
        in.Take(scLength - 1, scDigits, "service-centre address");

    if (in.Byte(first, "first octet")) {
        switch (first & 0x03) {
        case 0x01:
            result.type = PduType::Submit;
            DecodeSubmit(in, first, record, result);
            break;
        case 0x02:
            result.type = PduType::StatusReport;
            // A report is shown as coming from the service centre.
            record.m_strFromNumber =
                scDigits ? SemiOctetDigits(scDigits, (scLength - 1) * 2) : QString();
            record.m_strFrom = DisplayName(record.m_strFromNumber, false);
            DecodeStatusReport(in, first, record, result);
            break;
        default: // 00, and the reserved 11 that TS 23.040 has read as SMS-DELIVER
            result.type = PduType::Deliver;
            DecodeDeliver(in, first, record, result);
        }
    }
    result.error = in.Error();
    result.ok = result.error.isEmpty();
    return result;
}

void CSMSDecoder::DecodeDeliver(PduReader& in, quint8 first, CSMS& record,
                                DecodeResult& result) const {
    record.m_strFolder = Folder::Inbox();
    Address sender;
    if (!ReadAddress(in, "TP-OA", sender))
        return;
    result.anythingRead = true;
    record.m_strFromNumber = sender.text;
    record.m_strFrom = DisplayName(sender.text, sender.type == 0x91);
    quint8 pid = 0, dcs = 0;
    const quint8* scts = nullptr;
    if (!in.Byte(pid, "TP-PID") || !in.Byte(dcs, "TP-DCS") || !in.Take(7, scts, "TP-SCTS"))
        return;
    const UserData::DataCoding coding = ReadCoding(dcs, record);
    SetDate(record, scts);
    ReadMessageText(in, coding, first & 0x40, record, result);
}

void CSMSDecoder::DecodeSubmit(PduReader& in, quint8 first, CSMS& record,
                               DecodeResult& result) const {
    record.m_strFolder = Folder::Sent();
    // A message found in the phone carries no time of its own.
    const QDate date = m_localNow.date();
    const QTime time = m_localNow.time();
    record.m_strDay = TwoDigits(date.day());
    record.m_strMonth = TwoDigits(date.month());
    record.m_strYear = TwoDigits(date.year() % 100);
    record.m_strHour = TwoDigits(time.hour());
    record.m_strMinute = TwoDigits(time.minute());
    record.m_strSecond = TwoDigits(time.second());

    quint8 mr = 0, pid = 0, dcs = 0;
    Address destination;
    if (!in.Byte(mr, "TP-MR") || !ReadAddress(in, "TP-DA", destination))
        return;
    result.anythingRead = true;
    record.m_strToNumber = destination.text;
    record.m_strToName = DisplayName(destination.text, destination.type == 0x91);
    if (!in.Byte(pid, "TP-PID") || !in.Byte(dcs, "TP-DCS"))
        return;
    const UserData::DataCoding coding = ReadCoding(dcs, record);
    // TP-VPF: none, enhanced (7), relative (1), absolute (7).
    static const int kValidityOctets[4] = {0, 7, 1, 7};
    const quint8* vp = nullptr;
    if (!in.Take(kValidityOctets[(first >> 3) & 0x03], vp, "TP-VP"))
        return;
    ReadMessageText(in, coding, first & 0x40, record, result);
}

void CSMSDecoder::DecodeStatusReport(PduReader& in, quint8 first, CSMS& record,
                                     DecodeResult& result) const {
    record.m_strFolder = Folder::Inbox();
    quint8 mr = 0, status = 0;
    Address recipient;
    const quint8 *scts = nullptr, *dt = nullptr;
    if (!in.Byte(mr, "TP-MR") || !ReadAddress(in, "TP-RA", recipient))
        return;
    result.anythingRead = true;
    if (!in.Take(7, scts, "TP-SCTS") || !in.Take(7, dt, "TP-DT") || !in.Byte(status, "TP-ST"))
        return;
    SetDate(record, scts);
    const TimeStamp done = ReadTimeStamp(dt);
    record.m_strText = StatusReportText(DisplayName(recipient.text, false), done.year, done.month,
                                        done.day, done.hour, done.minute, done.second, status);
    result.report.reference = mr;
    result.report.recipient = recipient.text;
    result.report.status = status;
    result.report.submitted = TimeStampUtc(scts);
    result.report.discharged = TimeStampUtc(dt);

    ReadReportTail(in, first & 0x40, result);
}
