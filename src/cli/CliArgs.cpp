// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliArgs.h"

// Sorts the arguments from left to right into positional ones and two parallel lists, in which an
// option's name and its value share an index; a flag stores a null value to keep them in step.
// Parsing stops at the first error and keeps what came before it, so a caller checks Ok() before
// using the rest.
CliArgs::CliArgs(const QStringList& args, const QStringList& flags, const QStringList& options) {
    bool onlyPositional = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (onlyPositional || !a.startsWith(QStringLiteral("--")) || a == QStringLiteral("-")) {
            m_positional.append(a);
            continue;
        }
        if (a == QStringLiteral("--")) {
            onlyPositional = true;
            continue;
        }
        QString name = a.mid(2);
        QString value;
        // The split is at the first "=", so "--to=a=b" gives the name "to" and the value "a=b".
        const int eq = name.indexOf(QLatin1Char('='));
        const bool inlineValue = eq >= 0;
        if (inlineValue) {
            value = name.mid(eq + 1);
            name = name.left(eq);
        }
        if (flags.contains(name) && !inlineValue) {
            m_given.append(name);
            m_values.append(QString());
        } else if (options.contains(name)) {
            if (!inlineValue) {
                if (i + 1 >= args.size()) {
                    m_error = QStringLiteral("--%1 needs a value").arg(name);
                    return;
                }
                // The next argument is taken whatever it looks like: "--to --json" gives "to" the
                // value "--json".
                value = args[++i];
            }
            m_given.append(name);
            m_values.append(value);
        } else if (flags.contains(name)) {
            m_error = QStringLiteral("--%1 takes no value").arg(name);
            return;
        } else {
            m_error = QStringLiteral("unknown option --%1").arg(name);
            return;
        }
    }
}

bool CliArgs::Has(const QString& name) const {
    return m_given.contains(name);
}

QString CliArgs::Value(const QString& option, const QString& fallback) const {
    // The last one given wins, and "--to=" gives an empty value, not the fallback.
    const int i = m_given.lastIndexOf(option);
    return i < 0 ? fallback : m_values[i];
}
