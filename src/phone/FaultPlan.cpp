// SPDX-License-Identifier: GPL-3.0-or-later
#include "phone/FaultPlan.h"

namespace {

// Fills a FaultPlan from command-line options. Parse() first passes the arguments to PhoneDialect
// and StatusReportPlan, then walks the list: a known fault option goes with its value to
// ApplyOption(), which leaves those it does not handle to ApplyRunaway(), and unknown arguments
// are handed back to the caller in their order. Settings are written as they are read, so a failed
// Parse() can leave the plan partly filled.
QByteArray Noise() {
    return QByteArray("\x00\xff~#%\x7f\x1b[0m@@", 12);
}

// Junk a line picks up while the cable settles: high bytes, stray CR and LF, control
// characters, but no letters, so nothing in it reads as a command or a result code.
QByteArray LineNoise(int size) {
    static const char kBytes[] = "\xff\xfe\x80\x81\x9b\xc3\xa9\xe0\r\n~#%\x7f\x00@\x1b\x08";
    QByteArray out;
    out.reserve(size);
    // A fixed seed makes the noise repeatable: the same size gives the same bytes on every run.
    quint32 seed = 12345;
    for (int i = 0; i < size; ++i) {
        // The unsigned product wraps at 32 bits, which the generator relies on; a signed type
        // would make the overflow undefined.
        seed = seed * 1103515245u + 12345u;
        // Takes the upper half of the seed because the low bits of such a generator repeat after
        // short cycles. The "- 1" drops the terminating NUL of the literal; the \x00 inside the
        // table can still be drawn.
        out.append(kBytes[(seed >> 16) % (sizeof kBytes - 1)]);
    }
    return out;
}

// Writes *out even on failure (0 when the text is no number), so the value counts only when this
// returns true.
bool ToCount(const QString& text, int min, int* out) {
    bool ok = false;
    *out = text.toInt(&ok);
    return ok && *out >= min;
}

// "N:REST" with a whole number N >= min in front.
bool SplitCount(const QString& value, int min, int* n, QString* rest) {
    // Splits at the first colon, so the rest may hold more: "3:+CMTI: \"SM\",3" gives 3 and the
    // whole indication. An empty side, as in ":x" or "5:", is refused.
    const int colon = value.indexOf(QLatin1Char(':'));
    if (colon <= 0 || colon == value.size() - 1)
        return false;
    *rest = value.mid(colon + 1);
    return ToCount(value.left(colon), min, n);
}

// Lets the user leave out the prefix: "+CMGS" becomes "AT+CMGS" and "D" becomes "ATD". Case is
// left alone, since CommandErrorFault converts its pattern itself.
QByteArray CommandPattern(const QString& text) {
    QByteArray p = text.toLatin1();
    if (!p.toUpper().startsWith("AT"))
        p.prepend("AT");
    return p;
}

// Returns true for a name that matches no branch as well. FaultOptions() keeps such names away, so
// an option added to that list needs a branch here or in ApplyOption(), or it is accepted without
// effect.
bool ApplyRunaway(const QString& opt, const QString& value, FaultPlan* plan) {
    int n = 0;
    QString rest;
    if (opt == QLatin1String("--urc-inside")) {
        if (!SplitCount(value, 1, &n, &rest))
            return false;
        plan->unsolicited.AddInside(n, rest.toLatin1());
    } else if (opt == QLatin1String("--noise-at-start")) {
        // The noise is built in memory as one block, so its size is capped at 1048576 bytes.
        if (!ToCount(value, 1, &n) || n > (1 << 20))
            return false;
        plan->unsolicited.SetNoiseAtStart(LineNoise(n));
    } else if (opt == QLatin1String("--stream-after") || opt == QLatin1String("--trickle-after")) {
        if (!ToCount(value, 0, &n))
            return false;
        if (opt == QLatin1String("--stream-after"))
            plan->runaway.StreamAfter(n);
        else
            plan->runaway.TrickleAfter(n);
    } else if (opt == QLatin1String("--long-line")) {
        bool ok = false;
        // "2:5000" gives n = 2 and 5000 bytes. The count is 64-bit because the limit, 4294967296,
        // does not fit an int; ok stays false when the split itself fails.
        const qint64 bytes = SplitCount(value, 1, &n, &rest) ? rest.toLongLong(&ok) : 0;
        if (!ok || bytes < 1 || bytes > (qint64(1) << 32))
            return false;
        plan->runaway.LongLine(n, bytes);
    }
    return true;
}

bool ApplyOption(const QString& opt, const QString& value, FaultPlan* plan) {
    int n = 0;
    QString rest;
    if (opt == QLatin1String("--silent-after")) {
        if (!ToCount(value, 0, &n))
            return false;
        // Repeating this option replaces the earlier setting, whereas the error options append to
        // a list and add up.
        plan->silence = SilenceFault(n);
    } else if (opt == QLatin1String("--error")) {
        plan->errors.append(CommandErrorFault(CommandPattern(value), "ERROR"));
    } else if (opt == QLatin1String("--cms-error") || opt == QLatin1String("--cme-error")) {
        if (!SplitCount(value, 0, &n, &rest))
            return false;
        // "500:+CMGS" answers AT+CMGS with "+CMS ERROR: 500"; the kind decides only the prefix.
        const QByteArray kind = opt == QLatin1String("--cms-error") ? "+CMS" : "+CME";
        plan->errors.append(
            CommandErrorFault(CommandPattern(rest), kind + " ERROR: " + QByteArray::number(n)));
    } else if (opt == QLatin1String("--urc")) {
        if (!SplitCount(value, 1, &n, &rest))
            return false;
        // The count goes in the first argument with 0 in the second; --urc-every calls the same
        // method with the two swapped.
        plan->unsolicited.AddLine(n, 0, rest.toLatin1());
    } else if (opt == QLatin1String("--urc-before")) {
        // CMD:LINE; the command holds no colon, the line may ("+CMTI: \"SM\",3").
        const int colon = value.indexOf(QLatin1Char(':'));
        if (colon <= 0 || colon == value.size() - 1)
            return false;
        plan->unsolicited.AddForCommand(CommandPattern(value.left(colon)),
                                        value.mid(colon + 1).toLatin1());
    } else if (opt == QLatin1String("--urc-every")) {
        if (!SplitCount(value, 1, &n, &rest))
            return false;
        plan->unsolicited.AddLine(0, n, rest.toLatin1());
    } else if (opt == QLatin1String("--garbage")) {
        if (!ToCount(value, 1, &n))
            return false;
        plan->unsolicited.AddNoise(n, Noise());
    } else if (opt == QLatin1String("--slow")) {
        if (!ToCount(value, 1, &plan->bytesPerSecond))
            return false;
    } else if (opt == QLatin1String("--hangup-after")) {
        if (!ToCount(value, 0, &n))
            return false;
        plan->hangup = ListingHangupFault(n);
    } else if (opt == QLatin1String("--refuse-send")) {
        int code = 0;
        const QStringList parts = value.split(QLatin1Char(':'));
        // The code is optional: "2" gives n = 2 and code 0, "2:38" gives code 38. split() returns
        // at least one part even for an empty value, so parts[0] exists.
        if (parts.size() > 2 || !ToCount(parts[0], 1, &n) ||
            (parts.size() == 2 && !ToCount(parts[1], 0, &code)))
            return false;
        plan->refusal = SendRefusalFault(n, code);
    } else {
        return ApplyRunaway(opt, value, plan);
    }
    return true;
}

// Options that take a value. --endless-listing takes none, so Parse() handles it before looking
// here; listing it would not make it consume one.
const QStringList& FaultOptions() {
    static const QStringList names{QStringLiteral("--silent-after"),
                                   QStringLiteral("--error"),
                                   QStringLiteral("--cms-error"),
                                   QStringLiteral("--cme-error"),
                                   QStringLiteral("--urc"),
                                   QStringLiteral("--urc-every"),
                                   QStringLiteral("--urc-before"),
                                   QStringLiteral("--garbage"),
                                   QStringLiteral("--slow"),
                                   QStringLiteral("--hangup-after"),
                                   QStringLiteral("--refuse-send"),
                                   QStringLiteral("--urc-inside"),
                                   QStringLiteral("--noise-at-start"),
                                   QStringLiteral("--stream-after"),
                                   QStringLiteral("--trickle-after"),
                                   QStringLiteral("--long-line")};
    return names;
}

} // namespace

bool FaultPlan::Parse(QStringList* args, FaultPlan* out, QString* error) {
    if (!PhoneDialect::Parse(args, &out->dialect, error) ||
        !StatusReportPlan::Parse(args, &out->reports, error))
        return false;
    // Unknown arguments gather here and replace *args only after the loop. An error inside the
    // loop therefore leaves *args as it stood, and the reference opt stays valid throughout.
    QStringList rest;
    for (int i = 0; i < args->size(); ++i) {
        const QString& opt = args->at(i);
        if (opt == QLatin1String("--endless-listing")) {
            out->runaway.EndlessListing();
            continue;
        }
        if (!FaultOptions().contains(opt)) {
            rest.append(opt);
            continue;
        }
        if (i + 1 >= args->size()) {
            *error = opt + QStringLiteral(" needs a value");
            return false;
        }
        // The next argument is the value whatever it looks like: in "--error --slow", "--slow"
        // becomes the pattern. Advancing i keeps it from being read again as an option.
        const QString value = args->at(++i);
        if (!ApplyOption(opt, value, out)) {
            *error = QStringLiteral("%1: bad value \"%2\"").arg(opt, value);
            return false;
        }
    }
    *args = rest;
    return true;
}
