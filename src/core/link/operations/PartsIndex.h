// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>

// The identities of the linked parts behind the store's joined records, kept in a file of our
// own beside the store ("MarvosaSms.parts", 0600). The store file keeps one sequence number a
// record, so without this a part arriving in a later retrieval could not be joined to the ones
// stored before, nor a part left on the phone be known as stored. The file is never needed to
// read the store: a missing or damaged one starts empty.
class PartsIndex {
public:
    struct Part {
        int sequence = 0;
        QString stamp; // the service-centre time as the record holds it: YYMMDDhhmmss
        QString text;
    };
    // The parts of one linked message, by sequence.
    struct Group {
        QString sender; // m_strFromNumber
        int reference = 0;
        int total = 0;
        QVector<Part> parts;

        bool HasSequence(int sequence) const;
        const Part* Find(int sequence, const QString& stamp) const;
        void Add(const Part& part); // keeps the order by sequence
        // The parts' texts in sequence order, whatever order they came in.
        QString JoinedText() const;
    };

    static QString FileName() { return QStringLiteral("MarvosaSms.parts"); }

    // The text form: a header line, then one line a part. Parse refuses the whole text when a
    // line is not one (error names the line and what is wrong).
    static QByteArray Serialize(const QVector<Group>& groups);
    static bool Parse(const QByteArray& bytes, QVector<Group>& groups, QString* error);

    // Reads path. A missing file gives an empty index and true; a damaged or oversized one an
    // empty index, false and the reason.
    bool Load(const QString& path, QString* error);
    // Writes path atomically, owner-only.
    bool Save(const QString& path, QString* error) const;

    // The time of a stamp; invalid when it is not one.
    static QDateTime StampTime(const QString& stamp);
    // Two stamps at most 7 days apart.
    static bool Near(const QString& a, const QString& b);

    QVector<Group> groups;
};
