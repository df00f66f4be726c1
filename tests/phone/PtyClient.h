// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

// The program's side of a serial line to the virtual phone, kept minimal: raw bytes,
// reads that wait on the device.
class PtyClient {
public:
    explicit PtyClient(const QString& device) {
        m_fd = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        termios tio{};
        if (m_fd >= 0 && ::tcgetattr(m_fd, &tio) == 0) {
            ::cfmakeraw(&tio);
            ::tcsetattr(m_fd, TCSANOW, &tio);
        }
    }
    ~PtyClient() { Close(); }
    PtyClient(const PtyClient&) = delete;
    PtyClient& operator=(const PtyClient&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    void Close() {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    bool Write(const QByteArray& bytes) {
        return m_fd >= 0 && ::write(m_fd, bytes.constData(), bytes.size()) == bytes.size();
    }
    // Reads until the collected bytes end with one of the endings, the line closes, or
    // the time runs out; returns what came.
    QByteArray ReadUntil(const QList<QByteArray>& endings, int timeoutMs = 3000) {
        QByteArray got;
        QElapsedTimer clock;
        clock.start();
        while (m_fd >= 0 && clock.elapsed() < timeoutMs) {
            for (const QByteArray& e : endings) {
                if (got.endsWith(e) || (e == kFinalCode && EndsWithFinalCode(got)))
                    return got;
            }
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            char buf[4096];
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            if (n > 0) {
                got.append(buf, static_cast<int>(n));
            } else if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
                m_hungUp = true;
                break;
            }
        }
        return got;
    }
    // A whole command: writes it with CR and reads to the final result code.
    QByteArray Command(const QByteArray& command, int timeoutMs = 3000) {
        Write(command + "\r");
        return ReadUntil({"\r\nOK\r\n", "ERROR\r\n", "\r\n> ", "NO CARRIER\r\n", kFinalCode},
                         timeoutMs);
    }
    // An ending for ReadUntil: any +CME ERROR: / +CMS ERROR: line.
    static constexpr const char* kFinalCode = "<final result code>";
    bool HungUp() const { return m_hungUp; }

private:
    static bool EndsWithFinalCode(const QByteArray& got) {
        if (!got.endsWith("\r\n"))
            return false;
        const int start = got.lastIndexOf("\r\n", got.size() - 3) + 2;
        const QByteArray last = got.mid(start, got.size() - 2 - start);
        return last.startsWith("+CME ERROR: ") || last.startsWith("+CMS ERROR: ");
    }

    int m_fd = -1;
    bool m_hungUp = false;
};

#include <ostream>

// Readable failure messages for byte strings with CR and LF in them.
inline void PrintTo(const QByteArray& bytes, std::ostream* os) {
    *os << '"' << bytes.toPercentEncoding(" +,:;\"=>?@*#()").constData() << '"';
}

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << text.toStdString();
}
