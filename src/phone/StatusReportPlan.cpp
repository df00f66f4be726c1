// SPDX-License-Identifier: GPL-3.0-or-later
#include "phone/StatusReportPlan.h"

#include "phone/PduBuilder.h"

namespace {

// Accepts "-" for no report, or a hex status with an optional decimal delay: 30:5 gives status 48
// after 5 seconds.
bool ParseItem(const QString& item, StatusReportPlan::Report* out) {
    if (item == QLatin1String("-")) {
        *out = StatusReportPlan::Report{};
        return true;
    }
    const QStringList parts = item.split(QLatin1Char(':'));
    if (parts.size() > 2)
        return false;
    bool ok = false;
    out->status = parts[0].toInt(&ok, 16);
    // The sign test matters: "-1" is two characters long and parses as hex, and would otherwise
    // pass for the no-report value.
    if (!ok || parts[0].size() > 2 || out->status < 0 || out->status > 255)
        return false;
    out->delaySecs = 0;
    if (parts.size() == 2) {
        out->delaySecs = parts[1].toInt(&ok);
        // The longest delay is one week, 604800 seconds.
        if (!ok || out->delaySecs < 0 || out->delaySecs > 7 * 24 * 3600)
            return false;
    }
    return true;
}

// The TP-DA of an SMS-SUBMIT: "+digits" for an international number, else the digits.
bool Destination(const QByteArray& submitHex, QString* out) {
    const QByteArray o = QByteArray::fromHex(submitHex);
    if (o.isEmpty())
        return false;
    // The first octet holds the length of the service centre part. With 0 the address starts at
    // octet 3, with 7 at octet 10.
    const int at = 1 + static_cast<unsigned char>(o[0]) + 2; // after first octet and TP-MR
    if (o.size() < at + 2)
        return false;
    const int digits = static_cast<unsigned char>(o[at]);
    const int type = static_cast<unsigned char>(o[at + 1]);
    // Digits are packed two to an octet, so an odd count rounds up. Type 0x50 is an alphanumeric
    // address, which has no digits to read.
    if (o.size() < at + 2 + (digits + 1) / 2 || (type & 0x70) == 0x50)
        return false;
    QString number;
    for (int i = 0; i < digits; ++i) {
        const int octet = static_cast<unsigned char>(o[at + 2 + i / 2]);
        // The low half comes first: octet 0x94 reads as 4, then 9. The filler in the last octet of
        // an odd-length number is never read, since the loop stops at the digit count.
        const int nibble = i % 2 ? octet >> 4 : octet & 0x0F;
        if (nibble > 9)
            return false;
        number.append(QLatin1Char(char('0' + nibble)));
    }
    *out = (type & 0x70) == 0x10 ? QLatin1Char('+') + number : number;
    return !number.isEmpty();
}

} // namespace

// Options not known here are gathered in order and replace *args only on success. On failure *args
// is intact, but *out may already hold values from earlier options.
bool StatusReportPlan::Parse(QStringList* args, StatusReportPlan* out, QString* error) {
    QStringList rest;
    for (int i = 0; i < args->size(); ++i) {
        const QString& opt = args->at(i);
        if (opt != QLatin1String("--status-reports") && opt != QLatin1String("--first-reference")) {
            rest.append(opt);
            continue;
        }
        if (i + 1 >= args->size()) {
            *error = opt + QStringLiteral(" needs a value");
            return false;
        }
        // Stepping over the value keeps it out of the remaining arguments.
        const QString value = args->at(++i);
        bool ok = true;
        if (opt == QLatin1String("--first-reference")) {
            out->m_firstReference = value.toInt(&ok);
            ok = ok && out->m_firstReference >= 0 && out->m_firstReference <= 255;
        } else {
            // A repeated option replaces the earlier list instead of extending it. One bad item,
            // an empty one included, fails the whole option.
            out->m_reports.clear();
            for (const QString& item : value.split(QLatin1Char(','))) {
                Report r;
                ok = ok && ParseItem(item, &r);
                out->m_reports.append(r);
            }
        }
        if (!ok) {
            *error = QStringLiteral("%1: bad value \"%2\"").arg(opt, value);
            return false;
        }
    }
    *args = rest;
    return true;
}

// With two reports, parts 0 and 1 get their own and part 5 gets the second again. Without reports
// the default status -1 means none is filed.
StatusReportPlan::Report StatusReportPlan::For(int n) const {
    if (m_reports.isEmpty())
        return Report{};
    return m_reports.at(qMin(n, int(m_reports.size()) - 1));
}

QByteArray StatusReportPlan::BuildFor(const QByteArray& submitHex, int reference, int status,
                                      const QDateTime& localTime, int zoneQuarters, int delaySecs,
                                      const QString& smsc) {
    PduBuilder::StatusReport r;
    if (!Destination(submitHex, &r.recipient))
        return QByteArray();
    r.smsc = smsc;
    r.reference = reference;
    r.status = status;
    r.submitted = {localTime.date(), localTime.time(), zoneQuarters};
    // Date and time move together: 23:59:30 plus 60 seconds is 00:00:30 on the next day. Both
    // timestamps carry the same zone.
    const QDateTime done = localTime.addSecs(delaySecs);
    r.discharged = {done.date(), done.time(), zoneQuarters};
    return PduBuilder::BuildStatusReport(r);
}
