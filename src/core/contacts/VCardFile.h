// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

// One parameter of a property line: "TYPE=WORK,VOICE" gives name "TYPE" and two values; a bare
// 2.1 type such as "CELL" gives an empty name and the one value.
struct VCardParam {
    QByteArray name; // upper case, empty for a bare value
    QList<QByteArray> values;
};

// One logical line of a card, with where it stands in the file.
struct VCardProperty {
    QByteArray group; // "item1" of "item1.TEL", as written
    QByteArray name;  // upper case
    QList<VCardParam> params;
    QByteArray prefix;   // the unfolded text before the value's colon, as written
    QByteArray rawValue; // unfolded, still encoded (quoted-printable, escapes)
    qsizetype begin = 0; // byte offset of the first physical line
    qsizetype end = 0;   // byte offset after the last line end

    // Values of the named parameter (upper case name) in all its occurrences.
    QList<QByteArray> ParamValues(const char* paramName) const;
    QByteArray Encoding() const; // upper case: "QUOTED-PRINTABLE", "BASE64", ... or empty
    QByteArray Charset() const;
    // Lower-case TYPE values, bare 2.1 types included.
    QStringList Types() const;
};

struct VCardCard {
    QByteArray version = "2.1"; // as given by the first VERSION, 2.1 when missing
    bool hasVersion = false;
    std::vector<VCardProperty> properties;
    qsizetype begin = 0;        // offset of the BEGIN line
    qsizetype endLineBegin = 0; // offset of the END line
    qsizetype end = 0;          // offset after the END line

    bool IsV21() const { return version.startsWith("2"); }
    bool IsV4() const { return version.startsWith("4"); }
    // The decoded text of the first property with this name, or empty.
    QString Text(const char* propertyName) const;
};

// A whole address-book file: its bytes as read and the cards found in them. Everything that is
// not a card (blank lines, other text) is kept in the bytes and never interpreted.
struct VCardFile {
    QByteArray bytes;
    std::vector<VCardCard> cards;
    QByteArray eol = "\r\n"; // the file's own line end, for lines we add
};

// Decodes a property's value as one text (character set, quoted-printable, escapes).
QString DecodePropertyText(const VCardProperty& property, const VCardCard& card);
