// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Readable texts for the coded error results of TS 27.005 (+CMS ERROR) and TS 27.007
// (+CME ERROR), for the connection log.
namespace AtError {

// "+CMS ERROR: 321" gives "+CMS ERROR: 321 (invalid memory index)"; a line without a known
// code is given back as it is.
QString Describe(const QString& line);

} // namespace AtError
