// mrsms: the desktop program.
#include "main/CMarvosa_smsApp.h"
#include "main/IconFactory.h"
#include "services/DataPaths.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("mrsms"));
    QApplication::setApplicationDisplayName(QStringLiteral("Marvosa SMS"));
    QApplication::setApplicationVersion(QStringLiteral(MRSMS_VERSION));
    QApplication::setWindowIcon(IconFactory::AppIcon());
    QApplication::setQuitOnLastWindowClosed(true);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Marvosa SMS: read, write and keep the SMS of your phone."));
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption dataDir(
        QStringLiteral("data-dir"),
        QStringLiteral("Profile folder (default: $MRSMS_HOME, else the XDG data folder)."),
        QStringLiteral("DIR"));
    QCommandLineOption device(
        QStringLiteral("device"),
        QStringLiteral("Phone device for this run instead of the Connection setting."),
        QStringLiteral("DEV"));
    parser.addOption(dataDir);
    parser.addOption(device);
    parser.addPositionalArgument(QStringLiteral("WakeUp"),
                                 QStringLiteral("Retrieve once right after the start; any other "
                                                "text is shown by the running program."));
    parser.process(app);

    const DataPaths paths = DataPaths::Resolve(parser.value(dataDir));
    CMarvosa_smsApp program(paths, parser.value(device));
    switch (program.StartUp(parser.positionalArguments())) {
    case CMarvosa_smsApp::Start::HandedOver:
        return 0;
    case CMarvosa_smsApp::Start::Refused:
        return 1;
    case CMarvosa_smsApp::Start::Running:
        break;
    }
    return app.exec();
}
