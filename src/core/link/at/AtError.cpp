// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/at/AtError.h"

#include <QRegularExpression>

namespace AtError {

namespace {

// The texts are string literals, so a pointer to one stays valid after Find returns it.
struct Code {
    int code;
    const char* text;
};

const Code kCms[] = {
    {300, "ME failure"},
    {301, "SMS service of ME reserved"},
    {302, "operation not allowed"},
    {303, "operation not supported"},
    {304, "invalid PDU mode parameter"},
    {305, "invalid text mode parameter"},
    {310, "SIM not inserted"},
    {311, "SIM PIN required"},
    {312, "PH-SIM PIN required"},
    {313, "SIM failure"},
    {314, "SIM busy"},
    {315, "SIM wrong"},
    {316, "SIM PUK required"},
    {317, "SIM PIN2 required"},
    {318, "SIM PUK2 required"},
    {320, "memory failure"},
    {321, "invalid memory index"},
    {322, "memory full"},
    {330, "SMSC address unknown"},
    {331, "no network service"},
    {332, "network timeout"},
    {340, "no +CNMA acknowledgement expected"},
    {500, "unknown error"},
};

// Kept apart from kCms because the two families number the same condition differently: "SIM not
// inserted" is 10 here and 310 there. The prefix of the line must therefore pick the table.
const Code kCme[] = {
    {0, "phone failure"},
    {1, "no connection to phone"},
    {3, "operation not allowed"},
    {4, "operation not supported"},
    {10, "SIM not inserted"},
    {11, "SIM PIN required"},
    {12, "SIM PUK required"},
    {13, "SIM failure"},
    {14, "SIM busy"},
    {15, "SIM wrong"},
    {20, "memory full"},
    {21, "invalid index"},
    {22, "not found"},
    {23, "memory failure"},
    {24, "text string too long"},
    {25, "invalid characters in text string"},
    {26, "dial string too long"},
    {27, "invalid characters in dial string"},
    {30, "no network service"},
    {31, "network timeout"},
    {100, "unknown"},
};

// The array is taken by reference so that its size is deduced, and a table can grow without a
// count to update. Gives nullptr for a number that is not listed.
template <size_t N> const char* Find(const Code (&table)[N], int code) {
    for (const Code& c : table) {
        if (c.code == code) {
            return c.text;
        }
    }
    return nullptr;
}

} // namespace

QString Describe(const QString& line) {
    // Anchored at both ends, so a line with a text in place of the number does not match. At most
    // four digits are taken, which keeps toInt within range.
    static const QRegularExpression coded(QStringLiteral("^\\+(CMS|CME) ERROR:\\s*(\\d{1,4})\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = coded.match(line.trimmed());
    if (!m.hasMatch()) {
        return line;
    }
    const int code = m.captured(2).toInt();
    // The pattern ignores case, so the captured prefix may be "cms" and has to be compared the
    // same way; otherwise it would be looked up in kCme.
    const bool cms = m.captured(1).compare(QLatin1String("CMS"), Qt::CaseInsensitive) == 0;
    const char* text = cms ? Find(kCms, code) : Find(kCme, code);
    if (!text) {
        // An unlisted number, such as "+CMS ERROR: 999", gives back the line untrimmed, exactly as
        // it came in.
        return line;
    }
    // Only the ends are trimmed and the phone's own spelling is kept: " +cme error: 22 " becomes
    // "+cme error: 22 (not found)".
    return QStringLiteral("%1 (%2)").arg(line.trimmed(), QLatin1String(text));
}

} // namespace AtError
