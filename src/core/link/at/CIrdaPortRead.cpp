// SPDX-License-Identifier: GPL-3.0-or-later
// Reading answers: line recognition, the reply classifier, and the deadlines and bounds that
// keep a phone which never stops talking from holding a read or memory for ever.
#include "link/at/CIrdaPort.h"

#include "services/Clock.h"
#include "services/OperationControl.h"
#include "services/UserInterface.h"

#include <limits>

namespace {

constexpr int kMaxLineChars = CIrdaPort::kMaxLineChars;
constexpr int kQuietMs = CIrdaPort::kFinalQuietMs;
// Overall deadlines: time for the longest line at 2400 baud besides the silence time-out; a
// joined answer (a phone book) gets longer.
constexpr qint64 kLineExtraMs = 30000;
constexpr qint64 kUntilOkExtraMs = 120000;
constexpr qsizetype kUntilOkMaxChars = 256 * 1024;
// Listings: a floor and the time-out setting, then per entry (header and PDU line, 2 KiB of
// room) the time of a full PDU line at 2400 baud or two thirds of the time-out setting,
// whichever is longer; twice the announced count and some more, in case messages arrive
// between the count and the listing. With the default setting a full entry at 300 baud (some
// 13 s) fits, and a slower line is helped by a longer setting.
constexpr qint64 kListingFloorMs = 60000;
constexpr qint64 kListingEntryMs = 2000;
constexpr qsizetype kListingEntryChars = 2048;
constexpr int kListingSpareEntries = 16;
constexpr int kUnknownCount = 255;
constexpr char kCR = '\r';
constexpr char kLF = '\n';
constexpr char kEsc = 0x1B;
const QString kSeparator = QStringLiteral("<CR><LF>");

bool IsPrintable(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x20 && u <= 0x7E;
}

bool HasLetterOrDigit(QStringView t) {
    for (const QChar c : t) {
        if (c.isLetterOrNumber()) {
            return true;
        }
    }
    return false;
}

// What a byte is to the line: text, the end of a line, or nothing (a control byte, a byte
// outside 0x20-0x7E, or part of a terminal control sequence "ESC [ ... final" that junk on
// the line can hold).
class ByteFilter {
public:
    enum class Is { Text, LineEnd, Nothing };
    Is Take(char b) {
        const auto u = static_cast<unsigned char>(b);
        if (m_state == State::Csi) {
            if (u >= 0x20 && u <= 0x3F) {
                return Is::Nothing;
            }
            m_state = State::Plain;
            if (u >= 0x40 && u <= 0x7E) {
                return Is::Nothing;
            }
        } else if (m_state == State::Escape) {
            m_state = b == '[' ? State::Csi : State::Plain;
            if (m_state == State::Csi) {
                return Is::Nothing;
            }
        }
        if (b == kEsc) {
            m_state = State::Escape;
            return Is::Nothing;
        }
        // CR, LF or any run of them (CR LF, CR CR LF, LF alone) ends a line.
        if (b == kCR || b == kLF) {
            return Is::LineEnd;
        }
        return IsPrintable(b) ? Is::Text : Is::Nothing;
    }

private:
    enum class State { Plain, Escape, Csi };
    State m_state = State::Plain;
};

} // namespace

ReadBounds ReadBounds::ForListing(int announced, int timeoutMs) {
    const int count = announced < 0 ? kUnknownCount : announced;
    const qint64 timeout = qMax(0, timeoutMs);
    const qint64 entries = 2 * static_cast<qint64>(count) + kListingSpareEntries;
    const qint64 entryMs = qMax(kListingEntryMs, timeout * 2 / 3);
    return ReadBounds{kListingFloorMs + timeout + entries * entryMs, entries * kListingEntryChars,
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

CIrdaPort::Got CIrdaPort::NextLine(QString& line, int timeoutMs, bool promptMode,
                                   qint64 overallDeadline, qsizetype usedChars,
                                   qsizetype maxChars) {
    const qsizetype limit = maxChars > 0 ? maxChars : std::numeric_limits<qsizetype>::max();
    line.clear();
    ByteFilter filter;
    qint64 lastByte = m_clock.MonotonicMs();
    // A final result code that a phone leaves without its line end is taken once the line
    // has been quiet for a while; looked at once per pause, not at every byte.
    bool quietSeen = false;
    char b = 0;
    for (;;) {
        const qint64 silence = lastByte + timeoutMs;
        const bool watchQuiet = !line.isEmpty() && !quietSeen;
        const qint64 until = watchQuiet ? qMin(silence, lastByte + kQuietMs) : silence;
        const Next next = NextByte(b, until, overallDeadline);
        if (next == Next::Failed) {
            return Got::Failed;
        }
        if (next == Next::TimedOut) {
            if (!watchQuiet || until == silence) {
                return Got::TimedOut;
            }
            quietSeen = true;
            if (AtReply::IsFinal(AtReply::Classify(line).kind)) {
                return Got::Line;
            }
            continue;
        }
        lastByte = m_clock.MonotonicMs();
        quietSeen = false;
        const ByteFilter::Is is = filter.Take(b);
        if (is == ByteFilter::Is::LineEnd && !line.isEmpty()) {
            return Got::Line;
        }
        // Blanks in front of a line (the one after a prompt "> ") are not part of it.
        if (is != ByteFilter::Is::Text || (line.isEmpty() && b == ' ')) {
            continue;
        }
        if (!Room(line.size(), usedChars + line.size(), limit)) {
            return Got::Failed;
        }
        line.append(QLatin1Char(b));
        if (promptMode && b == '>' &&
            AtReply::Classify(line, AtReply::Mode::Prompt, m_lastCommand).kind ==
                AtReply::Kind::Prompt) {
            return Got::Prompt;
        }
    }
}

bool CIrdaPort::TakeEcho(QStringView line) {
    if (!m_echoPending) {
        return false;
    }
    const QStringView t = line.trimmed();
    // Junk the line picked up may stand in front of the echo; an answer line may not.
    if (!t.endsWith(m_echo, Qt::CaseInsensitive) || HasLetterOrDigit(t.chopped(m_echo.size()))) {
        return false;
    }
    m_echoPending = false;
    return true;
}

void CIrdaPort::Answered(AtReply::Kind kind) {
    // An answer line means the echo is not coming (echo off) or was lost.
    if (kind == AtReply::Kind::Information || AtReply::IsFinal(kind)) {
        m_echoPending = false;
    }
}

bool CIrdaPort::ReadLine(QString& out, int timeoutMs, bool promptMode, const ReadBounds& bounds) {
    return ReadLineUntil(out, timeoutMs, promptMode,
                         OverallDeadline(bounds, timeoutMs + kLineExtraMs), bounds.usedChars,
                         bounds.maxChars);
}

bool CIrdaPort::ReadLineUntil(QString& out, int timeoutMs, bool promptMode, qint64 overallDeadline,
                              qsizetype usedChars, qsizetype maxChars) {
    m_lastReply = AtReply::Reply{};
    const AtReply::Mode mode = promptMode ? AtReply::Mode::Prompt : AtReply::Mode::Answer;
    for (;;) {
        const Got got = NextLine(out, timeoutMs, promptMode, overallDeadline, usedChars, maxChars);
        if (got == Got::Prompt) {
            m_echoPending = false;
            out = QStringLiteral(">");
            m_lastReply = AtReply::Classify(out, mode);
            return true;
        }
        if (got != Got::Line) {
            return false;
        }
        if (TakeEcho(out)) {
            continue;
        }
        m_lastReply = AtReply::Classify(out, mode, m_lastCommand);
        Answered(m_lastReply.kind);
        // Junk the line picked up (no letter or digit), or an echo that came late: not an
        // answer line.
        if (m_lastReply.kind != AtReply::Kind::Noise && m_lastReply.kind != AtReply::Kind::Echo) {
            return true;
        }
    }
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

bool CIrdaPort::DropUnsolicited(const QString& line, bool& messageFollows) {
    // The message line of a +CMT: or +CDS: belongs to it, whatever it looks like; taken into
    // a listing it would pass for the PDU of the entry before it.
    const bool drop = messageFollows || m_lastReply.kind == AtReply::Kind::Unsolicited ||
                      m_lastReply.kind == AtReply::Kind::Noise ||
                      m_lastReply.kind == AtReply::Kind::Echo;
    if (!drop) {
        return false;
    }
    messageFollows = !messageFollows && m_lastReply.lineFollows;
    m_skipped.append(line);
    return true;
}

bool CIrdaPort::ReadListing(QString& out, int timeoutMs, UserInterface* ui,
                            const ReadBounds& bounds) {
    out = kSeparator;
    m_lastReply = AtReply::Reply{};
    const ReadBounds defaults = ReadBounds::ForListing(-1);
    const qint64 overall = OverallDeadline(bounds, defaults.overallMs);
    const qsizetype maxChars = bounds.maxChars > 0 ? bounds.maxChars : defaults.maxChars;
    int lines = 0;
    int entries = 0;
    bool messageFollows = false;
    // Unsolicited lines leave the listing but count towards its bound all the same.
    qsizetype dropped = 0;
    QString line;
    for (;;) {
        const Got got = NextLine(line, timeoutMs, false, overall, out.size() + dropped, maxChars);
        if (got != Got::Line) {
            // What came of a line that never ended stays for the caller to see.
            out.append(line);
            return false;
        }
        if (TakeEcho(line)) {
            continue;
        }
        m_lastReply = AtReply::Classify(line, AtReply::Mode::Answer, m_lastCommand);
        if (DropUnsolicited(line, messageFollows)) {
            dropped += line.size();
            continue;
        }
        Answered(m_lastReply.kind);
        if (!Room(0, out.size() + line.size() + kSeparator.size() + dropped, maxChars)) {
            return false;
        }
        out.append(line);
        if (m_lastReply.kind == AtReply::Kind::Ok) {
            return true;
        }
        // A phone that refuses the listing ends it with a final error; nothing more comes.
        if (AtReply::IsFinalError(m_lastReply.kind)) {
            return false;
        }
        out.append(kSeparator);
        ++lines;
        if (ui) {
            ui->SetStatus(QStringLiteral("%1 %2").arg(QStringLiteral("reading SMS :")).arg(lines));
        }
        if (m_control && line.contains(QLatin1String("+CMGL:"))) {
            m_control->Progress(QStringLiteral("reading SMS"), ++entries, bounds.expectedEntries);
        }
    }
}

bool CIrdaPort::ReadUntilOk(QString& out, int timeoutMs, const ReadBounds& bounds) {
    out.clear();
    m_lastReply = AtReply::Reply{};
    const qint64 overall = OverallDeadline(bounds, timeoutMs + kUntilOkExtraMs);
    const qsizetype maxChars = bounds.maxChars > 0 ? bounds.maxChars : kUntilOkMaxChars;
    bool messageFollows = false;
    qsizetype dropped = 0; // unsolicited lines, as in ReadListing
    QString line;
    for (;;) {
        const Got got = NextLine(line, timeoutMs, false, overall, out.size() + dropped, maxChars);
        if (got != Got::Line) {
            out.append(line);
            return false;
        }
        if (TakeEcho(line)) {
            continue;
        }
        m_lastReply = AtReply::Classify(line, AtReply::Mode::Answer, m_lastCommand);
        if (DropUnsolicited(line, messageFollows)) {
            dropped += line.size();
            continue;
        }
        Answered(m_lastReply.kind);
        out.append(line);
        if (m_lastReply.kind == AtReply::Kind::Ok) {
            return true;
        }
        if (AtReply::IsFinalError(m_lastReply.kind)) {
            return false;
        }
    }
}
