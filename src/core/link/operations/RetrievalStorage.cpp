// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/operations/RetrievalStorage.h"

#include "link/at/AtArgument.h"
#include "link/at/AtReply.h"
#include "link/at/CIrdaPort.h"
#include "link/at/CSMSConnection.h"
#include "link/at/ListingParser.h"
#include "services/UserInterface.h"

namespace {

// In PDU mode the value 4 lists messages of every status: read, unread, sent and unsent.
const QString kListAll = QStringLiteral("AT+CMGL=4");
constexpr int kListingMs = 5000;

} // namespace

RetrievalStorage::RetrievalStorage(CSMSConnection& link, CIrdaPort& port, NameLookup lookup,
                                   QDateTime now)
    : m_link(link), m_port(port), m_lookup(std::move(lookup)), m_now(std::move(now)) {}

// The form is simply how often the memory is named. The name goes between the quotes as it stands,
// so it must not hold a quote itself.
QString RetrievalStorage::SelectCommand(const QString& memory, int form) {
    QStringList names;
    for (int i = 0; i < form; ++i) {
        names.append(QLatin1Char('"') + memory + QLatin1Char('"'));
    }
    return QStringLiteral("AT+CPMS=") + names.join(QLatin1Char(','));
}

// Reads until a final result, a failed read or too many lines. Information lines that came before
// a failure stay in the answer, and Select uses them to tell a silent phone from one that answered
// something unexpected.
AtAnswer RetrievalStorage::Ask(CSMSConnection& link, CIrdaPort& port, const QString& command,
                               int lineMs, int maxLines) {
    AtAnswer answer;
    link.WriteLog(command, true);
    if (!port.SendCommand(command, link.Timeout())) {
        answer.kind = port.Lost() ? AtAnswer::Kind::Lost : AtAnswer::Kind::NotWritten;
        answer.final = port.Lost() ? port.LastError() : QStringLiteral("the command was not sent");
        return answer;
    }
    // Blank lines and noise do not count, but they cannot keep the answer open for ever (nor
    // can unsolicited lines: the port's overall deadline covers them).
    for (int read = 0; read < maxLines + 16; ++read) {
        QString line;
        AtReply::Reply reply;
        const bool got = port.ReadReply(line, reply, lineMs);
        // Drained before the result of the read is looked at, so that unsolicited lines reach the
        // log even when the read itself failed.
        for (const QString& skipped : port.TakeSkipped()) {
            link.WriteLog(QStringLiteral("Unsolicited: ") + skipped, true);
        }
        if (!got) {
            answer.kind = port.Lost() ? AtAnswer::Kind::Lost : AtAnswer::Kind::TimedOut;
            answer.final = port.Lost() ? port.LastError() : QStringLiteral("no answer");
            return answer;
        }
        if (reply.kind == AtReply::Kind::Ok) {
            answer.kind = AtAnswer::Kind::Ok;
            return answer;
        }
        if (AtReply::IsFinalError(reply.kind)) {
            answer.kind = AtAnswer::Kind::Refused;
            answer.final = line.trimmed();
            return answer;
        }
        if (reply.kind != AtReply::Kind::Information) {
            continue;
        }
        answer.lines.append(line.trimmed());
        // The line over the limit stays in the list. With maxLines 1, a second information line
        // makes the size 2 and ends the loop, and Select can see from that size that the answer
        // was too long.
        if (answer.lines.size() > maxLines) {
            break;
        }
    }
    answer.kind = AtAnswer::Kind::TimedOut;
    answer.final = QStringLiteral("an answer without end");
    return answer;
}

// Only a refusal moves on to the next form; a lost line, silence or an odd answer ends the
// selection at once, since another form would not cure it.
RetrievalStorage::Result RetrievalStorage::Select(const QString& memory) {
    Result result;
    for (int form = 1; form <= 3; ++form) {
        const QString command = SelectCommand(memory, form);
        const AtAnswer answer = Ask(m_link, m_port, command, m_link.Timeout(), 1);
        if (answer.kind == AtAnswer::Kind::Refused) {
            // Some phones take AT+CPMS only with the memories for reading, writing and
            // receiving named together.
            result.reply = answer.final;
            continue;
        }
        if (answer.kind == AtAnswer::Kind::Lost) {
            result.outcome = Outcome::Lost;
            result.reply = answer.final;
            return result;
        }
        // Empty when the phone sent no information line. A bare OK therefore counts as taken too,
        // and leaves the announced count at -1.
        const QString info = answer.lines.value(0);
        const bool countLine = info.startsWith(QLatin1String("+CPMS:"), Qt::CaseInsensitive);
        if (answer.kind != AtAnswer::Kind::Ok || (!info.isEmpty() && !countLine) ||
            answer.lines.size() > 1) {
            // Neither the storage's counts and OK nor a refusal: the phone is in a state the
            // retrieval does not know.
            const bool silent = answer.kind == AtAnswer::Kind::TimedOut &&
                                answer.lines.size() <= 1 && (info.isEmpty() || countLine);
            result.outcome = silent ? Outcome::Silent : Outcome::BadAnswer;
            // The reply names what best explains the failure: the command that met silence, else
            // the last line received, else Ask's own text, such as for a command that was not
            // sent.
            result.reply = silent                   ? command
                           : answer.lines.isEmpty() ? answer.final
                                                    : answer.lines.last();
            return result;
        }
        m_selectCommands.insert(memory, command);
        m_link.WriteLog(QStringLiteral("SMS PDU :") + info, true);
        if (countLine) {
            const QString count = ListingParser::StorageCount(info).trimmed();
            m_link.WriteLog(QStringLiteral("SMS count=") + count, true);
            bool ok = false;
            const int n = count.toInt(&ok);
            // A count that is no number or is negative becomes -1, meaning unknown. Only a true 0
            // gives Empty below; with -1 the outcome is Listed, so that the memory is not taken
            // for empty unread.
            result.announced = ok && n >= 0 ? n : -1;
        }
        result.outcome = result.announced == 0 ? Outcome::Empty : Outcome::Listed;
        // A form refused earlier in the loop may have left its refusal here.
        result.reply.clear();
        return result;
    }
    m_link.WriteLog(QStringLiteral("Phone doesnt support ") + SelectCommand(memory, 1), true);
    result.outcome = Outcome::Unsupported;
    return result;
}

// Falls back to the form with one name when Select has not yet succeeded for this memory.
AtAnswer RetrievalStorage::SelectAgain(const QString& memory) {
    const QString command = m_selectCommands.value(memory, SelectCommand(memory, 1));
    return Ask(m_link, m_port, command, m_link.Timeout(), 1);
}

RetrievalStorage::Result RetrievalStorage::List(const QString& memory, int announced,
                                                QVector<ListedMessage>& out) {
    Result result;
    result.announced = announced;
    QString listing;
    bool ended = ReadListing(announced, listing);
    // A phone that fell back to text mode (some do after AT+CPMS) is set to PDU mode again and
    // lists once more; its text-mode entries are not what is decoded.
    if (ended && ListingParser::InTextMode(ListingParser::ParseListing(listing))) {
        m_link.WriteLog(listing, true);
        m_link.WriteLog(QStringLiteral("The listing came in text mode"), true);
        if (!m_link.SetMessageFormat(m_port, true)) {
            result.outcome = m_port.Lost() ? Outcome::Lost : Outcome::TextMode;
            result.reply = m_port.Lost() ? m_port.LastError() : m_link.LastFailure();
            return result;
        }
        ended = ReadListing(announced, listing);
        if (ended && ListingParser::InTextMode(ListingParser::ParseListing(listing))) {
            m_link.WriteLog(listing, true);
            result.outcome = Outcome::TextMode;
            result.reply = QStringLiteral("it lists in text mode after AT+CMGF=0");
            return result;
        }
    }
    // The listing goes to the log once: entry by entry as it is decoded, or whole when nothing
    // of it is decoded.
    if (m_port.Lost()) {
        result.outcome = Outcome::Lost;
        result.reply = m_port.LastError();
        Decode(memory, listing, false, out, result);
        return result;
    }
    if (!ended) {
        const AtReply::Reply last = m_port.LastReply();
        if (AtReply::IsFinalError(last.kind)) {
            m_link.WriteLog(listing, true);
            // TS 27.005 "invalid memory index": what several phones answer for an empty memory,
            // but only when no count said otherwise (announced 0 is never listed).
            const bool empty =
                last.kind == AtReply::Kind::CmsError && last.code == 321 && announced < 0;
            result.outcome = empty ? Outcome::Empty : Outcome::Refused;
            result.reply = ListingParser::FinalError(listing);
            return result;
        }
        result.outcome = Outcome::TimedOut;
        result.reply = QStringLiteral("no answer");
        Decode(memory, listing, false, out, result);
        return result;
    }
    Decode(memory, listing, true, out, result);
    return result;
}

bool RetrievalStorage::ReadListing(int announced, QString& listing) {
    m_link.WriteLog(kListAll, true);
    listing.clear();
    if (!m_port.SendCommand(kListAll, m_link.Timeout())) {
        return false;
    }
    // However the phone keeps sending, the listing ends in a time and a size that follow what
    // the phone announced.
    return m_port.ReadListing(listing, kListingMs, &m_link.Ui(),
                              ReadBounds::ForListing(announced, m_link.Timeout()));
}

void RetrievalStorage::Decode(const QString& memory, const QString& listing, bool complete,
                              QVector<ListedMessage>& out, Result& result) {
    const CSMSDecoder decoder(m_lookup, m_now);
    const QVector<ListingParser::Entry> entries =
        ListingParser::ParseListing(complete ? listing : ListingParser::CompleteLines(listing));
    for (int e = 0; e < entries.size(); ++e) {
        const ListingParser::Entry& entry = entries.at(e);
        m_link.WriteLog(QStringLiteral("+CMGL:") + entry.header, true);
        if (!complete && entry.pdu.isEmpty()) {
            continue; // its PDU line never came
        }
        m_link.WriteLog(QStringLiteral("PDU.%1:%2").arg(e + 1).arg(entry.pdu), true);
        ListedMessage listed;
        listed.memory = memory;
        if (!AtArgument::Index(entry.index, listed.index)) {
            m_link.WriteLog(
                QStringLiteral("PDU.%1 has no usable index, it stays on the phone").arg(e + 1),
                true);
            listed.index.clear();
        }
        listed.decode = decoder.DecodePdu(entry.pdu, listed.record, entry.length);
        if (!listed.decode.ok) {
            m_link.WriteLog(
                QStringLiteral("PDU.%1 could not be decoded (%2), it stays on the phone")
                    .arg(e + 1)
                    .arg(listed.decode.error),
                true);
        }
        out.append(listed);
        ++result.listed;
        m_link.Ui().SetStatus(
            QStringLiteral("%1 %2").arg(QStringLiteral("processing SMS : "), entry.index));
    }
    const QString unfinished = listing.mid(ListingParser::CompleteLines(listing).size());
    if (!complete && !unfinished.isEmpty()) {
        m_link.WriteLog(QStringLiteral("Listing cut short in: ") + unfinished, true);
    }
}
