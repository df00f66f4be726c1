#include "CSMSDecoder.h"

#include <utility>

namespace {
int HexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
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

QString CSMSDecoder::GetMonthName(int month) {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (month < 1 || month > 12)
        return QString();
    return QString::fromLatin1(kMonths[month - 1]);
}
