#pragma once

#include "app/CSMS.h"

#include <QJsonObject>
#include <QString>

// How mrsms-cli prints a stored record, so that every command that shows records (list,
// receive) prints the same record the same way.
namespace RecordPrinter {

// One line, fields separated by tabs: date and time, folder, sender (or "to " and the
// recipients), "read" or "new", text. Backslashes, tabs and line breaks inside a field are
// written as \\, \t, \r and \n, so that a record never spans or splits a line.
QString Line(const CSMS& record);

// Every stored field, keys named after the members without their prefix.
QJsonObject Json(const CSMS& record);

} // namespace RecordPrinter
