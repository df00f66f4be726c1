// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/devices/FdDevice.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Drives a serial line or one end of a socket pair through plain descriptor calls. OpenSerial
// opens the path, hands the descriptor to an FdDevice and has Configure set the line up; other
// callers can construct the object around a descriptor they already hold. From then on the object
// owns it, and the destructor closes it. WaitReadable and WaitWritable share WaitFor, which polls,
// while Read and Write do a single transfer and return. This relies on the descriptor being
// non-blocking.
speed_t SpeedConstant(qint32 baud) {
    switch (baud) {
    case 2400:
        return B2400;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    default:
        return B115200;
    }
}

// Starts from the line's present settings and changes what is listed here. Returns false with the
// system's reason in error; error may be null.
bool Configure(int fd, qint32 baud, QString* error) {
    termios tio{};
    // This also tests the kind of file: the call fails on a descriptor that is not a terminal.
    if (tcgetattr(fd, &tio) != 0) {
        if (error) {
            *error = QStringLiteral("not a serial device: %1")
                         .arg(QString::fromLocal8Bit(strerror(errno)));
        }
        return false;
    }
    cfmakeraw(&tio);
    // CSIZE is the mask over the character size bits, so it has to be cleared before CS8 is set
    // below. Clearing HUPCL keeps the last close from dropping the modem lines.
    tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS | HUPCL);
    // CLOCAL ignores the carrier line, and without CREAD nothing would be received.
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK | ISTRIP);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    cfsetispeed(&tio, SpeedConstant(baud));
    cfsetospeed(&tio, SpeedConstant(baud));
    if (tcsetattr(fd, TCSANOW, &tio) != 0) {
        if (error) {
            *error = QStringLiteral("cannot configure the line: %1")
                         .arg(QString::fromLocal8Bit(strerror(errno)));
        }
        return false;
    }
    // DTR and RTS stay low; a pseudo-terminal has no modem lines, which is fine.
    int lines = TIOCM_DTR | TIOCM_RTS;
    (void)ioctl(fd, TIOCMBIC, &lines);
    // Drops what was queued in both directions before the new settings applied, so it is not taken
    // for an answer from the phone.
    tcflush(fd, TCIOFLUSH);
    return true;
}

} // namespace

// The kind of descriptor is found once here because Write needs send() for a socket and write()
// for the rest. If fstat fails, it counts as no socket.
FdDevice::FdDevice(int fd) : m_fd(fd) {
    struct stat st {};
    m_socket = fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode);
}

FdDevice::~FdDevice() {
    if (m_fd >= 0) {
        // Output still queued on a terminal can make close() wait for it to drain, so it is thrown
        // away first.
        if (isatty(m_fd)) {
            tcflush(m_fd, TCIOFLUSH);
        }
        ::close(m_fd);
    }
}

std::unique_ptr<FdDevice> FdDevice::OpenSerial(const QString& path, qint32 baud, QString* error) {
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK also keeps open() from waiting for a carrier, and O_NOCTTY keeps the line from
    // becoming this process's controlling terminal.
    const int fd = ::open(native.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (error) {
            *error = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(strerror(errno)));
        }
        return nullptr;
    }
    // Owned from here on, so the early return below closes the descriptor through the destructor.
    auto device = std::make_unique<FdDevice>(fd);
    // Not shared with another program while we talk to the phone.
    (void)ioctl(fd, TIOCEXCL);
    if (!Configure(fd, baud, error)) {
        return nullptr;
    }
    return device;
}

qint64 FdDevice::Read(char* buffer, qint64 max) {
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, static_cast<size_t>(max));
        if (n > 0) {
            return n;
        }
        if (n == 0) {
            // End of file: the other side closed (socket pair) or the line hung up.
            return -1;
        }
        // A signal interrupted the call before any byte moved, so it is simply tried again.
        if (errno == EINTR) {
            continue;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return 0;
        }
        return -1;
    }
}

qint64 FdDevice::Write(const char* data, qint64 count) {
    for (;;) {
        // A peer that hung up must not end this process with SIGPIPE.
        const ssize_t n = m_socket ? ::send(m_fd, data, static_cast<size_t>(count), MSG_NOSIGNAL)
                                   : ::write(m_fd, data, static_cast<size_t>(count));
        if (n >= 0) {
            return n;
        }
        if (errno == EINTR) {
            continue;
        }
        // The output queue is full: 0 tells the caller to wait for room, unlike the -1 for a lost
        // device.
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return 0;
        }
        return -1;
    }
}

PortDevice::Wait FdDevice::WaitFor(short events, int ms) {
    pollfd p{};
    p.fd = m_fd;
    p.events = events;
    for (;;) {
        // poll() takes a negative time as "wait for ever"; here it becomes 0, a check that returns
        // at once.
        const int r = ::poll(&p, 1, ms < 0 ? 0 : ms);
        if (r < 0 && errno == EINTR) {
            continue;
        }
        if (r < 0) {
            return Wait::Gone;
        }
        if (r == 0) {
            return Wait::TimedOut;
        }
        if (p.revents & events) {
            // Input still waiting is read even after a hang-up; the read then reports the end.
            return Wait::Ready;
        }
        // poll() reports these flags without being asked, so a wait for room to write notices a
        // hang-up too.
        if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) {
            return Wait::Gone;
        }
        return Wait::TimedOut;
    }
}

PortDevice::Wait FdDevice::WaitReadable(int ms) {
    return WaitFor(POLLIN, ms);
}

PortDevice::Wait FdDevice::WaitWritable(int ms) {
    return WaitFor(POLLOUT, ms);
}

void FdDevice::Purge() {
    if (isatty(m_fd)) {
        tcflush(m_fd, TCIFLUSH);
    }
    // A socket pair has no flush: read off what is waiting.
    char scratch[512];
    // Ends at the first read that gives no bytes or fails. On a blocking descriptor it would hang
    // here once the input was used up.
    while (::read(m_fd, scratch, sizeof scratch) > 0) {
    }
}
