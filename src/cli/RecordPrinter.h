// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CSMS.h"
#include "link/operations/DeliveryState.h"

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
// delivery, when given, is added as the record's "delivery" key.
void AppendJson(QString& out, const CSMS& record, const QJsonObject* delivery = nullptr);

// What became of a sent record: "state" (sent, pending, delivered, failed), "time" of the
// report that decided it (ISO 8601, UTC) and a "note" where the status says more; for several
// recipients also "summary" ("delivered to 2 of 3") and "recipients", each with its "number",
// "state" and its own time and note.
QJsonObject DeliveryJson(const DeliveryState& delivery);

} // namespace RecordPrinter
