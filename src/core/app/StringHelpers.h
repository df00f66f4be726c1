// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Cuts text at every separator. Empty pieces stay, and the text after the last separator is
// always the last piece: "a\tb\t" gives "a", "b", ""; "" gives one empty piece.
QStringList SplitString(const QString& text, QChar separator);

// Piece i, or "" beyond either end.
QString Piece(const QStringList& pieces, int i);

// Piece i read as a decimal number the way the old files were read: leading blanks and a sign
// are taken, reading stops at the first non-digit, out-of-range values are clamped. 0 beyond
// the end or when there is no number.
qint32 PieceInt(const QStringList& pieces, int i);

// Whether a file or folder exists at path (taken literally: no wildcards).
bool FileExists(const QString& path);
