// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding and encoding PDUs: 160-character 7-bit messages alone, and a mixed set of every kind
// a phone lists (7-bit, UCS2, alphanumeric sender, linked parts, 8-bit, status reports, sent
// messages). Figures are PDUs per second on one core.
#include "pdu/CSMSDecoder.h"
#include "pdu/CSMSMessage.h"
#include "pdu/GsmAlphabet.h"
#include "pdu/MessageSplitter.h"
#include "pdu/Septets.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

// Text160 makes repeatable texts, Deliver160 wraps one in a whole PDU, and MixedPdus adds fixed
// PDUs to four of these. The BM_ functions pass such sets to Decode or Encode, which take one
// entry a round and start again at the end, so a figure averages over its set. The sets are built
// before the timed loop, and decoding is checked before it is timed. The fixed time below goes to
// each decoder, so no run depends on the clock.
const QDateTime kNow(QDate(2026, 12, 22), QTime(12, 0, 0));

QString Text160(int seed) {
    const QString alphabet =
        QStringLiteral("abcdefghijklmnopqrstuvwxyz ABCDEFGHIJ0123456789.,!?@$äöüé");
    QString text(160, Qt::Uninitialized);
    // The alphabet has 57 characters and 7 shares no factor with 57, so 57 steps visit each
    // character once before the pattern repeats. Seed 0 starts with a, h, o; seed 1 starts at
    // index 31, an E.
    for (int c = 0; c < 160; ++c)
        text[c] = alphabet[(seed * 31 + c * 7) % alphabet.size()];
    return text;
}

// An SMS-DELIVER as a network hands it over: service centre, international sender, 7-bit.
QString Deliver160(int seed) {
    std::vector<quint8> septets;
    for (QChar c : Text160(seed)) {
        // Room for two septets: a character of the GSM extension table, such as €, needs an escape
        // before it. Those of Text160 take one each.
        quint8 s[2];
        const int n = GsmAlphabet::EncodeChar(c, s);
        septets.insert(septets.end(), s, s + n);
    }
    QByteArray ud;
    Septets::Pack(septets.data(), int(septets.size()), 0, ud);
    // The length field counts septets, not octets: 160 gives A0, though the packed text takes 140
    // octets. Digits stand in swapped pairs, so 449703529096 reads 447930250969, and the time
    // stamp 62212211035400 is 2026-12-22 11:30:45.
    return QStringLiteral("0791449703529096040C91449703529096000062212211035400") +
           QString::number(septets.size(), 16).rightJustified(2, QLatin1Char('0')).toUpper() +
           QString::fromLatin1(ud.toHex().toUpper());
}

std::vector<QString> MixedPdus() {
    std::vector<QString> pdus;
    for (int i = 0; i < 4; ++i)
        pdus.push_back(Deliver160(i));
    const char* const others[] = {
        "07917283010010F5040BC87238880900F10000993092516195800AE8329BFD4697D9EC37",
        "0791448720003023240DD0E474D81C0EBB010000111011315214000BE474D81C0EBB5DE3771B",
        "07910201956905F0040B910201014160F3000820219130521580040628062A",
        "004405912143F500006221221103540010060804012C0302F0B09C0EA2DFDF",
        "004405912143F50008622122110354000E05000311020205300078D83DDE00",
        "004405912143F50000622122110354000E062401012501018C4367730402",
        "000405912143F50004622122110354000300FF10",
        "0006000B910221815716F2709021510121807090215101718000",
        "0691566948959911E50A9156692904562000AD0CC939E8FA7693CB72739D0D",
        "0051000D91945111325476F80000A70D050003070202D869F7BA4C06",
    };
    for (const char* p : others)
        pdus.push_back(QString::fromLatin1(p));
    return pdus;
}

void Decode(benchmark::State& state, const std::vector<QString>& pdus) {
    const CSMSDecoder decoder(NoLookup, kNow);
    // The timed loop does not look at the result, so a PDU that fails must stop the benchmark
    // here; otherwise the figure would include the time of failed decodes.
    for (const QString& pdu : pdus) {
        CSMS check;
        if (!decoder.DecodePdu(pdu, check).ok) {
            state.SkipWithError("a PDU of the set does not decode");
            return;
        }
    }
    size_t i = 0;
    for (auto _ : state) {
        // A new record each round: its construction and destruction are timed, and no field is
        // left from the PDU before.
        CSMS record;
        const DecodeResult d = decoder.DecodePdu(pdus[i], record);
        benchmark::DoNotOptimize(d.ok);
        benchmark::DoNotOptimize(record.m_strText.constData());
        if (++i == pdus.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Decode160(benchmark::State& state) {
    CSMS check;
    CSMSDecoder(NoLookup, kNow).DecodePdu(Deliver160(0), check);
    // Decode tests only the ok flag, so the text and sender are compared here first, for seed 0.
    if (check.m_strText != Text160(0) || check.m_strFromNumber != QLatin1String("447930250969")) {
        state.SkipWithError("the 160-character PDU does not decode to its text");
        return;
    }
    Decode(state, {Deliver160(0), Deliver160(1), Deliver160(2), Deliver160(3)});
}
BENCHMARK(BM_Decode160);

void BM_DecodeMixed(benchmark::State& state) {
    Decode(state, MixedPdus());
}
BENCHMARK(BM_DecodeMixed);

void Encode(benchmark::State& state, const std::vector<QString>& texts) {
    CSMSMessage message;
    message.m_strDestination = QStringLiteral("4915112345678");
    message.m_nDestinationType = 0x91;
    message.m_bValidityPresent = true;
    message.m_bStatusReport = true;
    size_t i = 0;
    for (auto _ : state) {
        message.m_strMessage = texts[i];
        QString hex;
        const bool linked = texts[i].size() > 100;
        benchmark::DoNotOptimize(message.EncodePdu(hex, linked, 1, 9, 2, false));
        benchmark::DoNotOptimize(hex.constData());
        if (++i == texts.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Encode160(benchmark::State& state) {
    Encode(state, {Text160(0), Text160(1), Text160(2), Text160(3)});
}
BENCHMARK(BM_Encode160);

void BM_EncodeMixed(benchmark::State& state) {
    // The last text stays within the GSM alphabet, but € { } [ ] take two septets each: 27
    // characters, 32 septets. The 67 Chinese characters need UCS2, 134 octets.
    Encode(state, {Text160(0), QStringLiteral("See you at 8"),
                   SplitMessageText(Text160(1) + Text160(2)).first(),
                   QStringLiteral("Привет! Как дела? Увидимся вечером."),
                   QString(67, QChar(0x4E2D)), QStringLiteral("Price: 5€ {approx} [see] ΔΩ")});
}
BENCHMARK(BM_EncodeMixed);

} // namespace

BENCHMARK_MAIN();
