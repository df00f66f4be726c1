// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "phone/PacedWriter.h"

#include <QByteArray>
#include <QSocketNotifier>

#include <functional>
#include <memory>

// One end of a byte line held as a file descriptor (a pty master, a socketpair end),
// read and written without blocking. Owns the descriptor.
class FdLine {
public:
    struct Callbacks {
        std::function<void(const QByteArray&)> received;
        std::function<void()> closed;  // the peer went away, or a requested close is done
        std::function<void()> drained; // everything queued has been written
    };

    FdLine(int fd, int bytesPerSecond, Callbacks callbacks);
    ~FdLine();
    FdLine(const FdLine&) = delete;
    FdLine& operator=(const FdLine&) = delete;

    void Send(const QByteArray& bytes);
    // Closes once everything queued has been written (a hang-up after the last bytes).
    void CloseWhenFlushed();
    bool IsOpen() const { return m_fd >= 0; }
    bool Flushed() const { return m_writer->Empty(); }

private:
    void ReadAvailable();
    qint64 WriteSome(const char* data, qint64 size);
    void Close();

    int m_fd;
    bool m_isSocket = false;
    Callbacks m_callbacks;
    bool m_closeWhenFlushed = false;
    std::unique_ptr<QSocketNotifier> m_readNotifier;
    std::unique_ptr<QSocketNotifier> m_writeNotifier;
    std::unique_ptr<PacedWriter> m_writer;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
