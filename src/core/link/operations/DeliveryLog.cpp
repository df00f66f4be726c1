// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/operations/DeliveryLog.h"

#include "app/PartyKey.h"
#include "pdu/CSMSDecoder.h"
#include "services/SecureFile.h"

#include <QFileInfo>
#include <QList>

namespace {

const QByteArray kHeader = QByteArrayLiteral("MarvosaSms.delivery 1");
// Far beyond any store's sent parts; a file larger than this is not ours.
constexpr qint64 kMaxFileBytes = 64LL * 1024 * 1024;
constexpr int kFields = 10;
constexpr qint64 kDaySecs = 24 * 3600;
constexpr qint64 kWindowBeforeSecs = 7 * kDaySecs;
const QByteArray kNone = QByteArrayLiteral("-");

QByteArray Encoded(const QString& text) {
    return text.toUtf8().toBase64();
}

bool Decoded(const QByteArray& field, QString& out) {
    const auto result =
        QByteArray::fromBase64Encoding(field, QByteArray::AbortOnBase64DecodingErrors);
    if (!result) {
        return false;
    }
    out = QString::fromUtf8(*result);
    return true;
}

bool Number(const QByteArray& field, int low, int high, int& out) {
    bool ok = false;
    out = field.toInt(&ok);
    return ok && out >= low && out <= high;
}

QByteArray TimeText(const QDateTime& t) {
    return t.isValid() ? t.toUTC().toString(Qt::ISODate).toLatin1() : kNone;
}

bool Time(const QByteArray& field, bool optional, QDateTime& out) {
    if (optional && field == kNone) {
        out = QDateTime();
        return true;
    }
    out = QDateTime::fromString(QString::fromLatin1(field), Qt::ISODate);
    return out.isValid() && out.timeSpec() == Qt::UTC;
}

bool IsStamp(const QString& stamp) {
    if (stamp.size() != 12) {
        return false;
    }
    for (QChar c : stamp) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
    }
    return true;
}

} // namespace

QByteArray DeliveryLog::Serialize(const QVector<Part>& parts) {
    QByteArray out = kHeader + '\n';
    for (const Part& p : parts) {
        out += p.stamp.toLatin1() + '\t' + Encoded(p.text) + '\t' + Encoded(p.recipient) + '\t' +
               QByteArray::number(p.part) + '\t' + QByteArray::number(p.parts) + '\t' +
               QByteArray::number(p.reference) + '\t' + TimeText(p.sent) + '\t' +
               (p.status < 0 ? kNone : QByteArray::number(p.status)) + '\t' + TimeText(p.reported) +
               '\t' + TimeText(p.noted) + '\n';
    }
    return out;
}

bool DeliveryLog::Parse(const QByteArray& bytes, QVector<Part>& parts, QString* error) {
    parts.clear();
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.value(0) != kHeader) {
        if (error) {
            *error = QStringLiteral("line 1 is not \"%1\"").arg(QString::fromLatin1(kHeader));
        }
        return false;
    }
    for (int n = 1; n < lines.size(); ++n) {
        const QByteArray& line = lines.at(n);
        if (line.isEmpty()) {
            continue;
        }
        const auto bad = [&](const char* what) {
            if (error) {
                *error = QStringLiteral("line %1: %2").arg(n + 1).arg(QLatin1String(what));
            }
            parts.clear();
            return false;
        };
        const QList<QByteArray> f = line.split('\t');
        if (f.size() != kFields) {
            return bad("not 10 fields");
        }
        Part p;
        p.stamp = QString::fromLatin1(f[0]);
        if (!IsStamp(p.stamp) || !Decoded(f[1], p.text) || !Decoded(f[2], p.recipient)) {
            return bad("record time, text or recipient is not one");
        }
        if (!Number(f[4], 1, 255, p.parts) || !Number(f[3], 1, p.parts, p.part) ||
            !Number(f[5], 0, 255, p.reference)) {
            return bad("part, parts or reference is not one");
        }
        if (!Time(f[6], false, p.sent) || !Time(f[8], true, p.reported) ||
            !Time(f[9], true, p.noted)) {
            return bad("a time is not one");
        }
        if (f[7] != kNone && !Number(f[7], 0, 255, p.status)) {
            return bad("status is not one");
        }
        parts.append(p);
    }
    return true;
}

bool DeliveryLog::Load(const QString& path, QString* error) {
    parts.clear();
    QByteArray bytes;
    bool found = false;
    if (!SecureFile::ReadSideFile(path, kMaxFileBytes, QStringLiteral("a delivery log"), &bytes,
                                  &found, error)) {
        return false;
    }
    QString why;
    if (found && !Parse(bytes, parts, &why)) {
        if (error) {
            *error = QStringLiteral("%1: %2").arg(path, why);
        }
        return false;
    }
    return true;
}

bool DeliveryLog::Save(const QString& path, QString* error) const {
    return SecureFile::WriteAtomic(path, Serialize(parts), error);
}

void DeliveryLog::ApplyToFile(const QString& path, const QVector<ReportFields>& reports,
                              const std::function<void(const QString&)>& note) {
    if (reports.isEmpty() || !QFileInfo::exists(path)) {
        return;
    }
    DeliveryLog log;
    QString why;
    if (!log.Load(path, &why)) {
        note(QStringLiteral("The delivery log starts anew: ") + why);
    }
    bool changed = false;
    for (const ReportFields& report : reports) {
        changed = log.Apply(report) || changed;
    }
    if (changed && !log.Save(path, &why)) {
        note(QStringLiteral("The delivery log could not be written: ") + why);
    }
}

int DeliveryLog::Match(const ReportFields& report) const {
    if (report.reference < 0 || !report.submitted.isValid()) {
        return -1;
    }
    const QString party = PartyKey::Of(report.recipient);
    const QDateTime latest = report.submitted.addSecs(kDaySecs);
    const QDateTime earliest = report.submitted.addSecs(-kWindowBeforeSecs);
    int best = -1;
    for (int i = 0; i < parts.size(); ++i) {
        const Part& p = parts.at(i);
        if (p.reference != report.reference || p.sent > latest || p.sent < earliest ||
            PartyKey::Of(p.recipient) != party) {
            continue;
        }
        if (best < 0 || p.sent >= parts.at(best).sent) {
            best = i;
        }
    }
    return best;
}

bool DeliveryLog::Apply(const ReportFields& report) {
    const int at = Match(report);
    if (at < 0 || report.status < 0) {
        return false;
    }
    const QString party = PartyKey::Of(report.recipient);
    for (const Part& p : parts) {
        if (p.reference == report.reference && p.status == report.status &&
            p.reported == report.discharged && p.noted == report.submitted &&
            PartyKey::Of(p.recipient) == party) {
            return false; // listed again
        }
    }
    Part& p = parts[at];
    // A report listed after a later one of the same part (a pending one after the final)
    // does not take its place.
    if (p.status >= 0 && p.reported.isValid() && report.discharged.isValid() &&
        report.discharged < p.reported) {
        return false;
    }
    p.status = report.status;
    p.reported = report.discharged;
    p.noted = report.submitted;
    return true;
}

QHash<QString, QVector<DeliveryLog::Part>> DeliveryLog::ByRecord() const {
    QHash<QString, QVector<Part>> byRecord;
    for (const Part& p : parts) {
        byRecord[RecordKey(p.stamp, p.text)].append(p);
    }
    return byRecord;
}
