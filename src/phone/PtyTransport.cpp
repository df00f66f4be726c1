#include "phone/PtyTransport.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

QString Errno(const char* what) {
    return QStringLiteral("%1: %2").arg(QLatin1String(what),
                                        QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

PtyTransport::PtyTransport(PhoneSession& session, int bytesPerSecond)
    : m_session(session), m_bytesPerSecond(bytesPerSecond) {}

PtyTransport::~PtyTransport() {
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
        *error = Errno("symlink");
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
    const EngineOutput out = m_session.Input(bytes);
    m_line->Send(out.bytes);
    if (out.hangUp)
        m_line->CloseWhenFlushed();
}

void PtyTransport::Reopen() {
    CloseTerminal();
    m_session.NewConnection();
    QString error;
    if (!CreateTerminal(&error) || !PointLink(&error))
        std::fprintf(stderr, "mrsms-phone: cannot reopen the line: %s\n", qPrintable(error));
}
