// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/mm/MmSms.h"

#include <QRegularExpression>

namespace {

constexpr uint kNoStorage = 0;

QString Digits2(int v) {
    return QString::number(v % 100).rightJustified(2, QLatin1Char('0'));
}

// ModemManager writes an international number with its "+"; the decoder keeps the digits and
// knows the type.
QString Bare(const QString& number, bool* international = nullptr) {
    const QString trimmed = number.trimmed();
    const bool plus = trimmed.startsWith(QLatin1Char('+'));
    if (international) {
        *international = plus;
    }
    return plus ? trimmed.mid(1) : trimmed;
}

void SetDate(CSMS& r, const MmTimeStamp& t) {
    r.m_strYear = t.year;
    r.m_strMonth = t.month;
    r.m_strDay = t.day;
    r.m_strHour = t.hour;
    r.m_strMinute = t.minute;
    r.m_strSecond = t.second;
}

QString HexText(const QByteArray& data) {
    return QString::fromLatin1(data.toHex().toUpper());
}

} // namespace

bool MmTimeStamp::Parse(const QString& text, MmTimeStamp& out) {
    static const QRegularExpression iso(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})[T ](\d{2}):(\d{2}):(\d{2})(?:\.\d+)?(Z|[+-]\d{2}(?::?\d{2})?)?$)"));
    const QRegularExpressionMatch m = iso.match(text.trimmed());
    if (!m.hasMatch()) {
        return false;
    }
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || !time.isValid()) {
        return false;
    }
    int offsetSecs = 0;
    const QString zone = m.captured(7);
    if (zone.size() > 1) {
        const QString digits = QString(zone.mid(1)).remove(QLatin1Char(':'));
        offsetSecs = digits.left(2).toInt() * 3600 + digits.mid(2, 2).toInt() * 60;
        if (zone.startsWith(QLatin1Char('-'))) {
            offsetSecs = -offsetSecs;
        }
    }
    out.year = Digits2(date.year());
    out.month = Digits2(date.month());
    out.day = Digits2(date.day());
    out.hour = Digits2(time.hour());
    out.minute = Digits2(time.minute());
    out.second = Digits2(time.second());
    out.utc = QDateTime(date, time, Qt::UTC).addSecs(-offsetSecs);
    return true;
}

MmSms MmSms::FromProperties(const QString& path, const QVariantMap& p) {
    MmSms s;
    s.path = path;
    s.pduType = p.value(QStringLiteral("PduType")).toUInt();
    s.state = p.value(QStringLiteral("State")).toUInt();
    s.number = p.value(QStringLiteral("Number")).toString();
    s.text = p.value(QStringLiteral("Text")).toString();
    s.data = p.value(QStringLiteral("Data")).toByteArray();
    s.timestamp = p.value(QStringLiteral("Timestamp")).toString();
    s.dischargeTimestamp = p.value(QStringLiteral("DischargeTimestamp")).toString();
    s.storage = p.value(QStringLiteral("Storage")).toUInt();
    s.smsc = p.value(QStringLiteral("SMSC")).toString();
    bool ok = false;
    const int cls = p.value(QStringLiteral("Class")).toInt(&ok);
    s.messageClass = ok ? cls : -1;
    s.messageReference = p.value(QStringLiteral("MessageReference")).toUInt();
    s.deliveryState = p.contains(QStringLiteral("DeliveryState"))
                          ? p.value(QStringLiteral("DeliveryState")).toUInt()
                          : kDeliveryUnknown;
    return s;
}

MmMapped MapMmSms(const MmSms& sms, const NameLookup& lookup, const QDateTime& localNow) {
    MmMapped out;
    if (sms.state == MmSms::kReceiving) {
        out.use = MmMapped::Use::Incomplete;
        return out;
    }
    // An outgoing message that lies in no memory was made through ModemManager (by this
    // program or another); one in the phone's memory is the phone's, whatever its state.
    const bool outgoing = sms.pduType == MmSms::kSubmit;
    const bool listed = outgoing ? sms.storage != kNoStorage &&
                                       (sms.state == MmSms::kStored || sms.state == MmSms::kSent)
                                 : sms.state == MmSms::kReceived || sms.state == MmSms::kStored;
    if (!listed) {
        out.use = MmMapped::Use::NotListed;
        return out;
    }
    const CSMSDecoder names(lookup, localNow);
    CSMS& r = out.record;
    DecodeResult& d = out.decode;
    d.anythingRead = true;
    const QString body = sms.data.isEmpty() || !sms.text.isEmpty() ? sms.text : HexText(sms.data);
    MmTimeStamp stamp;
    const bool stamped = MmTimeStamp::Parse(sms.timestamp, stamp);
    switch (sms.pduType) {
    case MmSms::kDeliver: {
        d.type = PduType::Deliver;
        r.m_strFolder = Folder::Inbox();
        bool international = false;
        r.m_strFromNumber = Bare(sms.number, &international);
        r.m_strFrom = names.PartyName(r.m_strFromNumber, international);
        if (stamped) {
            SetDate(r, stamp);
        }
        r.m_strText = body;
        r.m_bFlash = sms.messageClass == 0 ? 1 : 0;
        break;
    }
    case MmSms::kSubmit: {
        d.type = PduType::Submit;
        r.m_strFolder = Folder::Sent();
        MmTimeStamp now;
        now.year = Digits2(localNow.date().year());
        now.month = Digits2(localNow.date().month());
        now.day = Digits2(localNow.date().day());
        now.hour = Digits2(localNow.time().hour());
        now.minute = Digits2(localNow.time().minute());
        now.second = Digits2(localNow.time().second());
        SetDate(r, now);
        bool international = false;
        r.m_strToNumber = Bare(sms.number, &international);
        r.m_strToName = names.PartyName(r.m_strToNumber, international);
        r.m_strText = body;
        r.m_bFlash = sms.messageClass == 0 ? 1 : 0;
        break;
    }
    case MmSms::kStatusReport: {
        d.type = PduType::StatusReport;
        r.m_strFolder = Folder::Inbox();
        // Shown as coming from the service centre, as the decoder shows a report.
        r.m_strFromNumber = Bare(sms.smsc);
        r.m_strFrom = names.PartyName(r.m_strFromNumber, false);
        if (stamped) {
            SetDate(r, stamp);
        }
        const QString recipient = Bare(sms.number);
        MmTimeStamp done;
        MmTimeStamp::Parse(sms.dischargeTimestamp, done);
        const int status =
            sms.deliveryState < MmSms::kDeliveryUnknown ? int(sms.deliveryState) : -1;
        r.m_strText =
            CSMSDecoder::StatusReportText(names.PartyName(recipient, false), done.year, done.month,
                                          done.day, done.hour, done.minute, done.second, status);
        d.report.reference = int(sms.messageReference & 0xFF);
        d.report.recipient = recipient;
        d.report.status = status;
        d.report.submitted = stamp.utc;
        d.report.discharged = done.utc;
        break;
    }
    default:
        out.use = MmMapped::Use::Unreadable;
        d.ok = false;
        d.error = QStringLiteral("ModemManager gives it as PDU type %1, which is no GSM message")
                      .arg(sms.pduType);
        return out;
    }
    return out;
}
