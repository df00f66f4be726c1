// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// A small parser for one command's arguments: flags ("--json"), options with a value
// ("--to X" or "--to=X") and positional arguments. Unknown options are usage errors.
class CliArgs {
public:
    CliArgs(const QStringList& args, const QStringList& flags, const QStringList& options);

    bool Ok() const { return m_error.isEmpty(); }
    QString Error() const { return m_error; }
    bool Has(const QString& name) const; // a flag or an option that was given
    QString Value(const QString& option, const QString& fallback = QString()) const;
    QStringList Positional() const { return m_positional; }

private:
    QStringList m_given;
    QStringList m_values;
    QStringList m_positional;
    QString m_error;
};
