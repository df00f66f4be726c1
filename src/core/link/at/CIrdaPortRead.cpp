// Reading answers: line recognition, the reply classifier, and the deadlines and bounds that
// keep a phone which never stops talking from holding a read or memory for ever.
#include "link/at/CIrdaPort.h"

#include "services/Clock.h"
#include "services/OperationControl.h"
#include "services/UserInterface.h"

#include <limits>

namespace {

constexpr int kMaxLineChars = CIrdaPort::kMaxLineChars;
// Overall deadlines: time for the longest line at 2400 baud besides the silence time-out; a
// joined answer (a phone book) gets longer.
constexpr qint64 kLineExtraMs = 30000;
constexpr qint64 kUntilOkExtraMs = 120000;
constexpr qsizetype kUntilOkMaxChars = 256 * 1024;
// Listings: a floor, then per entry (header and PDU line, 2 KiB of room) the time of a full
// PDU line at 2400 baud; twice the announced count and some more, in case messages arrive
// between the count and the listing.
constexpr qint64 kListingFloorMs = 60000;
constexpr qint64 kListingEntryMs = 2000;
constexpr qsizetype kListingEntryChars = 2048;
constexpr int kListingSpareEntries = 16;
constexpr int kUnknownCount = 255;
// The prompt follows the echo; text before a line start is kept only this far.
constexpr int kMaxFragmentChars = 256;
constexpr char kCR = '\r';
constexpr char kLF = '\n';
const QString kSeparator = QStringLiteral("<CR><LF>");

bool IsPrintable(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x20 && u <= 0x7E;
}

// The first line of a listing carries the echo in front (it ends in CR CR LF, which is no
// separator), and maybe line noise before that: the answer is what follows the command. When
// the command is not found there, a final result at the end of the line still counts.
AtReply::Reply FirstLineReply(QStringView line, const QString& command) {
    const qsizetype at = command.isEmpty() ? -1 : line.indexOf(command, 0, Qt::CaseInsensitive);
    if (at >= 0) {
        return AtReply::Classify(line.mid(at + command.size()), AtReply::Mode::Answer, command);
    }
    const AtReply::Reply whole = AtReply::Classify(line, AtReply::Mode::Answer, command);
    if (whole.kind != AtReply::Kind::Echo && whole.kind != AtReply::Kind::Information) {
        return whole;
    }
    for (const char* coded : {"+CMS ERROR:", "+CME ERROR:"}) {
        const qsizetype c = line.lastIndexOf(QLatin1String(coded), -1, Qt::CaseInsensitive);
        if (c > 0) {
            return AtReply::Classify(line.mid(c));
        }
    }
    for (const char* word : {"OK", "ERROR"}) {
        if (line.endsWith(QLatin1String(word), Qt::CaseInsensitive)) {
            return AtReply::Classify(QString::fromLatin1(word));
        }
    }
    return whole;
}

// The two bytes before the current one, for line recognition.
struct LineState {
    char p2 = 0;
    char p1 = 0;
    bool IsLineEnd(char b) const { return b == kLF && p1 == kCR && IsPrintable(p2); }
    bool IsLineStart(char b) const { return IsPrintable(b) && p2 == kCR && p1 == kLF; }
    void Shift(char b) {
        p2 = p1;
        p1 = b;
    }
};

} // namespace

ReadBounds ReadBounds::ForListing(int announced) {
    const int count = announced < 0 ? kUnknownCount : announced;
    const qint64 entries = 2 * static_cast<qint64>(count) + kListingSpareEntries;
    return ReadBounds{kListingFloorMs + entries * kListingEntryMs, entries * kListingEntryChars,
                      announced};
}

qint64 CIrdaPort::OverallDeadline(const ReadBounds& bounds, qint64 defaultMs) const {
    return m_clock.MonotonicMs() + (bounds.overallMs > 0 ? bounds.overallMs : defaultMs);
}

bool CIrdaPort::Room(qsizetype lineChars, qsizetype totalChars, qsizetype maxChars) {
    if (lineChars >= kMaxLineChars) {
        Fail(LinkFailure::TooLong,
             QStringLiteral("answer line too long (over %1 characters)").arg(kMaxLineChars));
        return false;
    }
    if (totalChars >= maxChars) {
        Fail(LinkFailure::TooLong,
             QStringLiteral("answer too long (over %1 characters)").arg(maxChars));
        return false;
    }
    return true;
}

bool CIrdaPort::ReadLine(QString& out, int timeoutMs, bool promptMode, const ReadBounds& bounds) {
    return ReadLineUntil(out, timeoutMs, promptMode,
                         OverallDeadline(bounds, timeoutMs + kLineExtraMs), bounds.usedChars,
                         bounds.maxChars);
}

bool CIrdaPort::ReadLineUntil(QString& out, int timeoutMs, bool promptMode, qint64 overallDeadline,
                              qsizetype usedChars, qsizetype maxChars) {
    const qsizetype limit = maxChars > 0 ? maxChars : std::numeric_limits<qsizetype>::max();
    out.clear();
    m_lastReply = AtReply::Reply{};
    const AtReply::Mode mode = promptMode ? AtReply::Mode::Prompt : AtReply::Mode::Answer;
    LineState s;
    bool started = false;
    // Before the line starts: what came since the last CR or LF, where a prompt right after
    // the echo shows.
    QString fragment;
    char b = 0;
    while (NextByte(b, m_clock.MonotonicMs() + timeoutMs, overallDeadline) == Next::Byte) {
        if (!started && s.IsLineStart(b)) {
            started = true;
        } else if (started && s.IsLineEnd(b)) {
            m_lastReply = AtReply::Classify(out, mode, m_lastCommand);
            if (m_lastReply.kind != AtReply::Kind::Noise) {
                return true;
            }
            // Junk the line picked up (no letter or digit): not an answer line.
            started = false;
            out.clear();
        } else if (started && b == kLF && s.p1 == kCR && EndsWithEcho(out)) {
            // The echo's CR CR LF after a junk line start: the answer starts after it.
            started = false;
            out.clear();
        }
        if (started && IsPrintable(b)) {
            if (!Room(out.size(), usedChars + out.size(), limit)) {
                return false;
            }
            out.append(QLatin1Char(b));
            if (promptMode && b == '>' &&
                AtReply::Classify(out, mode, m_lastCommand).kind == AtReply::Kind::Prompt) {
                out = QStringLiteral(">");
                m_lastReply = AtReply::Classify(out, mode);
                return true;
            }
        } else if (!started && promptMode) {
            if (b == kCR || b == kLF || fragment.size() >= kMaxFragmentChars) {
                fragment.clear();
            } else if (IsPrintable(b)) {
                fragment.append(QLatin1Char(b));
                if (b == '>' && AtReply::Classify(fragment, mode, m_lastCommand).kind ==
                                    AtReply::Kind::Prompt) {
                    out = QStringLiteral(">");
                    m_lastReply = AtReply::Classify(out, mode);
                    return true;
                }
            }
        }
        s.Shift(b);
    }
    return false;
}

bool CIrdaPort::EndsWithEcho(const QString& text) const {
    return !m_lastCommand.isEmpty() && text.endsWith(m_lastCommand, Qt::CaseInsensitive);
}

bool CIrdaPort::ReadReply(QString& out, AtReply::Reply& reply, int timeoutMs, AtReply::Mode mode,
                          const ReadBounds& bounds) {
    const qint64 overall = OverallDeadline(bounds, timeoutMs + kLineExtraMs);
    qsizetype used = bounds.usedChars;
    bool messageFollows = false;
    for (;;) {
        if (!ReadLineUntil(out, timeoutMs, mode == AtReply::Mode::Prompt, overall, used,
                           bounds.maxChars)) {
            reply = AtReply::Reply{};
            return false;
        }
        reply = m_lastReply;
        used += out.size();
        // The message line of a +CMT: or +CDS: belongs to it, whatever it looks like.
        if (messageFollows) {
            messageFollows = false;
            m_skipped.append(out);
            continue;
        }
        if (reply.kind == AtReply::Kind::Unsolicited || reply.kind == AtReply::Kind::Echo ||
            reply.kind == AtReply::Kind::Noise) {
            messageFollows = reply.lineFollows;
            m_skipped.append(out);
            continue;
        }
        return true;
    }
}

QStringList CIrdaPort::TakeSkipped() {
    QStringList skipped;
    skipped.swap(m_skipped);
    return skipped;
}

bool CIrdaPort::DropUnsolicited(QString& out, qsizetype lineStart, QStringView line,
                                bool& messageFollows) {
    // The message line of a +CMT: or +CDS: belongs to it, whatever it looks like; taken into
    // a listing it would pass for the PDU of the entry before it.
    const bool drop = messageFollows || m_lastReply.kind == AtReply::Kind::Unsolicited ||
                      m_lastReply.kind == AtReply::Kind::Noise;
    if (!drop) {
        return false;
    }
    messageFollows = !messageFollows && m_lastReply.lineFollows;
    m_skipped.append(line.toString());
    out.truncate(lineStart);
    return true;
}

bool CIrdaPort::ReadListing(QString& out, int timeoutMs, UserInterface* ui,
                            const ReadBounds& bounds) {
    out = kSeparator;
    m_lastReply = AtReply::Reply{};
    const ReadBounds defaults = ReadBounds::ForListing(-1);
    const qint64 overall = OverallDeadline(bounds, defaults.overallMs);
    const qsizetype maxChars = bounds.maxChars > 0 ? bounds.maxChars : defaults.maxChars;
    qint64 silence = m_clock.MonotonicMs() + timeoutMs;
    int lines = 0;
    int entries = 0;
    qsizetype lineStart = out.size();
    bool messageFollows = false;
    // Unsolicited lines leave the listing but count towards its bound all the same.
    qsizetype dropped = 0;
    LineState s;
    char b = 0;
    while (NextByte(b, silence, overall) == Next::Byte) {
        if (s.IsLineEnd(b)) {
            const QStringView line = QStringView(out).mid(lineStart);
            m_lastReply = lines == 0
                              ? FirstLineReply(line, m_lastCommand)
                              : AtReply::Classify(line, AtReply::Mode::Answer, m_lastCommand);
            const qsizetype lineChars = line.size();
            if (DropUnsolicited(out, lineStart, line, messageFollows)) {
                dropped += lineChars;
                silence = m_clock.MonotonicMs() + timeoutMs;
                continue;
            }
            if (m_lastReply.kind == AtReply::Kind::Ok) {
                return true;
            }
            // A phone that refuses the listing ends it with a final error; nothing more comes.
            if (AtReply::IsFinalError(m_lastReply.kind)) {
                return false;
            }
            // line views out: looked at before out grows.
            const bool entry = line.contains(QLatin1String("+CMGL:"));
            if (!Room(0, out.size() + kSeparator.size() + dropped, maxChars)) {
                return false;
            }
            out.append(kSeparator);
            lineStart = out.size();
            silence = m_clock.MonotonicMs() + timeoutMs;
            ++lines;
            if (ui) {
                ui->SetStatus(
                    QStringLiteral("%1 %2").arg(QStringLiteral("reading SMS :")).arg(lines));
            }
            if (m_control && entry) {
                m_control->Progress(QStringLiteral("reading SMS"), ++entries,
                                    bounds.expectedEntries);
            }
            continue;
        }
        if (IsPrintable(b)) {
            if (!Room(out.size() - lineStart, out.size() + dropped, maxChars)) {
                return false;
            }
            out.append(QLatin1Char(b));
        }
        s.Shift(b);
    }
    return false;
}

bool CIrdaPort::ReadUntilOk(QString& out, int timeoutMs, const ReadBounds& bounds) {
    out.clear();
    m_lastReply = AtReply::Reply{};
    const qint64 overall = OverallDeadline(bounds, timeoutMs + kUntilOkExtraMs);
    const qsizetype maxChars = bounds.maxChars > 0 ? bounds.maxChars : kUntilOkMaxChars;
    qint64 silence = m_clock.MonotonicMs() + timeoutMs;
    qsizetype lineStart = 0;
    bool messageFollows = false;
    qsizetype dropped = 0; // unsolicited lines, as in ReadListing
    LineState s;
    bool started = false;
    char b = 0;
    while (NextByte(b, silence, overall) == Next::Byte) {
        if (!started && s.IsLineStart(b)) {
            started = true;
        } else if (started && s.IsLineEnd(b)) {
            const QStringView line = QStringView(out).mid(lineStart);
            m_lastReply = AtReply::Classify(line, AtReply::Mode::Answer, m_lastCommand);
            const qsizetype lineChars = line.size();
            if (DropUnsolicited(out, lineStart, line, messageFollows)) {
                dropped += lineChars;
                silence = m_clock.MonotonicMs() + timeoutMs;
                s.Shift(b);
                continue;
            }
            if (m_lastReply.kind == AtReply::Kind::Ok) {
                return true;
            }
            if (AtReply::IsFinalError(m_lastReply.kind)) {
                return false;
            }
            lineStart = out.size();
            silence = m_clock.MonotonicMs() + timeoutMs;
        }
        if (started && IsPrintable(b)) {
            if (!Room(out.size() - lineStart, out.size() + dropped, maxChars)) {
                return false;
            }
            out.append(QLatin1Char(b));
        }
        s.Shift(b);
    }
    return false;
}
