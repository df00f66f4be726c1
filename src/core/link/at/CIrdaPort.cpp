// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/at/CIrdaPort.h"

#include "app/Cp1252.h"
#include "link/at/AtArgument.h"
#include "link/devices/DeviceNames.h"
#include "services/Clock.h"
#include "services/OperationControl.h"

namespace {

// Waits end earlier when data comes; the slice bounds how late a time-out measured by an
// injected clock, or a cancel, is noticed.
constexpr int kWaitSliceMs = CIrdaPort::kWaitSliceMs;
const QString kGone = QStringLiteral("the device went away");
constexpr char kCR = '\r';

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
    m_failure = LinkFailure::None;
    m_lastError.clear();
    // Handed to the opener and asked again after a failure, which is how a cancelled open is told
    // from an ordinary one. An ordinary failure leaves m_failure at None, so Lost() stays false.
    const auto cancelled = [this] { return m_control && m_control->Cancelled(); };
    std::unique_ptr<PortDevice> device =
        OpenPortDevice(deviceName, m_demoStateFile, &m_lastError, cancelled);
    if (!device) {
        if (cancelled()) {
            m_failure = LinkFailure::Cancelled;
        }
        return false;
    }
    m_device = std::move(device);
    return true;
}

// A null device leaves the port closed and gives false, with no failure or error text recorded.
bool CIrdaPort::Open(std::unique_ptr<PortDevice> device) {
    Close();
    m_failure = LinkFailure::None;
    m_lastError.clear();
    m_device = std::move(device);
    return m_device != nullptr;
}

void CIrdaPort::Close() {
    if (m_device) {
        // Must come before the reset, while there is still a device to purge. The failure and its
        // text are left alone, so they can be read after closing.
        m_device->Purge();
        m_device.reset();
    }
    m_pending.clear();
    m_pendingPos = 0;
}

// After this m_device is null, so a caller must return or test it before touching the device
// again. The first failure stays recorded until the next Open, as the calls that follow stop at
// the null device.
void CIrdaPort::Fail(LinkFailure failure, const QString& why) {
    m_failure = failure;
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
    // Bytes NextByte read ahead go out first, which keeps the order of arrival. They were added to
    // m_bytesIn when they were read and are not counted again here. The call may return fewer than
    // count bytes even if the device holds more.
    if (m_pendingPos < m_pending.size()) {
        const int n = qMin(count, static_cast<int>(m_pending.size()) - m_pendingPos);
        memcpy(buffer, m_pending.constData() + m_pendingPos, static_cast<size_t>(n));
        m_pendingPos += n;
        return n;
    }
    const qint64 n = m_device->Read(buffer, count);
    if (n < 0) {
        Fail(LinkFailure::Gone, kGone);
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
        Fail(LinkFailure::Gone, kGone);
        return -1;
    }
    m_bytesOut += n;
    return static_cast<int>(n);
}

// Each turn checks for a cancel and the deadlines, then hands out a buffered byte or waits for one
// slice and refills the buffer. TimedOut leaves the port open, while Failed means it is closed.
CIrdaPort::Next CIrdaPort::NextByte(char& byte, qint64 silenceDeadline, qint64 overallDeadline) {
    for (;;) {
        if (!m_device) {
            return Next::Failed;
        }
        if (m_control && m_control->Cancelled()) {
            Fail(LinkFailure::Cancelled, QStringLiteral("cancelled"));
            return Next::Failed;
        }
        const qint64 now = m_clock.MonotonicMs();
        // Tested before the overall deadline, so when both have passed the call ends as a plain
        // time-out and the port survives.
        if (silenceDeadline - now <= 0) {
            return Next::TimedOut;
        }
        if (overallDeadline - now <= 0) {
            Fail(LinkFailure::Deadline,
                 QStringLiteral("no complete answer in time: the phone kept sending"));
            return Next::Failed;
        }
        // Comes after the deadline tests, so a phone that keeps the buffer full cannot hold off
        // the overall deadline.
        if (m_pendingPos < m_pending.size()) {
            byte = m_pending.at(m_pendingPos++);
            return Next::Byte;
        }
        // With 1000 ms of silence allowed and 400 ms left overall, left is 400: the first wait
        // takes at most 250 ms, the next the remaining 150.
        const qint64 left = qMin(silenceDeadline, overallDeadline) - now;
        const PortDevice::Wait w =
            m_device->WaitReadable(static_cast<int>(qMin<qint64>(left, kWaitSliceMs)));
        if (w == PortDevice::Wait::Gone) {
            Fail(LinkFailure::Gone, kGone);
            return Next::Failed;
        }
        // Only the slice ran out; the top of the loop decides whether the call has timed out too.
        if (w == PortDevice::Wait::TimedOut) {
            continue;
        }
        // Reached only when the buffer is used up, so no unread byte is overwritten. It is sized
        // for the read, then cut to what came; after a read of 0 bytes the loop simply waits
        // again.
        m_pending.resize(4096);
        const qint64 n = m_device->Read(m_pending.data(), m_pending.size());
        if (n < 0) {
            Fail(LinkFailure::Gone, kGone);
            return Next::Failed;
        }
        m_pending.resize(static_cast<int>(n));
        m_pendingPos = 0;
        m_bytesIn += n;
    }
}

bool CIrdaPort::WriteAll(const QByteArray& bytes, int timeoutMs) {
    if (!m_device) {
        return false;
    }
    m_echo.clear();
    // CR and other control bytes are left out: for "AT+CMGF=0" and its CR the awaited echo is
    // "AT+CMGF=0". The casts matter where char is signed, as bytes from 0x80 up would compare as
    // negative.
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) <= 0x7E) {
            m_echo.append(QLatin1Char(c));
        }
    }
    m_echoPending = !m_echo.isEmpty();
    qint64 t = m_clock.MonotonicMs();
    int done = 0;
    while (done < bytes.size()) {
        // t is the time of the last progress, not of the call. A timeoutMs of 0 therefore fails
        // before anything is written, and a later time-out may leave part of the bytes sent.
        const qint64 left = t + timeoutMs - m_clock.MonotonicMs();
        if (left <= 0 || !m_device) {
            return false;
        }
        if (m_control && m_control->Cancelled()) {
            Fail(LinkFailure::Cancelled, QStringLiteral("cancelled"));
            return false;
        }
        // The device may take only some of the bytes, so done moves on by n and the rest is
        // offered again. On a negative result Write has already closed the port.
        const int n = Write(bytes.constData() + done, static_cast<int>(bytes.size()) - done);
        if (n < 0) {
            return false;
        }
        if (n > 0) {
            done += n;
            t = m_clock.MonotonicMs();
            continue;
        }
        // Nothing was taken, so block until there is room instead of spinning. A slice that times
        // out goes round again to check the time-out and the cancel.
        if (m_device->WaitWritable(static_cast<int>(qMin<qint64>(left, kWaitSliceMs))) ==
            PortDevice::Wait::Gone) {
            Fail(LinkFailure::Gone, kGone);
            return false;
        }
    }
    return true;
}

bool CIrdaPort::SendCommand(const QString& command, int timeoutMs) {
    // Refused before any state changes: the last command and the unread input stay as they were.
    if (!m_device || !AtArgument::IsPlainCommandText(command)) {
        return false;
    }
    m_lastCommand = command;
    // Both the bytes read ahead and those still in the device have to go before the write, or a
    // late answer to the previous command would be read as the answer to this one.
    m_pending.clear();
    m_pendingPos = 0;
    m_device->Purge();
    // The CR is added only after the check above, which would refuse it as a control character.
    return WriteAll(Cp1252::FromUnicode(command + QLatin1Char(kCR)), timeoutMs);
}
