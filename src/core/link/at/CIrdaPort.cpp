#include "link/at/CIrdaPort.h"

#include "app/Cp1252.h"
#include "link/at/AtArgument.h"
#include "link/devices/DeviceNames.h"
#include "services/Clock.h"
#include "services/UserInterface.h"

#include <QRegularExpression>

namespace {

// Longest single wait on the device. Waits end earlier when data comes; the slice only bounds
// how late a time-out measured by an injected clock is noticed.
constexpr int kWaitSliceMs = 250;
constexpr char kCR = '\r';
constexpr char kLF = '\n';
const QString kSeparator = QStringLiteral("<CR><LF>");

bool IsPrintable(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x20 && u <= 0x7E;
}

bool EndsWithOk(const QString& text) {
    return text.endsWith(QLatin1String("OK"), Qt::CaseInsensitive);
}

// The last line of a listing that the phone refused. The first line carries the echo in front
// (it ends in CR CR LF, which is no separator), so the test looks at the end of the line.
bool IsListingErrorLine(QStringView line) {
    static const QRegularExpression coded(QStringLiteral("\\+CM[SE] ERROR: *[0-9]+$"),
                                          QRegularExpression::CaseInsensitiveOption);
    return line.endsWith(QLatin1String("ERROR"), Qt::CaseInsensitive) ||
           coded.match(line).hasMatch();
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

CIrdaPort::CIrdaPort(Clock& clock) : m_clock(clock) {}

CIrdaPort::~CIrdaPort() {
    Close();
}

QString CIrdaPort::MapHandheldName(const QString& name) {
    return DeviceNames::MapHandheldName(name);
}

QStringList CIrdaPort::AvailablePorts() {
    return DeviceNames::AvailablePorts();
}

qint32 CIrdaPort::BaudRateFor(const QString& name) {
    return DeviceNames::BaudRateFor(name);
}

bool CIrdaPort::Open(const QString& deviceName) {
    Close();
    m_lost = false;
    m_lastError.clear();
    std::unique_ptr<PortDevice> device = OpenPortDevice(deviceName, m_demoStateFile, &m_lastError);
    if (!device) {
        return false;
    }
    m_device = std::move(device);
    return true;
}

bool CIrdaPort::Open(std::unique_ptr<PortDevice> device) {
    Close();
    m_lost = false;
    m_lastError.clear();
    m_device = std::move(device);
    return m_device != nullptr;
}

void CIrdaPort::Close() {
    if (m_device) {
        m_device->Purge();
        m_device.reset();
    }
    m_pending.clear();
    m_pendingPos = 0;
}

void CIrdaPort::MarkLost(const QString& why) {
    m_lost = true;
    m_lastError = why;
    // Closed at once: a device that has gone keeps reporting readiness otherwise.
    m_device.reset();
    m_pending.clear();
    m_pendingPos = 0;
}

int CIrdaPort::Read(char* buffer, int count) {
    if (!m_device) {
        return -1;
    }
    if (m_pendingPos < m_pending.size()) {
        const int n = qMin(count, static_cast<int>(m_pending.size()) - m_pendingPos);
        memcpy(buffer, m_pending.constData() + m_pendingPos, static_cast<size_t>(n));
        m_pendingPos += n;
        return n;
    }
    const qint64 n = m_device->Read(buffer, count);
    if (n < 0) {
        MarkLost(QStringLiteral("the device went away"));
        return -1;
    }
    m_bytesIn += n;
    return static_cast<int>(n);
}

int CIrdaPort::Write(const char* buffer, int count) {
    if (!m_device) {
        return -1;
    }
    const qint64 n = m_device->Write(buffer, count);
    if (n < 0) {
        MarkLost(QStringLiteral("the device went away"));
        return -1;
    }
    m_bytesOut += n;
    return static_cast<int>(n);
}

CIrdaPort::Next CIrdaPort::NextByte(char& byte, qint64 deadline) {
    if (m_pendingPos < m_pending.size()) {
        byte = m_pending.at(m_pendingPos++);
        return Next::Byte;
    }
    for (;;) {
        if (!m_device) {
            return Next::Gone;
        }
        const qint64 left = deadline - m_clock.MonotonicMs();
        if (left <= 0) {
            return Next::TimedOut;
        }
        const PortDevice::Wait w =
            m_device->WaitReadable(static_cast<int>(qMin<qint64>(left, kWaitSliceMs)));
        if (w == PortDevice::Wait::Gone) {
            MarkLost(QStringLiteral("the device went away"));
            return Next::Gone;
        }
        if (w == PortDevice::Wait::TimedOut) {
            continue;
        }
        m_pending.resize(4096);
        const qint64 n = m_device->Read(m_pending.data(), m_pending.size());
        if (n < 0) {
            MarkLost(QStringLiteral("the device went away"));
            return Next::Gone;
        }
        m_pending.resize(static_cast<int>(n));
        m_pendingPos = 0;
        m_bytesIn += n;
        if (n > 0) {
            byte = m_pending.at(m_pendingPos++);
            return Next::Byte;
        }
    }
}

bool CIrdaPort::WriteAll(const QByteArray& bytes, int timeoutMs) {
    if (!m_device) {
        return false;
    }
    qint64 t = m_clock.MonotonicMs();
    int done = 0;
    while (done < bytes.size()) {
        const qint64 left = t + timeoutMs - m_clock.MonotonicMs();
        if (left <= 0 || !m_device) {
            return false;
        }
        const int n = Write(bytes.constData() + done, static_cast<int>(bytes.size()) - done);
        if (n < 0) {
            return false;
        }
        if (n > 0) {
            done += n;
            t = m_clock.MonotonicMs();
            continue;
        }
        if (m_device->WaitWritable(static_cast<int>(qMin<qint64>(left, kWaitSliceMs))) ==
            PortDevice::Wait::Gone) {
            MarkLost(QStringLiteral("the device went away"));
            return false;
        }
    }
    return true;
}

bool CIrdaPort::SendCommand(const QString& command, int timeoutMs) {
    if (!m_device || !AtArgument::IsPlainCommandText(command)) {
        return false;
    }
    m_pending.clear();
    m_pendingPos = 0;
    m_device->Purge();
    return WriteAll(Cp1252::FromUnicode(command + QLatin1Char(kCR)), timeoutMs);
}

bool CIrdaPort::ReadLine(QString& out, int timeoutMs, bool promptMode) {
    out.clear();
    LineState s;
    bool started = false;
    char b = 0;
    while (NextByte(b, m_clock.MonotonicMs() + timeoutMs) == Next::Byte) {
        if (!started && s.IsLineStart(b)) {
            started = true;
        } else if (s.IsLineEnd(b)) {
            if (started) {
                return true;
            }
        }
        if (started && IsPrintable(b)) {
            out.append(QLatin1Char(b));
            if (promptMode && out == QLatin1String(">")) {
                return true;
            }
        }
        s.Shift(b);
    }
    return false;
}

bool CIrdaPort::ReadListing(QString& out, int timeoutMs, UserInterface* ui) {
    out = kSeparator;
    qint64 deadline = m_clock.MonotonicMs() + timeoutMs;
    int lines = 0;
    int lineStart = out.size();
    LineState s;
    char b = 0;
    while (NextByte(b, deadline) == Next::Byte) {
        if (s.IsLineEnd(b)) {
            if (EndsWithOk(out)) {
                return true;
            }
            // A phone that refuses the listing ends it with a final error; nothing more comes.
            if (IsListingErrorLine(QStringView(out).mid(lineStart))) {
                return false;
            }
            out.append(kSeparator);
            lineStart = out.size();
            deadline = m_clock.MonotonicMs() + timeoutMs;
            ++lines;
            if (ui) {
                ui->SetStatus(
                    QStringLiteral("%1 %2").arg(QStringLiteral("reading SMS :")).arg(lines));
            }
            continue;
        }
        if (IsPrintable(b)) {
            out.append(QLatin1Char(b));
        }
        s.Shift(b);
    }
    return false;
}

bool CIrdaPort::ReadUntilOk(QString& out, int timeoutMs) {
    out.clear();
    qint64 deadline = m_clock.MonotonicMs() + timeoutMs;
    int lineStart = 0;
    LineState s;
    bool started = false;
    char b = 0;
    while (NextByte(b, deadline) == Next::Byte) {
        if (!started && s.IsLineStart(b)) {
            started = true;
        } else if (started && s.IsLineEnd(b)) {
            if (EndsWithOk(out)) {
                return true;
            }
            if (IsListingErrorLine(QStringView(out).mid(lineStart))) {
                return false;
            }
            lineStart = out.size();
            deadline = m_clock.MonotonicMs() + timeoutMs;
        }
        if (started && IsPrintable(b)) {
            out.append(QLatin1Char(b));
        }
        s.Shift(b);
    }
    return false;
}
