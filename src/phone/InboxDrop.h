// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayList>
#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QTimer>

#include <functional>

// Messages that reach the phone while it runs: a folder it looks into five times a second.
// A file NAME.pdu holds SMS-DELIVER PDUs in hex, service-centre part first, one per line
// (the parts of a linked message in turn; blank lines and lines starting with # are
// skipped). A file NAME.txt is one message written as smsd writes one: header lines
// ("From: +6281234567", the only one read), a blank line, then the text (GSM 7-bit, or
// UCS2 when it needs it; one part at most). Files are taken in name order and removed; a file
// that cannot be read as either is renamed NAME.bad and the log says why. Write a file under
// another name (NAME.tmp) and rename it, so that the phone never reads half of it.
// Messages arrive one a second at most, as a network hands them over: a client reading one
// message may miss the announcement of the next that comes meanwhile (ModemManager 1.20 does).
class InboxDrop {
public:
    // False with a reason when the message cannot be taken (a full memory); it is then lost,
    // as the network gives up on a phone that refuses it.
    using DeliverFn = std::function<bool(const QByteArray& pdu, QString* why)>;
    using LogFn = std::function<void(const QString&)>;

    InboxDrop(QString folder, DeliverFn deliver, LogFn log);
    InboxDrop(const InboxDrop&) = delete;
    InboxDrop& operator=(const InboxDrop&) = delete;

    // Makes the folder when it is missing and starts looking.
    bool Start(QString* error);
    // One look into the folder (the timer's tick).
    void Scan();

    // The PDUs of a .pdu file, or false with the line that is wrong.
    static bool ReadPduFile(const QByteArray& content, QByteArrayList* pdus, QString* error);
    // The SMS-DELIVER of a .txt file, stamped at `now` with the given service centre.
    static bool ReadTextFile(const QByteArray& content, const QDateTime& now, const QString& smsc,
                             QByteArray* pdu, QString* error);

    // The service centre that stamps the messages of .txt files.
    void SetServiceCentre(const QString& smsc) { m_smsc = smsc; }
    // The least time between two messages (0: all at once).
    void SetSpacing(int ms) { m_spacingMs = ms; }

private:
    struct Pending {
        QString file;
        QByteArray pdu;
    };
    void Take(const QString& name);
    void DeliverDue();

    QString m_folder;
    DeliverFn m_deliver;
    LogFn m_log;
    QString m_smsc;
    QTimer m_timer;
    int m_spacingMs = 1000;
    QElapsedTimer m_sinceLast;
    QList<Pending> m_pending;
};
