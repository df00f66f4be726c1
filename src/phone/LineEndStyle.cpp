// SPDX-License-Identifier: GPL-3.0-or-later
#include "phone/LineEndStyle.h"

namespace {

// The two numbered errors match by prefix because their code follows the colon.
bool IsFinalResult(const QByteArray& line) {
    return line == "OK" || line == "ERROR" || line.startsWith("+CMS ERROR:") ||
           line.startsWith("+CME ERROR:");
}

} // namespace

QByteArray LineEndStyle::Apply(const QByteArray& bytes) const {
    if (Plain()) {
        return bytes;
    }
    const QByteArray lineEnd = end == End::Lf ? "\n" : end == End::CrCrLf ? "\r\r\n" : "\r\n";
    QByteArray out;
    // Where the text of the current line began; a CR LF right there stands in front of a line.
    qsizetype lineBegin = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        // Only a CR with its LF in the same piece counts as a line end; any other CR is copied as
        // text.
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            // In "\r\nOK\r\n" the first pair sits at the line's beginning and is leading; the
            // second follows "OK" and is afterFinal. With both options set, just "OK" is left.
            const bool leading = i == lineBegin;
            const bool afterFinal = IsFinalResult(bytes.mid(lineBegin, i - lineBegin));
            ++i;
            lineBegin = i + 1;
            if ((noLeading && leading) || (finalWithoutEnd && afterFinal)) {
                continue;
            }
            out += lineEnd;
            continue;
        }
        out += c;
        // The echoed CR also begins a new line. In "AT\r\r\nOK\r\n" this makes the CR LF after the
        // echo a leading one, which noLeading can then drop.
        if (c == '\r' || c == '\n') {
            lineBegin = i + 1;
        }
    }
    return out;
}

bool LineEndStyle::Parse(QStringList* args, LineEndStyle* out, QString* error) {
    QStringList rest;
    for (int i = 0; i < args->size(); ++i) {
        const QString& opt = args->at(i);
        if (opt == QLatin1String("--no-leading-crlf")) {
            out->noLeading = true;
        } else if (opt == QLatin1String("--final-without-eol")) {
            out->finalWithoutEnd = true;
        } else if (opt == QLatin1String("--line-ends")) {
            if (i + 1 >= args->size()) {
                *error = opt + QStringLiteral(" needs a value");
                return false;
            }
            // Steps over the value too, so that it does not land in rest.
            const QString value = args->at(++i);
            if (value == QLatin1String("crlf")) {
                out->end = End::CrLf;
            } else if (value == QLatin1String("lf")) {
                out->end = End::Lf;
            } else if (value == QLatin1String("crcrlf")) {
                out->end = End::CrCrLf;
            } else {
                *error = QStringLiteral("%1: bad value \"%2\"").arg(opt, value);
                return false;
            }
        } else {
            rest.append(opt);
        }
    }
    *args = rest;
    // args is replaced only on success; after an error it is still complete, though out may hold
    // options read earlier. A repeated --line-ends takes the last value.
    return true;
}
