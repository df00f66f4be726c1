// SPDX-License-Identifier: GPL-3.0-or-later
// mrsms: the desktop program.
#include "desktop/Translations.h"
#include "main/CMarvosa_smsApp.h"
#include "main/IconFactory.h"
#include "services/DataPaths.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

namespace {
// For checking an installation: once the event loop runs, print the shared files' folder and
// the windows that are shown (and drew something), then leave; exit code 1 when none is.
void ReportWindowsAndQuit(const QString& shareDir) {
    // The report goes to standard output line by line, for example a line "shown:" with the class
    // name, the title in quotes and a size such as 900x640.
    QTextStream out(stdout);
    out << "share: " << shareDir << '\n';
    int shown = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Tool tips are top-level widgets too but are no sign of a started program, so they are
        // passed over. A null grab means the window had nothing to draw, and it isn't counted
        // either.
        if (!w->isVisible() || w->windowType() == Qt::ToolTip || w->grab().isNull())
            continue;
        out << "shown: " << w->metaObject()->className() << " \"" << w->windowTitle() << "\" "
            << w->width() << 'x' << w->height() << '\n';
        ++shown;
    }
    out.flush();
    // This exit code becomes the return value of app.exec() and so of main. It only works while
    // the event loop runs, which is why a timer calls this function.
    QCoreApplication::exit(shown > 0 ? 0 : 1);
}

// Both branches of main build their parser from this one set, so --help lists the same options
// that a real start accepts. The option objects must live as long as the parser is asked for
// values, since they serve as its keys.
struct Options {
    QCommandLineOption dataDir{
        QStringLiteral("data-dir"),
        QStringLiteral("Profile folder (default: $MRSMS_HOME, else the XDG data folder)."),
        QStringLiteral("DIR")};
    QCommandLineOption device{
        QStringLiteral("device"),
        QStringLiteral("Phone device for this run instead of the Connection setting."),
        QStringLiteral("DEV")};
    QCommandLineOption quitAfterStart{QStringLiteral("quit-after-start")};

    void AddTo(QCommandLineParser& parser) {
        parser.setApplicationDescription(
            QStringLiteral("Marvosa SMS: read, write and keep the SMS of your phone."));
        parser.addHelpOption();
        parser.addVersionOption();
        // The flag has to be set before addOption, because the parser keeps its own copy of the
        // option.
        quitAfterStart.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(dataDir);
        parser.addOption(device);
        parser.addOption(quitAfterStart);
        parser.addPositionalArgument(QStringLiteral("WakeUp"),
                                     QStringLiteral("Retrieve once right after the start; any "
                                                    "other text is shown by the running program."));
    }
};

void SetNames() {
    QCoreApplication::setApplicationName(QStringLiteral("mrsms"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MRSMS_VERSION));
}

// --help and --version answer without a display.
bool AsksOnlyForText(int argc, char** argv) {
    // Starts at 1 to skip the program's own name. Only whole words match: a bundled "-hv" is not
    // found here and is left to the parser behind QApplication.
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--help" || a == "-h" || a == "-?" || a == "--help-all" || a == "--version" ||
            a == "-v")
            return true;
    }
    return false;
}
} // namespace

int main(int argc, char** argv) {
    if (AsksOnlyForText(argc, argv)) {
        QCoreApplication textOnly(argc, argv);
        SetNames();
        QCommandLineParser parser;
        Options options;
        options.AddTo(parser);
        parser.process(textOnly); // prints and leaves
        return 0;
    }
    QApplication app(argc, argv);
    // The names must be set before the parser runs, since --version prints them.
    SetNames();
    // The desktop's language (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), for every window.
    const Translations translations(QLocale::system());
    QApplication::setApplicationDisplayName(QStringLiteral("Marvosa SMS"));
    QApplication::setWindowIcon(IconFactory::AppIcon());
    QApplication::setQuitOnLastWindowClosed(true);

    QCommandLineParser parser;
    Options options;
    options.AddTo(parser);
    parser.process(app);

    // An option that wasn't given yields an empty string, so Resolve and the program object get an
    // empty value rather than an error.
    const DataPaths paths = DataPaths::Resolve(parser.value(options.dataDir));
    CMarvosa_smsApp program(paths, parser.value(options.device));
    // These returns leave before app.exec(), so a start that was handed over, quit at the login or
    // refused never enters the main event loop. Only a refusal gives exit code 1.
    switch (program.StartUp(parser.positionalArguments())) {
    case CMarvosa_smsApp::Start::HandedOver:
    case CMarvosa_smsApp::Start::Quit:
        return 0;
    case CMarvosa_smsApp::Start::Refused:
        return 1;
    case CMarvosa_smsApp::Start::Running:
        break;
    }
    // The timer fires once, half a second after the loop begins, which leaves time for the windows
    // to be drawn. The lambda may hold paths by reference because paths outlives app.exec().
    if (parser.isSet(options.quitAfterStart))
        QTimer::singleShot(500, &app, [&paths] { ReportWindowsAndQuit(paths.ShareDir()); });
    return app.exec();
}
