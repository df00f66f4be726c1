// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVector>

#include <functional>

struct ReportFields;

// The parts the send routine handed to the phone, with the message reference the phone gave
// each, kept in a file of our own beside the store ("MarvosaSms.delivery", 0600) so that the
// status reports a later retrieval finds can be matched to them. A part names its Sent record
// by the record's stored time and text, which filing never changes. The file is never needed
// to read the store: a missing or damaged one starts empty.
class DeliveryLog {
public:
    struct Part {
        QString stamp; // the Sent record's time as stored: YYMMDDhhmmss
        QString text;  // the Sent record's text
        QString recipient;
        int part = 1;
        int parts = 1;
        int reference = 0;  // TP-MR the phone gave it
        QDateTime sent;     // UTC
        int status = -1;    // TP-ST of the latest report; -1 before any came
        QDateTime reported; // TP-DT of that report, UTC
        QDateTime noted;    // TP-SCTS of that report, UTC: with the rest it names the report

        bool SameRecord(const Part& other) const {
            return stamp == other.stamp && text == other.text;
        }
    };

    static QString FileName() { return QStringLiteral("MarvosaSms.delivery"); }

    // The text form: a header line, then one line a part. Parse refuses the whole text when a
    // line is not one (error names the line and what is wrong).
    static QByteArray Serialize(const QVector<Part>& parts);
    static bool Parse(const QByteArray& bytes, QVector<Part>& parts, QString* error);

    // Reads path. A missing file gives an empty log and true; a damaged or oversized one an
    // empty log, false and the reason.
    bool Load(const QString& path, QString* error);
    // Writes path atomically, owner-only.
    bool Save(const QString& path, QString* error) const;

    // The part a report is about: of its reference and recipient (by party key), the one sent
    // last of those sent at most a day after the report's service-centre time stamp and at
    // most 7 days before it (references come round again every 256 parts). -1 for none.
    int Match(const ReportFields& report) const;
    // Notes the report on its part, unless that part holds a later report already or the
    // report was noted before (a phone keeps its reports until they are deleted). False when
    // the report matched no part or changed nothing.
    bool Apply(const ReportFields& report);
    // Notes reports in the log at path, when there is one (a profile that never sent with
    // reports asked has none). What went wrong with the file goes to note; nothing is lost by it.
    static void ApplyToFile(const QString& path, const QVector<ReportFields>& reports,
                            const std::function<void(const QString&)>& note);

    // The parts by the record they belong to, under RecordKey.
    QHash<QString, QVector<Part>> ByRecord() const;
    static QString RecordKey(const QString& stamp, const QString& text) {
        return stamp + QLatin1Char('\n') + text;
    }

    QVector<Part> parts;
};
