// SPDX-License-Identifier: GPL-3.0-or-later
#include "phone/FdLine.h"

#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

// Moves bytes between a descriptor and its owner without blocking: the read notifier hands
// incoming chunks to the received callback, while outgoing bytes queue in a PacedWriter that
// writes through WriteSome. When the descriptor is full, WriteSome arms the write notifier, whose
// signal pumps the writer again. End of file, a failed read or a requested close leads to Close,
// which sets the descriptor to -1 and reports closed from a later turn of the event loop.
FdLine::FdLine(int fd, int bytesPerSecond, Callbacks callbacks)
    : m_fd(fd), m_callbacks(std::move(callbacks)) {
    struct stat st {};
    m_isSocket = ::fstat(m_fd, &st) == 0 && S_ISSOCK(st.st_mode);
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) | O_NONBLOCK);
    m_readNotifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    QObject::connect(m_readNotifier.get(), &QSocketNotifier::activated,
                     [this] { ReadAvailable(); });
    m_writeNotifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Write);
    m_writeNotifier->setEnabled(false);
    QObject::connect(m_writeNotifier.get(), &QSocketNotifier::activated, [this] {
        // A writable descriptor keeps signalling, so the notifier stays off until WriteSome meets
        // a full buffer again.
        m_writeNotifier->setEnabled(false);
        m_writer->Pump();
    });
    m_writer = std::make_unique<PacedWriter>(
        bytesPerSecond, [this](const char* d, qint64 n) { return WriteSome(d, n); },
        [this] {
            if (m_closeWhenFlushed)
                Close();
            else if (m_callbacks.drained)
                m_callbacks.drained();
        },
        [this] { Close(); });
}

FdLine::~FdLine() {
    // The writer goes first because its callbacks use the notifiers, and the notifiers go before
    // the descriptor they watch is closed.
    m_writer.reset();
    m_readNotifier.reset();
    m_writeNotifier.reset();
    if (m_fd >= 0)
        ::close(m_fd);
}

void FdLine::Send(const QByteArray& bytes) {
    if (m_fd >= 0)
        m_writer->Send(bytes);
}

void FdLine::CloseWhenFlushed() {
    m_closeWhenFlushed = true;
    if (m_writer->Empty())
        Close();
}

void FdLine::ReadAvailable() {
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(m_fd, buf, sizeof buf);
        if (n > 0) {
            m_callbacks.received(QByteArray(buf, static_cast<int>(n)));
            // The callback can lead to Close, for example through CloseWhenFlushed with nothing
            // queued; reading on would then use descriptor -1.
            if (m_fd < 0)
                return;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        // End of file or EIO: the other side has gone.
        Close();
        return;
    }
}

qint64 FdLine::WriteSome(const char* data, qint64 size) {
    for (;;) {
        // A socket whose peer has gone must not raise SIGPIPE in the host program.
        const ssize_t n = m_isSocket ? ::send(m_fd, data, static_cast<size_t>(size), MSG_NOSIGNAL)
                                     : ::write(m_fd, data, static_cast<size_t>(size));
        if (n >= 0)
            return n;
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // Nothing was taken, so 0 is returned rather than -1, and the notifier resumes the
            // writer once there is room.
            m_writeNotifier->setEnabled(true);
            return 0;
        }
        return -1;
    }
}

void FdLine::Close() {
    // A second call does nothing, so closed is scheduled once however many paths end here.
    if (m_fd < 0)
        return;
    m_readNotifier->setEnabled(false);
    m_writeNotifier->setEnabled(false);
    m_writer->Clear();
    ::close(m_fd);
    m_fd = -1;
    // The owner may delete this line from its callback; let the current call unwind first.
    std::weak_ptr<int> alive = m_alive;
    // m_alive dies with this object, so the weak pointer tells the delayed call that the line was
    // deleted meanwhile.
    QTimer::singleShot(0, [this, alive] {
        if (alive.expired() || !m_callbacks.closed)
            return;
        // A copy: the owner may destroy this line from the callback.
        const auto closed = m_callbacks.closed;
        closed();
    });
}
