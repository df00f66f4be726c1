// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// How the phone ends its lines. Plain is CR LF before and after every answer line; some
// firmware ends lines with LF alone or CR CR LF, leaves out the CR LF in front of its answers,
// or sends the final result code without a line end.
struct LineEndStyle {
    enum class End { CrLf, Lf, CrCrLf };

    End end = End::CrLf;
    bool noLeading = false;       // no CR LF in front of an answer line
    bool finalWithoutEnd = false; // nothing after the final result code

    bool Plain() const { return end == End::CrLf && !noLeading && !finalWithoutEnd; }

    // Rewrites what the phone sends for one piece of input, framed with CR LF, into this
    // style. A CR not followed by LF (the echo of the command's CR) is kept as it is.
    QByteArray Apply(const QByteArray& bytes) const;

    // Reads the options:
    //   --line-ends crlf|lf|crcrlf   how lines end
    //   --no-leading-crlf            answers start without CR LF
    //   --final-without-eol          the final result code has no line end
    // Takes the options it knows out of args; false with a reason on a bad value.
    static bool Parse(QStringList* args, LineEndStyle* out, QString* error);
};
