// SPDX-License-Identifier: GPL-3.0-or-later
#include "phone/PtyTransport.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

QString Errno(const char* what) {
    return QStringLiteral("%1: %2").arg(QLatin1String(what),
                                        QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

namespace {

constexpr int kHangUpPollMs = 5;
constexpr int kHangUpWaitMs = 3000;

} // namespace

PtyTransport::PtyTransport(PhoneSession& session, int bytesPerSecond)
    : m_session(session), m_bytesPerSecond(bytesPerSecond),
      m_pump(
          session, [this](const QByteArray& b) { m_line->Send(b); },
          [this] { return m_line->Flushed(); }) {
    m_hangUpTimer.setInterval(kHangUpPollMs);
    QObject::connect(&m_hangUpTimer, &QTimer::timeout, [this] { HangUpWhenRead(); });
}

PtyTransport::~PtyTransport() {
    m_pump.Stop();
    if (!m_link.isEmpty() && QFile::symLinkTarget(m_link) == m_slavePath)
        ::unlink(QFile::encodeName(m_link).constData());
    CloseTerminal();
}

bool PtyTransport::Open(const QString& linkPath, QString* error) {
    if (!linkPath.isEmpty()) {
        const QFileInfo info(linkPath);
        // Only a symlink of ours may be replaced; never a real file or device.
        if (info.exists() && !info.isSymLink()) {
            *error = QStringLiteral("%1 exists and is not a symlink").arg(linkPath);
            return false;
        }
        m_link = info.absoluteFilePath();
    }
    return CreateTerminal(error) && PointLink(error);
}

bool PtyTransport::CreateTerminal(QString* error) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0) {
        *error = Errno("posix_openpt");
        return false;
    }
    const char* name = nullptr;
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0 || !(name = ::ptsname(master))) {
        *error = Errno("grantpt/unlockpt");
        ::close(master);
        return false;
    }
    m_slavePath = QString::fromLocal8Bit(name);
    m_slaveFd = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_slaveFd < 0) {
        *error = Errno("open pty slave");
        ::close(master);
        return false;
    }
    // Raw until the program sets its own mode: no echo or CR/LF rewriting by the kernel.
    termios tio{};
    if (::tcgetattr(m_slaveFd, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(m_slaveFd, TCSANOW, &tio);
    }
    FdLine::Callbacks cb;
    cb.received = [this](const QByteArray& b) { Input(b); };
    cb.closed = [this] { Reopen(); };
    cb.drained = [this] { m_pump.Drained(); };
    m_line = std::make_unique<FdLine>(master, m_bytesPerSecond, cb);
    return true;
}

bool PtyTransport::PointLink(QString* error) {
    if (m_link.isEmpty())
        return true;
    // Build the new link beside the old one and rename it over, so that the path is
    // never missing while a program reopens it.
    const QByteArray target = QFile::encodeName(m_slavePath);
    const QByteArray link = QFile::encodeName(m_link);
    const QByteArray temp = link + ".new" + QByteArray::number(::getpid());
    ::unlink(temp.constData());
    if (::symlink(target.constData(), temp.constData()) != 0 ||
        ::rename(temp.constData(), link.constData()) != 0) {
        *error = QStringLiteral("cannot make the link %1: %2")
                     .arg(m_link, QString::fromLocal8Bit(std::strerror(errno)));
        ::unlink(temp.constData());
        return false;
    }
    return true;
}

void PtyTransport::CloseTerminal() {
    m_line.reset();
    if (m_slaveFd >= 0)
        ::close(m_slaveFd);
    m_slaveFd = -1;
}

void PtyTransport::Input(const QByteArray& bytes) {
    if (m_hangUpTimer.isActive())
        return;
    const EngineOutput out = m_session.Input(bytes);
    m_line->Send(out.bytes);
    if (out.more)
        m_pump.Start();
    if (out.hangUp) {
        m_hangUpClock.start();
        m_hangUpTimer.start();
    }
}

void PtyTransport::Unsolicited(const QByteArray& bytes) {
    if (m_line && !bytes.isEmpty() && !m_hangUpTimer.isActive())
        m_line->Send(bytes);
}

// Closing the master discards what the program has not read yet, so the line drops only
// once the last bytes have been taken (or the program stopped reading).
void PtyTransport::HangUpWhenRead() {
    int unread = 0;
    const bool drained =
        m_line->Flushed() && ::ioctl(m_slaveFd, FIONREAD, &unread) == 0 && unread == 0;
    if (!drained && m_hangUpClock.elapsed() < kHangUpWaitMs)
        return;
    m_hangUpTimer.stop();
    Reopen();
}

void PtyTransport::Reopen() {
    // The new terminal is behind the symlink before the old one closes, so a program that
    // reopens the path as soon as its line drops finds the phone again.
    m_pump.Stop();
    std::unique_ptr<FdLine> oldLine = std::move(m_line);
    const int oldSlave = m_slaveFd;
    m_slaveFd = -1;
    m_session.NewConnection();
    QString error;
    if (!CreateTerminal(&error) || !PointLink(&error))
        std::fprintf(stderr, "mrsms-phone: cannot reopen the line: %s\n", qPrintable(error));
    oldLine.reset();
    if (oldSlave >= 0)
        ::close(oldSlave);
}
