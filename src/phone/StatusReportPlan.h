// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <QVector>

// The status reports the phone files for the parts it is given to send, as a network that
// was asked for them answers: for the n-th part taken, the n-th of the report options (the
// last one for every part after), each a TP-ST and a delay after which the report lies in
// the phone's memory; and the reference the first part gets, to see references wrap.
class StatusReportPlan {
public:
    struct Report {
        int status = -1; // TP-ST; -1: no report for this part
        int delaySecs = 0;
    };

    // Reads the options of the command line:
    //   --status-reports LIST   LIST: ITEM[,ITEM...], ITEM: STATUS[:DELAY] (TP-ST in hex, the
    //                           delay in seconds) or "-" (no report for that part)
    //   --first-reference N     the first part sent gets reference N (0..255)
    // Takes the options it knows out of args; false with a reason on a bad value.
    static bool Parse(QStringList* args, StatusReportPlan* out, QString* error);

    bool Enabled() const { return !m_reports.isEmpty(); }
    // What to file for the part taken n-th (from 0).
    Report For(int n) const;
    // -1 when not given.
    int FirstReference() const { return m_firstReference; }

    // The SMS-STATUS-REPORT for a sent SMS-SUBMIT (hex, service-centre part included) with the
    // reference the phone gave it: submitted at localTime in zone (quarter hours), done delay
    // seconds later. Empty when the PDU has no readable destination.
    static QByteArray BuildFor(const QByteArray& submitHex, int reference, int status,
                               const QDateTime& localTime, int zoneQuarters, int delaySecs,
                               const QString& smsc);

private:
    QVector<Report> m_reports;
    int m_firstReference = -1;
};
