// SPDX-License-Identifier: GPL-3.0-or-later
// The codec's commands: decoding listed PDUs into records and encoding a text as SMS-SUBMIT.
#include "CliArgs.h"
#include "CliCommand.h"
#include "CliContext.h"
#include "RecordPrinter.h"

#include "link/at/ListingParser.h"
#include "link/at/SubmitParameters.h"
#include "link/operations/SendRoutineRules.h"
#include "pdu/CSMSDecoder.h"
#include "pdu/CSMSMessage.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTextStream>
#include <cstdio>

namespace {

// Turns command-line input into calls on the PDU codec and prints what comes back. For decoding,
// PduSource hands out one PDU at a time, the decoder fills a record and a result, and RecordWriter
// prints the pair before the next PDU is read; a PDU that fails is counted and the run goes on.
// Encoding settles its options first, then the destination and the parts, and prints one line of
// hex per part, stopping at the first that fails.
QString TypeName(PduType type) {
    switch (type) {
    case PduType::Submit:
        return QStringLiteral("SMS-SUBMIT");
    case PduType::StatusReport:
        return QStringLiteral("SMS-STATUS-REPORT");
    default:
        return QStringLiteral("SMS-DELIVER");
    }
}

// linkTotal, note and error are put in only when they apply, so a reader can test for the key
// itself. A failed PDU of which something was read has its fields and its error side by side.
QJsonObject RecordJson(const CSMS& r, const DecodeResult& d) {
    QJsonObject o = RecordPrinter::Json(r);
    o.insert(QStringLiteral("pduType"), TypeName(d.type));
    if (r.m_bLinked)
        o.insert(QStringLiteral("linkTotal"), d.linkTotal);
    if (!d.note.isEmpty())
        o.insert(QStringLiteral("note"), d.note);
    if (!d.ok)
        o.insert(QStringLiteral("error"), d.error);
    return o;
}

using RecordPrinter::Escaped;

// Free text goes through Escaped, so a line break inside a message cannot start a false line such
// as "error:".
void PrintRecord(QTextStream& out, const CSMS& r, const DecodeResult& d) {
    out << "pduType: " << TypeName(d.type) << "\n"
        << "folder: " << Escaped(r.m_strFolder) << "\n";
    // An empty day stands for a record without a time; the line is left out rather than printed as
    // bare slashes and colons.
    if (!r.m_strDay.isEmpty())
        out << "date: " << r.m_strDay << "/" << r.m_strMonth << "/" << r.m_strYear << " "
            << r.m_strHour << ":" << r.m_strMinute << ":" << r.m_strSecond << "\n";
    // Only a submit has a recipient to show; a status report goes under "from" like a received
    // message.
    if (d.type == PduType::Submit)
        out << "to: " << Escaped(r.m_strToName) << " (" << Escaped(r.m_strToNumber) << ")\n";
    else
        out << "from: " << Escaped(r.m_strFrom) << " (" << Escaped(r.m_strFromNumber) << ")\n";
    if (r.m_bLinked)
        out << "linked: reference " << r.m_nLinkRef << ", part " << r.m_nLinkSeq << " of "
            << d.linkTotal << "\n";
    out << "text: " << Escaped(r.m_strText) << "\n";
    if (!d.note.isEmpty())
        out << "note: " << Escaped(d.note) << "\n";
    if (!d.ok)
        out << "error: " << Escaped(d.error) << "\n";
}

// Writes each record as soon as it is decoded: a block of lines, or the next element of one
// JSON array. An input of which nothing could be read gives its error alone, not an empty record.
class RecordWriter {
public:
    // The bracket goes out before anything is decoded, so a run without a single PDU still prints
    // a whole array, "[]", once Finish has closed it.
    RecordWriter(QTextStream& out, bool json) : m_out(out), m_json(json) {
        if (m_json)
            m_out << "[";
    }

    void Write(const CSMS& r, const DecodeResult& d) {
        // The separator is written ahead of the record it precedes, a comma or an empty line, so
        // that nothing trails the last one.
        if (!m_first)
            m_out << (m_json ? "," : "\n");
        m_first = false;
        const bool empty = !d.ok && !d.anythingRead;
        if (m_json) {
            const QJsonObject o =
                empty ? QJsonObject{{QStringLiteral("error"), d.error}} : RecordJson(r, d);
            m_out << QJsonDocument(o).toJson(QJsonDocument::Compact);
        } else if (empty) {
            m_out << "error: " << Escaped(d.error) << "\n";
        } else {
            PrintRecord(m_out, r, d);
        }
        // A reader at the other end of a pipe sees each record when it is made.
        m_out.flush();
    }

    // Must be called after the last Write, and also when there was none, or the JSON stays open.
    void Finish() {
        if (m_json)
            m_out << "]\n";
    }

private:
    QTextStream& m_out;
    const bool m_json;
    bool m_first = true;
};

// The PDUs to decode: the arguments, else one a line from stdin, read one at a time so that
// a long input is never held whole. A listing's header line ("+CMGL: 1,1,,24") on stdin gives
// the length field of the PDU after it.
class PduSource {
public:
    // length is the fallback for each PDU, -1 when the option was not given.
    PduSource(const QStringList& given, int length)
        : m_given(given), m_length(length), m_stdin(stdin) {}

    // Returns false at the end of the input. length starts again from the option on each call, so
    // a length listed for one PDU does not carry over to the next.
    bool Next(QString& pdu, int& length) {
        length = m_length;
        // With arguments given, stdin is not read, not even after the last of them.
        if (!m_given.isEmpty()) {
            if (m_next >= m_given.size())
                return false;
            pdu = m_given.at(m_next++);
            return true;
        }
        // A listed length waits for the next line that is not empty: blank lines do not lose it
        // and a second header replaces it. After "+CMGL: 1,1,,24" the PDU is returned with 24 in
        // place of the option's value.
        int listed = -1;
        while (m_stdin.readLineInto(&pdu)) {
            pdu = pdu.trimmed();
            if (pdu.startsWith(QLatin1String("+CMGL:"), Qt::CaseInsensitive) ||
                pdu.startsWith(QLatin1String("+CMGR:"), Qt::CaseInsensitive)) {
                // Both prefixes are six characters long, so mid(6) starts right after the colon.
                listed = ListingParser::LengthField(pdu.mid(6));
                continue;
            }
            if (!pdu.isEmpty()) {
                if (listed >= 0)
                    length = listed;
                return true;
            }
        }
        return false;
    }

private:
    const QStringList m_given;
    const int m_length;
    QTextStream m_stdin;
    qsizetype m_next = 0;
};

// One bad PDU does not end the run: with three PDUs and a bad second, all three are written and
// the exit code is kExitFailed.
int RunDecodePdu(CliContext& ctx, const QStringList& argv) {
    const CliArgs args(argv, {QStringLiteral("json")}, {QStringLiteral("length")});
    if (!args.Ok())
        return ctx.UsageError(args.Error());
    // -1 marks the option as not given, which leaves 0 free as a value the user may pass.
    int length = -1;
    if (args.Has(QStringLiteral("length"))) {
        bool ok = false;
        length = args.Value(QStringLiteral("length")).toInt(&ok);
        if (!ok || length < 0 || length > 255)
            return ctx.UsageError(QStringLiteral("--length is a number from 0 to 255"));
    }

    // Names as the retrieval shows them: from the user's address book when it can be read.
    const CSMSDecoder decoder(ctx.ContactNames(), ctx.GetClock().Now());

    PduSource source(args.Positional(), length);
    RecordWriter writer(ctx.Out(), args.Has(QStringLiteral("json")));
    QString pdu;
    int index = 0, failed = 0;
    // A closed output ends the run; main reports it.
    while (ctx.Out().status() == QTextStream::Ok && source.Next(pdu, length)) {
        ++index;
        CSMS record;
        // length is the one Next has just set, not the option; the source keeps its own copy of
        // that.
        const DecodeResult d = decoder.DecodePdu(pdu, record, length);
        if (!d.ok) {
            ++failed;
            ctx.Err() << "mrsms-cli: PDU " << index << ": " << Escaped(d.error) << Qt::endl;
        }
        writer.Write(record, d);
    }
    writer.Finish();
    return failed ? kExitFailed : kExitOk;
}

// parts is the test for the option: ParsePart accepts nothing below 1, so 0 cannot come from a
// given value.
struct PartOption {
    int part = 0, parts = 0; // 0: not given
};

// At most three digits a number, so toInt cannot overflow. "2/3" is part 2 of 3, while "3/2",
// "0/2" and "1/256" are refused. out is already written when the range test fails, so it counts
// only on true.
bool ParsePart(const QString& value, PartOption& out) {
    static const QRegularExpression re(QStringLiteral("^(\\d{1,3})/(\\d{1,3})$"));
    const QRegularExpressionMatch m = re.match(value);
    if (!m.hasMatch())
        return false;
    out.part = m.captured(1).toInt();
    out.parts = m.captured(2).toInt();
    return out.parts >= 1 && out.parts <= 255 && out.part >= 1 && out.part <= out.parts;
}

int RunEncodePdu(CliContext& ctx, const QStringList& argv) {
    const CliArgs args(argv, {QStringLiteral("flash")},
                       {QStringLiteral("to"), QStringLiteral("text"), QStringLiteral("part"),
                        QStringLiteral("ref")});
    if (!args.Ok())
        return ctx.UsageError(args.Error());
    if (!args.Positional().isEmpty())
        return ctx.UsageError(QStringLiteral("encode-pdu takes no positional arguments"));
    if (!args.Has(QStringLiteral("to")) || !args.Has(QStringLiteral("text")))
        return ctx.UsageError(QStringLiteral("encode-pdu needs --to NUMBER and --text TEXT"));
    PartOption part;
    if (args.Has(QStringLiteral("part")) && !ParsePart(args.Value(QStringLiteral("part")), part))
        return ctx.UsageError(QStringLiteral("--part is I/N with 1 <= I <= N <= 255"));
    bool refOk = true;
    const int ref = args.Value(QStringLiteral("ref"), QStringLiteral("0")).toInt(&refOk);
    if (!refOk || ref < 0 || ref > 255)
        return ctx.UsageError(QStringLiteral("--ref is a number from 0 to 255"));

    // The very checks and parameters of sending, so that what is shown is what would go.
    const QString typed = args.Value(QStringLiteral("to"));
    QString number;
    QString why;
    if (!SendRoutineRules::Destination(typed, number, why)) {
        ctx.Err() << "mrsms-cli: " << SendRoutineRules::CannotSendTo(typed, why) << Qt::endl;
        return kExitFailed;
    }
    const bool flash = args.Has(QStringLiteral("flash"));
    const QString text = args.Value(QStringLiteral("text"));

    // With --part the list stays at this one text, taken as a part that is already cut; otherwise
    // SplitForSending decides the parts.
    QStringList texts{text};
    if (!part.parts && !SendRoutineRules::SplitForSending(text, texts, why)) {
        ctx.Err() << "mrsms-cli: " << why << Qt::endl;
        return kExitFailed;
    }
    // A text that fits in one part goes unlinked, but --part 1/1 makes a linked one, since parts
    // is then 1.
    const bool linked = part.parts > 0 || texts.size() > 1;
    for (int i = 0; i < texts.size(); ++i) {
        CSMSMessage message;
        SubmitParameters::Apply(message, number, texts[i]);
        QString hex;
        // With --part the loop runs once under the user's numbers: 2/3 gives index 2 and total 3.
        // A text split in two gives 1 of 2, then 2 of 2, both with the same ref.
        const int index = part.parts ? part.part : i + 1;
        const int total = part.parts ? part.parts : int(texts.size());
        if (const EncodeResult encoded = message.EncodePdu(hex, linked, index, ref, total, flash);
            !encoded) {
            ctx.Err() << "mrsms-cli: part " << index
                      << " cannot be encoded: " << RecordPrinter::Escaped(encoded.error.trimmed())
                      << Qt::endl;
            return kExitFailed;
        }
        ctx.Out() << hex << "\n";
    }
    return kExitOk;
}

// Nothing else here names this object: its constructor does the work, so it must not be dropped as
// unused.
const CliCommandRegistrar kDecodePdu(QStringLiteral("decode-pdu"),
                                     QStringLiteral("decode-pdu [--json] [--length N] [HEX ...]"),
                                     RunDecodePdu);
const CliCommandRegistrar kEncodePdu(QStringLiteral("encode-pdu"),
                                     QStringLiteral("encode-pdu --to NUMBER --text TEXT [--flash] "
                                                    "[--part I/N --ref R]"),
                                     RunEncodePdu);

} // namespace
