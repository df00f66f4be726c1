// SPDX-License-Identifier: GPL-3.0-or-later
#include "phone/PhoneCommandLine.h"

namespace {

// Moves the index on to the value, so the caller's loop does not take it for an option. The next
// argument is accepted as it is, even if it starts with "--"; only the end of the list counts as a
// missing value.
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
        } else if (a == QLatin1String("--inbox-drop")) {
            if (!TakeValue(args, &i, &out->inboxDrop, error))
                return false;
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
        "usage: mrsms-phone --state FILE [--pty LINK | --tcp PORT] [--inbox-drop DIR]\n"
        "                   [fault options]\n"
        "       mrsms-phone --seed-demo FILE\n"
        "       mrsms-phone --help | --version\n"
        "\n"
        "A virtual GSM phone answering AT commands (PDU mode) on a pseudo-terminal\n"
        "(a symlink at LINK points to it) or on 127.0.0.1:PORT. Prints \"ready DEVICE\"\n"
        "when it listens. Sent messages, deletes and phone book writes go back to FILE.\n"
        "\n"
        "messages that arrive:\n"
        "  --inbox-drop DIR        take new messages from DIR while the phone runs (it looks\n"
        "                          five times a second): NAME.pdu holds SMS-DELIVER PDUs in\n"
        "                          hex, service-centre part first, one per line; NAME.txt\n"
        "                          is \"From: +62...\", a blank line and the text (one part).\n"
        "                          Write NAME.tmp and rename it. Each file is taken and\n"
        "                          removed (one that is no message becomes NAME.bad); each\n"
        "                          message is stored in the AT+CPMS <mem3> and told as\n"
        "                          AT+CNMI asks: +CMTI: \"ME\",N (mt 1), +CMT: ,LEN and the\n"
        "                          PDU (mt 2), nothing (mt 0, the default, or mode 0).\n"
        "                          Status reports (--status-reports) follow <ds> alike:\n"
        "                          +CDS: LEN and the PDU (ds 1), +CDSI: \"ME\",N (ds 2).\n"
        "\n"
        "fault options:\n"
        "  --silent-after N        no echo and no answer after N command lines\n"
        "  --error CMD             answer CMD (e.g. AT+CMGL, 'AT+CPMS=\"ME\"') with ERROR\n"
        "  --cms-error N:CMD       answer CMD with +CMS ERROR: N\n"
        "  --cme-error N:CMD       answer CMD with +CME ERROR: N\n"
        "  --urc K:LINE            send LINE (RING, +CMTI: \"SM\",3) before answer K\n"
        "  --urc-every N:LINE      send LINE before every N-th answer (1: before any)\n"
        "  --urc-before CMD:LINE   send LINE before every answer to CMD (AT+CPBR=?,\n"
        "                          AT+CSCA?; a command that starts with CMD)\n"
        "  --garbage K             send line noise before answer K\n"
        "  --slow BPS              send at most BPS bytes per second\n"
        "  --hangup-after K        drop the line after K entries of the first longer listing\n"
        "  --refuse-send N[:CODE]  refuse the N-th AT+CMGS (ERROR or +CMS ERROR: CODE)\n"
        "  --urc-inside N:LINE     put LINE inside every N-th answer: after the echo and\n"
        "                          between the lines of its information text (a listing)\n"
        "  --noise-at-start N      N bytes of line noise (high bytes, stray CR/LF, no\n"
        "                          letters) before anything else on a connection\n"
        "  --stream-after K        answer K command lines, then answer the next one with\n"
        "                          its lines (else \"+CSQ: 20,99\") repeated every 5 ms,\n"
        "                          never a final result code, until the line closes\n"
        "  --trickle-after K       answer K command lines, then send one hex digit every\n"
        "                          500 ms (never a line end) until the line closes\n"
        "  --endless-listing       AT+CMGL repeats its entries for ever, never OK\n"
        "  --long-line K:BYTES     answer command line K with one line of BYTES hex digits\n"
        "                          before its final result code\n"
        "  While an answer runs away the phone takes no input. It sends only as fast as\n"
        "  the line is read: a TCP client that leaves ends it; on a pty, whose slave the\n"
        "  phone keeps open, it waits quietly once unread bytes fill the line.\n"
        "\n"
        "dialect options (how this phone differs from the plain answers):\n"
        "  --cpms-min N            AT+CPMS with fewer than N memories answers ERROR\n"
        "                          (a phone that takes only \"ME\",\"ME\" or "
        "\"ME\",\"ME\",\"ME\")\n"
        "  --prompt-style STYLE    the AT+CMGS prompt: crlf (CR LF \"> \", the default),\n"
        "                          bare (\"> \" right after the echo), noblank (CR LF \">\")\n"
        "  --empty-cms321          a listing (AT+CMGL) that finds nothing answers\n"
        "                          +CMS ERROR: 321 instead of OK\n"
        "  --echo-off              echo is off at start (ATE1 turns it on; ATZ off again)\n"
        "  --phonebooks LIST       the phone books the phone has, e.g. FD,SM,SN (default:\n"
        "                          those of the state file); books of the file not named\n"
        "                          are kept in it but not offered\n"
        "  --phonebook-capacity N  every phone book holds N entries (AT+CPBR=? reports\n"
        "                          it; a new entry when full: +CME ERROR: 20)\n"
        "  --pdu-padding N         every PDU that AT+CMGL or AT+CMGR gives ends in N octets\n"
        "                          FF past its user data, as SIM records do (the length\n"
        "                          field stays right)\n"
        "  --cmgf-refused-once     the first AT+CMGF=0 answers ERROR (a phone still\n"
        "                          starting up)\n"
        "  --cmgf-forgotten        AT+CPMS puts the phone back in text mode: AT+CMGL lists\n"
        "                          in text form (+CMGL: 1,\"REC READ\",\"+62...\",,\"stamp\"\n"
        "                          and the text) until AT+CMGF=0 again\n"
        "  --line-ends END         how answer lines end: crlf (the default), lf (LF alone)\n"
        "                          or crcrlf (CR CR LF); the echo keeps the typed CR\n"
        "  --no-leading-crlf       answers start without the CR LF in front of them\n"
        "                          (\"AT\\rOK\\r\\n\")\n"
        "  --final-without-eol     the final result code (OK, ERROR, +CMS ERROR: n) comes\n"
        "                          without its line end\n"
        "  A listing refused as empty while AT+CPMS counts messages: --cms-error\n"
        "  321:AT+CMGL.\n"
        "\n"
        "status reports:\n"
        "  --status-reports LIST   file a status report in the memory new messages go to\n"
        "                          for each part AT+CMGS takes: LIST is ITEM[,ITEM...],\n"
        "                          one per part in turn (the last for all after it), ITEM\n"
        "                          STATUS[:DELAY]: TP-ST in hex (00 delivered, 21 still\n"
        "                          trying, 46 expired) and the seconds until it is there,\n"
        "                          or - for no report\n"
        "  --first-reference N     the first part sent gets reference N (0..255; 255 is\n"
        "                          followed by 0)\n");
}
