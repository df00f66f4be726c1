// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The phone of the retrieval benchmarks: 250 messages (200 in the phone's memory, 50 on the
// SIM) from ten senders, served by the virtual phone throttled to a 115200-baud line.
#include "VirtualPhone.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

constexpr int kBenchPhoneMessages = 250;
// 115200 baud, ten bits a byte.
constexpr int kBenchLineBytesPerSecond = 11520;

// GSM 7-bit packing of plain ASCII letters, digits and blanks.
inline QString BenchPacked(const QByteArray& text) {
    QByteArray out;
    quint32 acc = 0;
    int bits = 0;
    for (const char c : text) {
        acc |= static_cast<quint32>(c & 0x7F) << bits;
        bits += 7;
        while (bits >= 8) {
            out.append(static_cast<char>(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    }
    if (bits > 0) {
        out.append(static_cast<char>(acc & 0xFF));
    }
    return QString::fromLatin1(out.toHex().toUpper());
}

// An SMS-DELIVER from one of ten senders with a text of about 120 characters.
inline QString BenchDeliverPdu(int n) {
    const QByteArray text = QByteArray("Message number ") + QByteArray::number(n) +
                            " of the benchmark, long enough to look like a real text from a "
                            "friend about lunch plans";
    const QString sender = QStringLiteral("0D91261832547698F%1").arg(n % 10);
    const QString stamp = QStringLiteral("62210201001000");
    return QStringLiteral("07916218010000F004") + sender + QStringLiteral("0000") + stamp +
           QStringLiteral("%1").arg(text.size(), 2, 16, QLatin1Char('0')).toUpper() +
           BenchPacked(text);
}

inline QJsonObject BenchPhoneState() {
    QJsonArray me;
    QJsonArray sm;
    for (int i = 1; i <= kBenchPhoneMessages; ++i) {
        QJsonObject m = VirtualPhone::Message(i <= 200 ? i : i - 200, 1, BenchDeliverPdu(i));
        (i <= 200 ? me : sm).append(m);
    }
    QJsonObject state = VirtualPhone::State(me, sm);
    QJsonObject memories = state.value("memories").toObject();
    memories["ME"] = QJsonObject{{"capacity", 255}, {"messages", me}};
    memories["SM"] = QJsonObject{{"capacity", 60}, {"messages", sm}};
    state["memories"] = memories;
    return state;
}
