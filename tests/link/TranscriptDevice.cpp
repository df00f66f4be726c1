// SPDX-License-Identifier: GPL-3.0-or-later
#include "TranscriptDevice.h"

#include "link/devices/DeviceRegistry.h"
#include "services/Clock.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// Bytes the phone may have sent that the port has not read, at most; a phone's own output
// buffer is no larger.
constexpr int kMaxBacklog = 64 * 1024;

// Plays a written transcript of a phone as a port device on a fake clock. FromText parses lines
// into steps, and each TranscriptDevice only forwards to the player it shares. Read, Write,
// WaitReadable and Purge bring the playback up to date through Play, which moves the bytes now due
// into m_available. Write checks the program's bytes against the current step, and WaitReadable
// moves the clock to the next event. m_index, m_sent and m_stepStart hold the position, so every
// device of one player continues where the last one stopped.
class TranscriptDevice : public PortDevice {
public:
    explicit TranscriptDevice(std::shared_ptr<TranscriptPlayer> player)
        : m_player(std::move(player)) {}
    qint64 Read(char* buffer, qint64 max) override { return m_player->Read(buffer, max); }
    qint64 Write(const char* data, qint64 count) override { return m_player->Write(data, count); }
    Wait WaitReadable(int ms) override { return m_player->WaitReadable(ms); }
    // Write takes its bytes at once, so waiting to write costs no clock time and isn't counted.
    Wait WaitWritable(int) override { return Wait::Ready; }
    void Purge() override { m_player->Purge(); }

private:
    std::shared_ptr<TranscriptPlayer> m_player;
};

// Bytes as a transcript spells them, for messages.
QString Escape(const QByteArray& bytes) {
    QString out;
    for (const char c : bytes.left(80)) {
        // Where char is signed, a byte such as 0xE9 would extend to a negative value and no longer
        // spell as two hex digits.
        const auto u = static_cast<unsigned char>(c);
        if (c == '\r') {
            out += QStringLiteral("<CR>");
        } else if (c == '\n') {
            out += QStringLiteral("<LF>");
        } else if (u < 0x20 || u > 0x7E) {
            out += QStringLiteral("<x%1>").arg(u, 2, 16, QLatin1Char('0'));
        } else {
            out += QLatin1Char(c);
        }
    }
    return bytes.size() > 80 ? out + QStringLiteral("...") : out;
}

} // namespace

// The first step's time counts from construction, not from the first read.
TranscriptPlayer::TranscriptPlayer(QVector<Step> steps, FakeClock& clock)
    : m_steps(std::move(steps)), m_clock(clock), m_stepStart(clock.MonotonicMs()) {}

// Text between tokens is copied as Latin-1, and a <...> that matches no token stays as written.
// "AT<CR>" gives three bytes.
QByteArray TranscriptPlayer::Unescape(const QString& text, bool* ok) {
    // The TEXT of a REPEAT ends at the first '>' and is repeated literally, so it cannot hold
    // another token.
    static const QRegularExpression token(
        QStringLiteral("<(CR|LF|SUB|ESC|BS|NUL|x[0-9A-Fa-f]{2}|REPEAT ([0-9]+) ([^>]*))>"));
    if (ok) {
        *ok = true;
    }
    QByteArray out;
    qsizetype pos = 0;
    for (auto it = token.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(pos, m.capturedStart() - pos).toLatin1();
        const QString t = m.captured(1);
        if (t == QLatin1String("CR")) {
            out += '\r';
        } else if (t == QLatin1String("LF")) {
            out += '\n';
        } else if (t == QLatin1String("SUB")) {
            out += '\x1A';
        } else if (t == QLatin1String("ESC")) {
            out += '\x1B';
        } else if (t == QLatin1String("BS")) {
            out += '\x08';
        } else if (t == QLatin1String("NUL")) {
            out += '\0';
        } else if (t.startsWith(QLatin1String("REPEAT"))) {
            const int n = m.captured(2).toInt();
            // The shift binds before the comparison, so the limit is 16777216 repeats.
            if (n > 1 << 24 && ok) {
                *ok = false;
            }
            out += m.captured(3).toLatin1().repeated(qMin(n, 1 << 24));
        } else {
            // "x1A" loses its x and "1A" is read as hex, giving byte 26.
            out += static_cast<char>(t.mid(1).toInt(nullptr, 16));
        }
        pos = m.capturedEnd();
    }
    return out + text.mid(pos).toLatin1();
}

std::shared_ptr<TranscriptPlayer> TranscriptPlayer::FromText(const QString& text, FakeClock& clock,
                                                             QString* error) {
    QVector<Step> steps;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        const QString line =
            lines.at(n).endsWith(QLatin1Char('\r')) ? lines.at(n).chopped(1) : lines.at(n);
        // A comment needs its # in the first column; with a space before it the line is refused as
        // a step.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        const QString word = line.section(QLatin1Char(' '), 0, 0);
        // Only the first space separates, so "phone  OK" with two spaces sends " OK", and trailing
        // spaces count too.
        const QString rest = line.section(QLatin1Char(' '), 1);
        Step step;
        step.line = n + 1;
        bool ok = true;
        bool timed = false;
        if (word == QLatin1String("program")) {
            step.op = Op::Program;
        } else if (word == QLatin1String("phone")) {
            step.op = Op::Phone;
        } else if (word == QLatin1String("wait")) {
            step.op = Op::Wait;
            step.ms = rest.trimmed().toLongLong(&ok);
        } else if (word == QLatin1String("drip") || word == QLatin1String("forever")) {
            step.op = word == QLatin1String("drip") ? Op::Drip : Op::Forever;
            step.ms = rest.section(QLatin1Char(' '), 0, 0).toLongLong(&ok);
            timed = true;
        } else if (word == QLatin1String("hangup")) {
            step.op = Op::HangUp;
        } else {
            ok = false;
        }
        if (step.op == Op::Program || step.op == Op::Phone || timed) {
            bool escaped = true;
            step.bytes = Unescape(timed ? rest.section(QLatin1Char(' '), 1) : rest, &escaped);
            // Empty bytes are refused because Write reads the byte at m_sent of a program step
            // without checking that there is one.
            ok = ok && escaped && !step.bytes.isEmpty();
        }
        // Play divides by ms for drip and forever, so zero is refused there, while "wait 0" is
        // allowed.
        if (!ok || step.ms < 0 || (timed && step.ms == 0)) {
            if (error) {
                *error =
                    QStringLiteral("line %1 is not a transcript step: %2").arg(n + 1).arg(line);
            }
            return nullptr;
        }
        steps.append(step);
    }
    return std::make_shared<TranscriptPlayer>(steps, clock);
}

std::shared_ptr<TranscriptPlayer> TranscriptPlayer::FromFile(const QString& path, FakeClock& clock,
                                                             QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) {
            *error = QStringLiteral("cannot read ") + path;
        }
        return nullptr;
    }
    return FromText(QString::fromUtf8(file.readAll()), clock, error);
}

// shared_from_this needs a player already owned by a shared_ptr, as FromText returns it.
std::unique_ptr<PortDevice> TranscriptPlayer::Device() {
    return std::make_unique<TranscriptDevice>(shared_from_this());
}

void TranscriptPlayer::RegisterAs(const QString& prefix) {
    // The registered function holds a weak pointer, so the registry doesn't keep the player alive;
    // once its owners are gone, opening the name fails with a message.
    std::weak_ptr<TranscriptPlayer> self = shared_from_this();
    DeviceRegistry::Register(
        prefix,
        [self](const QString&, const QString&, QString* error) -> std::unique_ptr<PortDevice> {
            const std::shared_ptr<TranscriptPlayer> player = self.lock();
            if (!player && error) {
                *error = QStringLiteral("the transcript has ended");
            }
            return player ? player->Device() : nullptr;
        },
        false);
}

bool TranscriptPlayer::Finished() const {
    if (!m_errors.isEmpty()) {
        return false;
    }
    for (int i = m_index; i < m_steps.size(); ++i) {
        // Only program steps left over count, including one partly written; phone answers or waits
        // not yet reached don't matter.
        if (m_steps.at(i).op == Op::Program) {
            return false;
        }
    }
    return true;
}

// Leaves m_stepStart to the caller, since a step may begin at a planned time (Play) or at the
// current one (Write).
void TranscriptPlayer::Enter(int index) {
    m_index = index;
    m_sent = 0;
}

bool TranscriptPlayer::Play() {
    if (m_gone) {
        return false;
    }
    const qint64 now = m_clock.MonotonicMs();
    while (m_index < m_steps.size()) {
        const Step& s = m_steps.at(m_index);
        switch (s.op) {
        case Op::Program:
            return true;
        case Op::Phone:
            m_available += s.bytes;
            Enter(m_index + 1);
            continue;
        case Op::Wait:
            if (now - m_stepStart < s.ms) {
                return true;
            }
            // Adds the planned length instead of taking now, so lateness carries over: a wait of
            // 100 seen after 130 ms leaves the next step 30 ms old.
            m_stepStart += s.ms;
            Enter(m_index + 1);
            continue;
        case Op::Drip: {
            // With "drip 20 ABC" and 50 ms gone, 50 / 20 makes two bytes due; the minimum stops at
            // the third however late the call is.
            const qint64 due = qMin<qint64>((now - m_stepStart) / s.ms, s.bytes.size());
            while (m_sent < due) {
                m_available += s.bytes.at(m_sent++);
            }
            if (m_sent < s.bytes.size()) {
                return true;
            }
            m_stepStart += s.bytes.size() * s.ms;
            Enter(m_index + 1);
            continue;
        }
        case Op::Forever: {
            // Here m_sent counts rounds of BYTES, not single bytes.
            const qint64 due = (now - m_stepStart) / s.ms;
            while (m_sent < due) {
                // A round that finds the backlog full is dropped but still counted, so it doesn't
                // arrive late once the program reads again.
                if (m_available.size() < kMaxBacklog) {
                    m_available += s.bytes;
                }
                ++m_sent;
            }
            return true;
        }
        case Op::HangUp:
            m_gone = true;
            return false;
        }
    }
    return true;
}

// Expects Play to have run just before, so that the current step is still unfinished.
qint64 TranscriptPlayer::NextByteAt() const {
    qint64 t = m_stepStart;
    for (int i = m_index; i < m_steps.size(); ++i) {
        const Step& s = m_steps.at(i);
        switch (s.op) {
        case Op::Program:
            return -1;
        case Op::Phone:
        case Op::HangUp:
            // A hangup sends no byte but ends a wait just the same, so its time is returned too.
            return t;
        case Op::Wait:
            t += s.ms;
            break;
        case Op::Drip:
        case Op::Forever:
            // The current step has m_sent units behind it: with 2 sent at 20 ms each, the next is
            // due 60 ms after its start. A later step has sent none.
            return (i == m_index ? m_stepStart + (m_sent + 1) * s.ms : t + s.ms);
        }
    }
    return -1;
}

qint64 TranscriptPlayer::Read(char* buffer, qint64 max) {
    const bool here = Play();
    // Bytes that came before a hangup can still be read; -1 follows once they are used up.
    if (m_available.isEmpty()) {
        return here ? 0 : -1;
    }
    const qint64 n = qMin<qint64>(max, m_available.size());
    memcpy(buffer, m_available.constData(), static_cast<size_t>(n));
    m_available.remove(0, n);
    return n;
}

qint64 TranscriptPlayer::Write(const char* data, qint64 count) {
    if (!Play()) {
        return -1;
    }
    const QByteArray bytes(data, static_cast<qsizetype>(count));
    for (qsizetype k = 0; k < bytes.size(); ++k) {
        // Looked up anew for each byte, because one write may finish a program step and run on
        // into the next.
        const bool program = m_index < m_steps.size() && m_steps.at(m_index).op == Op::Program;
        if (!program || m_steps.at(m_index).bytes.at(m_sent) != bytes.at(k)) {
            const QString expected =
                !program ? (m_index < m_steps.size()
                                ? QStringLiteral("no write (line %1)").arg(m_steps.at(m_index).line)
                                : QStringLiteral("nothing after its end"))
                         : QStringLiteral("\"%1\" (line %2)")
                               .arg(Escape(m_steps.at(m_index).bytes.mid(m_sent)))
                               .arg(m_steps.at(m_index).line);
            m_errors.append(
                QStringLiteral("the program wrote \"%1\" where the transcript expects %2")
                    .arg(Escape(bytes.mid(k)), expected));
            m_gone = true;
            return -1;
        }
        m_written += bytes.at(k);
        if (++m_sent == m_steps.at(m_index).bytes.size()) {
            // The phone's answer is timed from the last byte written. Playing on at once makes an
            // immediate answer readable and reaches a following program step before the next byte
            // is compared.
            m_stepStart = m_clock.MonotonicMs();
            Enter(m_index + 1);
            Play();
        }
    }
    return count;
}

PortDevice::Wait TranscriptPlayer::WaitReadable(int ms) {
    ++m_waits;
    m_longestWait = qMax(m_longestWait, ms);
    // The hook runs before anything is played, even when bytes are already waiting.
    if (m_onWait) {
        m_onWait(m_clock.MonotonicMs());
    }
    if (!Play()) {
        return PortDevice::Wait::Gone;
    }
    if (!m_available.isEmpty()) {
        return PortDevice::Wait::Ready;
    }
    const qint64 now = m_clock.MonotonicMs();
    const qint64 at = NextByteAt();
    // With ms 100 and a byte due in 30, the clock moves 30; with nothing due within the wait it
    // moves the full 100.
    m_clock.Advance(at < 0 || at - now > ms ? ms : qMax<qint64>(0, at - now));
    // The clock has moved, so the steps must be played again before the result is known.
    if (!Play()) {
        return PortDevice::Wait::Gone;
    }
    return m_available.isEmpty() ? PortDevice::Wait::TimedOut : PortDevice::Wait::Ready;
}
