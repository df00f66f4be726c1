// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Value encodings of vCard 2.1, 3.0 and 4.0 files: quoted-printable, character sets, text
// escapes and line folding. Pure functions over bytes and text.
namespace VCardText {

// Decodes quoted-printable. Soft line breaks ("=" before a line end) vanish; a "=" not followed
// by two hex digits is kept as it stands, as lenient readers of phone exports do.
QByteArray DecodeQuotedPrintable(const QByteArray& in);
// Encodes for a 2.1 value: soft breaks keep each physical line within 76 octets; firstLineUsed
// is the length of the property name and parameters already on the first line.
QByteArray EncodeQuotedPrintable(const QByteArray& in, const QByteArray& eol, int firstLineUsed);

// Bytes in the named character set (empty: UTF-8, else Windows-1252 when not valid UTF-8).
QString DecodeCharset(const QByteArray& bytes, const QByteArray& charset);
// Whether charset is one EncodeCharset can write.
bool CanEncodeCharset(const QByteArray& charset);
QByteArray EncodeCharset(const QString& text, const QByteArray& charset);

// 3.0/4.0 text: "\\", "\,", "\;", "\n" and "\N". For 2.1 only "\;" is an escape.
QString UnescapeText(const QString& text, bool v21);
QString EscapeText(const QString& text, bool v21, bool escapeComma = true);
// Splits a structured value (N) at ";" that are not escaped, then unescapes each part.
QStringList SplitComponents(const QString& text, bool v21);

// Folds one logical line for 3.0/4.0: physical lines of at most 75 octets, continuations begin
// with a space; never splits a UTF-8 sequence. The result ends with eol.
QByteArray FoldLine(const QByteArray& line, const QByteArray& eol);

bool IsAscii(const QString& text);

} // namespace VCardText
