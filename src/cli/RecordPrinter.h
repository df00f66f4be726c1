#pragma once

#include "app/CSMS.h"

#include <QJsonObject>
#include <QString>

// How mrsms-cli prints a stored record, so that every command that shows records (list,
// receive) prints the same record the same way.
namespace RecordPrinter {

// One line, fields separated by tabs: date and time, folder, sender (or "to " and the
// recipients), "read" or "new", text. Inside a field a backslash, tab, CR and LF are written
// as \\, \t, \r and \n and any other control character as \xHH, so that a record keeps to
// its line and cannot send commands to a terminal.
QString Line(const CSMS& record);

// A field made safe for one line of a terminal: backslash, tab, CR and LF as \\, \t, \r, \n,
// any other control character as \xHH.
QString Escaped(const QString& field);

// Every stored field, keys named after the members without their prefix.
QJsonObject Json(const CSMS& record);

// Appends Json(record) as QJsonDocument writes it in compact form, byte for byte once encoded
// as UTF-8, without building the object: a listing of the whole store writes one per record.
void AppendJson(QString& out, const CSMS& record);

} // namespace RecordPrinter
