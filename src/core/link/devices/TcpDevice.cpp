// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/devices/TcpDevice.h"

#include <QElapsedTimer>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Connects to a host and port with plain socket calls, then hands the connected descriptor to a
// QTcpSocket for reading and writing. Connect splits the text, ConnectSocket gets the addresses
// from Resolve and tries them in turn, and AwaitConnect watches a connect in progress. The waits
// are cut into slices of this length, so a cancel request is noticed within about a tenth of a
// second. After that, the device methods work on the socket's own buffers and treat a lost
// connection as Gone.
constexpr int kSliceMs = 100;

QString ErrnoText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Waits for a non-blocking connect to end: 1 connected, 0 failed (why set), -1 out of time or
// cancelled (why set).
int AwaitConnect(int fd, QElapsedTimer& clock, int timeoutMs,
                 const std::function<bool()>& cancelled, QString& why) {
    for (;;) {
        if (cancelled && cancelled()) {
            why = QStringLiteral("cancelled");
            return -1;
        }
        // The clock belongs to the caller and keeps running across addresses, so a later address
        // gets only the time that is left.
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0) {
            why = QStringLiteral("the connection timed out");
            return -1;
        }
        pollfd p{fd, POLLOUT, 0};
        // The last slice is shortened to fit the limit: with 5000 ms allowed and 4950 gone, it
        // waits 50 rather than 100.
        const int n = ::poll(&p, 1, int(qMin<qint64>(left, kSliceMs)));
        if (n < 0 && errno != EINTR) {
            why = ErrnoText(errno);
            return 0;
        }
        if (n > 0) {
            // A socket becomes writable when the connect fails as well as when it succeeds;
            // SO_ERROR tells which.
            int error = 0;
            socklen_t size = sizeof(error);
            if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
                error = errno;
            if (error == 0)
                return 1;
            why = ErrnoText(error);
            return 0;
        }
    }
}

// A name looked up on a thread of its own, so that the caller can give up on a resolver that
// does not answer (a name server out of reach); the thread ends on its own and frees its find.
struct Lookup {
    // Guards result, found and finished once the lookup thread runs.
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    int result = 0;
    addrinfo* found = nullptr;
    // Runs when the last holder lets go, be it the caller or the detached thread, so an abandoned
    // lookup still frees its addresses.
    ~Lookup() {
        if (found)
            ::freeaddrinfo(found);
    }
};

// AF_UNSPEC asks for IPv4 and IPv6 addresses alike. The caller owns the list put in found.
int LookUp(const QByteArray& name, const QByteArray& service, int flags, addrinfo** found) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = flags;
    return ::getaddrinfo(name.constData(), service.constData(), &hints, found);
}

// The addresses of host:port, or null with why (also when cancelled or out of time).
std::shared_ptr<Lookup> Resolve(const QString& host, quint16 port, int timeoutMs,
                                const std::function<bool()>& cancelled, QString& why) {
    auto lookup = std::make_shared<Lookup>();
    const QByteArray name = host.toUtf8();
    const QByteArray service = QByteArray::number(port);
    // A numeric address needs no resolver.
    lookup->result = LookUp(name, service, AI_NUMERICHOST, &lookup->found);
    // With AI_NUMERICHOST this result means the text is not a numeric address, so it is looked up
    // as a name. Other failures go to the check at the end.
    if (lookup->result == EAI_NONAME) {
        lookup->result = 0;
        // The thread holds its own copies and a share of the Lookup, because this function may
        // return before getaddrinfo does.
        std::thread([lookup, name, service] {
            addrinfo* found = nullptr;
            const int result = LookUp(name, service, 0, &found);
            // Locked only after the slow lookup; otherwise the waiting loop could not get the lock
            // to check for a cancel or the time limit.
            const std::lock_guard<std::mutex> hold(lookup->lock);
            lookup->result = result;
            lookup->found = found;
            lookup->finished = true;
            lookup->done.notify_all();
        }).detach();
        QElapsedTimer clock;
        clock.start();
        std::unique_lock<std::mutex> hold(lookup->lock);
        while (!lookup->finished) {
            if (cancelled && cancelled()) {
                why = QStringLiteral("cancelled");
                return nullptr;
            }
            if (clock.elapsed() >= timeoutMs) {
                why = QStringLiteral("the name lookup timed out");
                return nullptr;
            }
            // Gives up the lock while waiting, which lets the thread store its result. A wake-up
            // without a result just goes round the loop again.
            lookup->done.wait_for(hold, std::chrono::milliseconds(kSliceMs));
        }
    }
    if (lookup->result != 0) {
        why = QString::fromLocal8Bit(::gai_strerror(lookup->result));
        return nullptr;
    }
    return lookup;
}

// A connected socket to host:port, each of its addresses tried in turn within one time limit;
// -1 with why when none answers. The Qt socket's own wait cannot be cut short, this one can.
int ConnectSocket(const QString& host, quint16 port, int timeoutMs,
                  const std::function<bool()>& cancelled, QString& why) {
    const std::shared_ptr<Lookup> lookup = Resolve(host, port, timeoutMs, cancelled, why);
    if (!lookup) {
        return -1;
    }
    // Started after the lookup, so time spent on the name is not taken from the time for
    // connecting.
    QElapsedTimer clock;
    clock.start();
    int connected = -1;
    for (const addrinfo* a = lookup->found; a && connected < 0; a = a->ai_next) {
        const int fd =
            ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            why = ErrnoText(errno);
            continue;
        }
        // 1 means connected, 0 failed and -1 stop altogether. A non-blocking connect normally
        // reports EINPROGRESS and is finished by AwaitConnect.
        int state = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0 ? 1 : 0;
        if (state == 0 && errno == EINPROGRESS)
            state = AwaitConnect(fd, clock, timeoutMs, cancelled, why);
        else if (state == 0)
            why = ErrnoText(errno);
        if (state == 1) {
            connected = fd;
        } else {
            ::close(fd);
            if (state < 0)
                break; // out of time or cancelled: no further address
        }
    }
    return connected;
}

} // namespace

std::unique_ptr<TcpDevice> TcpDevice::Connect(const QString& hostAndPort, int timeoutMs,
                                              QString* error,
                                              const std::function<bool()>& cancelled) {
    // The last colon is the separator because an IPv6 host has colons itself: "[::1]:4000" gives
    // the port 4000 and the host "[::1]", whose brackets are removed below.
    const int colon = hostAndPort.lastIndexOf(QLatin1Char(':'));
    bool portOk = false;
    // A colon in first place means an empty host; portOk then stays false and the text is refused.
    const int port = colon > 0 ? hostAndPort.mid(colon + 1).toInt(&portOk) : 0;
    if (!portOk || port <= 0 || port > 65535) {
        if (error) {
            *error = QStringLiteral("\"tcp:%1\" is not HOST:PORT").arg(hostAndPort);
        }
        return nullptr;
    }
    QString host = hostAndPort.left(colon);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']'))) {
        host = host.mid(1, host.size() - 2);
    }
    QString why;
    const int fd = ConnectSocket(host, static_cast<quint16>(port), timeoutMs, cancelled, why);
    auto device = std::unique_ptr<TcpDevice>(new TcpDevice);
    // When the socket accepts the descriptor it owns and closes it; when it refuses, the
    // descriptor is still ours to close.
    if (fd < 0 || !device->m_socket.setSocketDescriptor(fd)) {
        if (fd >= 0) {
            why = device->m_socket.errorString();
            ::close(fd);
        }
        if (error) {
            *error = QStringLiteral("%1: %2").arg(hostAndPort, why);
        }
        return nullptr;
    }
    // Sends small writes at once instead of holding them back to be joined with later ones.
    device->m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    return device;
}

qint64 TcpDevice::Read(char* buffer, qint64 max) {
    // Buffered bytes come before the connection state, so what arrived ahead of a disconnect is
    // still delivered.
    if (m_socket.bytesAvailable() > 0) {
        return m_socket.read(buffer, max);
    }
    return Connected() ? 0 : -1;
}

qint64 TcpDevice::Write(const char* data, qint64 count) {
    if (!Connected()) {
        return -1;
    }
    // The count is what the socket's buffer accepted, not what has reached the network.
    const qint64 n = m_socket.write(data, count);
    if (n < 0) {
        return -1;
    }
    // Pushes out what the system takes now without blocking. The rest stays in the buffer, where
    // WaitWritable sees it.
    m_socket.flush();
    return n;
}

PortDevice::Wait TcpDevice::WaitReadable(int ms) {
    if (m_socket.bytesAvailable() > 0) {
        return Wait::Ready;
    }
    if (!Connected()) {
        return Wait::Gone;
    }
    if (m_socket.waitForReadyRead(ms)) {
        return Wait::Ready;
    }
    // The wait can fail because the peer closed; bytes that came before that still count as Ready.
    if (m_socket.bytesAvailable() > 0) {
        return Wait::Ready;
    }
    return Connected() ? Wait::TimedOut : Wait::Gone;
}

PortDevice::Wait TcpDevice::WaitWritable(int ms) {
    if (!Connected()) {
        return Wait::Gone;
    }
    // An empty buffer is Ready at once. Otherwise the wait ends when some of the bytes have gone
    // out, not necessarily all.
    if (m_socket.bytesToWrite() > 0 && !m_socket.waitForBytesWritten(ms)) {
        return Connected() ? Wait::TimedOut : Wait::Gone;
    }
    return Wait::Ready;
}

// Empties the receive side; bytes queued for sending stay.
void TcpDevice::Purge() {
    m_socket.readAll();
}
