// SPDX-License-Identifier: GPL-3.0-or-later
#include "AtomicFile.h"

#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

QString ErrnoText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

bool SyncFd(int fd) {
    int r;
    do {
        r = ::fsync(fd);
    } while (r < 0 && errno == EINTR);
    return r == 0;
}

} // namespace

AtomicFile::AtomicFile(const QString& path, SecureFile::Place place)
    : m_path(path), m_place(place) {}

AtomicFile::~AtomicFile() {
    Cancel();
}

bool AtomicFile::Fail(const QString& reason) {
    m_failed = true;
    if (m_reason.isEmpty()) {
        m_reason = reason;
        m_error = QStringLiteral("%1: %2").arg(m_path, reason);
    }
    return false;
}

bool AtomicFile::Open() {
    const QString refused = SecureFile::RefusedLink(m_path, m_place);
    if (!refused.isEmpty()) {
        m_failed = true;
        m_refused = true;
        m_reason = refused;
        m_error = refused;
        return false;
    }
    const bool setMode = SecureFile::SetsMode(m_path, m_place);
    m_file = std::make_unique<QSaveFile>(m_path);
    // Never in place: a file rewritten where it stands is half old, half new when a write fails.
    m_file->setDirectWriteFallback(false);
    if (!m_file->open(QIODevice::WriteOnly))
        return Fail(m_file->errorString());
    // The new file has the old one's mode until now (QSaveFile copies it).
    if (setMode && !m_file->setPermissions(SecureFile::kOwnerOnly))
        return Fail(m_file->errorString());
    return true;
}

bool AtomicFile::Write(const char* data, qint64 size) {
    if (m_failed || !m_file)
        return m_failed ? false : Fail(QStringLiteral("the file is not open"));
    const qint64 fits = SecureFile::TakeSpace(size);
    m_taken += fits;
    if (fits > 0 && m_file->write(data, fits) != fits)
        return Fail(m_file->errorString());
    if (fits < size)
        return Fail(ErrnoText(ENOSPC));
    return true;
}

bool AtomicFile::Commit() {
    if (m_failed || !m_file) {
        Cancel();
        return m_failed ? false : Fail(QStringLiteral("the file is not open"));
    }
    // QSaveFile buffers: a failed flush shows only here, and commit() would rename regardless.
    if (!m_file->flush() || m_file->error() != QFileDevice::NoError) {
        Fail(m_file->errorString());
        Cancel();
        return false;
    }
    if (!SyncFd(m_file->handle())) {
        Fail(ErrnoText(errno));
        Cancel();
        return false;
    }
    if (!m_file->commit()) {
        Fail(m_file->errorString());
        m_file.reset(); // the temporary file is gone
        SecureFile::ReturnSpace(m_taken);
        m_taken = 0;
        return false;
    }
    m_file.reset();
    m_taken = 0;
    return true;
}

void AtomicFile::Cancel() {
    if (!m_file)
        return;
    m_file->cancelWriting();
    m_file.reset(); // removes the temporary file
    SecureFile::ReturnSpace(m_taken);
    m_taken = 0;
}
