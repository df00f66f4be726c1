// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliCommand.h"
#include "CliContext.h"
#include "link/devices/demo/DemoDevice.h"
#include "settings/RegistryFile.h"

#include <QCoreApplication>
#include <QTextStream>
#include <csignal>
#include <cstdio>

namespace {
void PrintUsage(QTextStream& s) {
    s << "usage: mrsms-cli [--data-dir DIR] [--device DEV] [--yes|--no] [--verbose] COMMAND ...\n"
         "       mrsms-cli --help | --version\n"
         "commands:\n";
    for (const QString& u : CliCommandRegistry::Instance().Usages())
        s << "  " << u << "\n";
    s.flush();
}

struct GlobalOptions {
    QString dataDir;
    QString device;
    CliUserInterface::Answering answering = CliUserInterface::Answering::Refuse;
    bool verbose = false;
    bool help = false;
    bool version = false;
    QStringList rest; // the command and its arguments
    QString error;
};

GlobalOptions ParseGlobal(const QStringList& args) {
    GlobalOptions g;
    int i = 0;
    for (; i < args.size(); ++i) {
        const QString& a = args[i];
        auto value = [&](const QString& name, QString& out) {
            if (a.startsWith(name + QLatin1Char('='))) {
                out = a.mid(name.size() + 1);
                return true;
            }
            if (a != name)
                return false;
            if (i + 1 >= args.size())
                g.error = name + QStringLiteral(" needs a value");
            else
                out = args[++i];
            return true;
        };
        if (value(QStringLiteral("--data-dir"), g.dataDir) ||
            value(QStringLiteral("--device"), g.device)) {
            // An unset script variable must not turn into the user's own profile.
            if (g.error.isEmpty() && a.startsWith(QStringLiteral("--data-dir")) &&
                g.dataDir.isEmpty())
                g.error = QStringLiteral("--data-dir needs a folder, not an empty text");
            if (!g.error.isEmpty())
                return g;
        } else if (a == QStringLiteral("--yes")) {
            g.answering = CliUserInterface::Answering::Yes;
        } else if (a == QStringLiteral("--no")) {
            g.answering = CliUserInterface::Answering::No;
        } else if (a == QStringLiteral("--verbose") || a == QStringLiteral("-v")) {
            g.verbose = true;
        } else if (a == QStringLiteral("--help") || a == QStringLiteral("-h")) {
            g.help = true;
        } else if (a == QStringLiteral("--version")) {
            g.version = true;
        } else if (a.startsWith(QLatin1Char('-'))) {
            g.error = QStringLiteral("unknown option ") + a;
            return g;
        } else {
            break;
        }
    }
    g.rest = args.mid(i);
    return g;
}
} // namespace

int main(int argc, char** argv) {
    // A reader that went away (| head, a closed cron pipe) must not end the run between
    // sending a message and saving the store; a failed write is harmless.
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("mrsms-cli"));
    // "demo:" is this front end's to offer; the core link does not link the virtual phone.
    DemoDevice::Register();
    QTextStream err(stderr);
    QTextStream out(stdout);

    const GlobalOptions g = ParseGlobal(app.arguments().mid(1));
    if (g.version && g.error.isEmpty()) {
        out << "mrsms-cli " << MRSMS_VERSION << "\n";
        return kExitOk;
    }
    if (g.help) {
        PrintUsage(out);
        return kExitOk;
    }
    if (!g.error.isEmpty() || g.rest.isEmpty()) {
        if (!g.error.isEmpty())
            err << "mrsms-cli: " << g.error << "\n";
        PrintUsage(err);
        return kExitUsage;
    }
    const CliCommand* command = CliCommandRegistry::Instance().Find(g.rest.first());
    if (!command) {
        err << "mrsms-cli: unknown command " << g.rest.first() << "\n";
        PrintUsage(err);
        return kExitUsage;
    }

    // "COMMAND --help" first, so that a text such as --text --help is still a text.
    const QStringList commandArgs = g.rest.mid(1);
    if (!commandArgs.isEmpty() && (commandArgs.first() == QStringLiteral("--help") ||
                                   commandArgs.first() == QStringLiteral("-h"))) {
        out << "usage: mrsms-cli [--data-dir DIR] [--device DEV] [--yes|--no] [--verbose] "
            << command->usage << "\n";
        return kExitOk;
    }
    CliContext context(DataPaths::Resolve(g.dataDir), g.device, g.answering, g.verbose);
    const QString untrusted = context.Paths().Untrusted();
    if (!untrusted.isEmpty()) {
        err << "mrsms-cli: " << untrusted << " Nothing was done." << Qt::endl;
        return kExitFailed;
    }
    int code = command->run(context, commandArgs);
    // A settings file that could not be read was set aside during the run.
    const QString settingsNotice = RegistryFile::TakeNotice(context.Paths().RegistryPath());
    if (!settingsNotice.isEmpty())
        err << "mrsms-cli: " << settingsNotice << Qt::endl;
    if (!context.FinishStore() && code == kExitOk)
        code = kExitFailed;
    // A listing cut short by a full disk or a closed pipe is not a success.
    context.Out().flush();
    if (context.Out().status() != QTextStream::Ok || std::fflush(stdout) != 0) {
        err << "mrsms-cli: the output could not be written completely" << Qt::endl;
        if (code == kExitOk)
            code = kExitFailed;
    }
    return code;
}
