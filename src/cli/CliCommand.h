// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class CliContext;

// One mrsms-cli command. Each command file registers its commands with a static
// CliCommandRegistrar, so that adding a command touches no other file.
struct CliCommand {
    QString name;
    QString usage; // shown by --help, e.g. "list [--folder F] [--json]"
    std::function<int(CliContext&, const QStringList& args)> run;
};

class CliCommandRegistry {
public:
    static CliCommandRegistry& Instance();
    void Add(CliCommand command);
    const CliCommand* Find(const QString& name) const;
    QStringList Usages() const;

private:
    std::vector<CliCommand> m_commands;
};

struct CliCommandRegistrar {
    CliCommandRegistrar(const QString& name, const QString& usage,
                        std::function<int(CliContext&, const QStringList&)> run) {
        CliCommandRegistry::Instance().Add(CliCommand{name, usage, std::move(run)});
    }
};

// Exit codes of the command line.
enum CliExit { kExitOk = 0, kExitFailed = 1, kExitUsage = 2 };
