#include "phone/PhoneCommandLine.h"

namespace {

bool TakeValue(const QStringList& args, int* i, QString* out, QString* error) {
    if (*i + 1 >= args.size()) {
        *error = args[*i] + QStringLiteral(" needs a value");
        return false;
    }
    *out = args[++*i];
    return true;
}

} // namespace

bool PhoneCommandLine::Parse(QStringList args, PhoneCommandLine* out, QString* error) {
    if (!FaultPlan::Parse(&args, &out->faults, error))
        return false;
    bool pty = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        QString value;
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            out->help = true;
        } else if (a == QLatin1String("--state")) {
            if (!TakeValue(args, &i, &out->statePath, error))
                return false;
        } else if (a == QLatin1String("--pty")) {
            if (!TakeValue(args, &i, &out->ptyLink, error))
                return false;
            pty = true;
        } else if (a == QLatin1String("--tcp")) {
            if (!TakeValue(args, &i, &value, error))
                return false;
            bool ok = false;
            out->tcpPort = value.toInt(&ok);
            if (!ok || out->tcpPort < 0 || out->tcpPort > 65535) {
                *error = QStringLiteral("--tcp: bad port \"%1\"").arg(value);
                return false;
            }
        } else if (a == QLatin1String("--seed-demo")) {
            if (!TakeValue(args, &i, &out->seedDemoPath, error))
                return false;
        } else {
            *error = QStringLiteral("unknown argument \"%1\"").arg(a);
            return false;
        }
    }
    if (out->help || !out->seedDemoPath.isEmpty())
        return true;
    if (out->statePath.isEmpty()) {
        *error = QStringLiteral("--state FILE is required");
        return false;
    }
    if (pty && out->tcpPort >= 0) {
        *error = QStringLiteral("--pty and --tcp exclude each other");
        return false;
    }
    return true;
}

QString PhoneCommandLine::Usage() {
    return QStringLiteral(
        "usage: mrsms-phone --state FILE [--pty LINK | --tcp PORT] [fault options]\n"
        "       mrsms-phone --seed-demo FILE\n"
        "\n"
        "A virtual GSM phone answering AT commands (PDU mode) on a pseudo-terminal\n"
        "(a symlink at LINK points to it) or on 127.0.0.1:PORT. Prints \"ready DEVICE\"\n"
        "when it listens. Sent messages, deletes and phone book writes go back to FILE.\n"
        "\n"
        "fault options:\n"
        "  --silent-after N        no echo and no answer after N command lines\n"
        "  --error CMD             answer CMD (e.g. AT+CMGL, 'AT+CPMS=\"ME\"') with ERROR\n"
        "  --cms-error N:CMD       answer CMD with +CMS ERROR: N\n"
        "  --cme-error N:CMD       answer CMD with +CME ERROR: N\n"
        "  --urc K:LINE            send LINE (RING, +CMTI: \"SM\",3) before answer K\n"
        "  --urc-every N:LINE      send LINE before every N-th answer\n"
        "  --garbage K             send line noise before answer K\n"
        "  --slow BPS              send at most BPS bytes per second\n"
        "  --hangup-after K        drop the line after K entries of the first longer listing\n"
        "  --refuse-send N[:CODE]  refuse the N-th AT+CMGS (ERROR or +CMS ERROR: CODE)\n");
}
