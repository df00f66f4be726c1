// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A small tmpfs mounted over a folder in a mount namespace of this test's own, for tests of a
// really full disk. Needs root (or CAP_SYS_ADMIN); Mount says why not otherwise and the test
// skips. The programs a test starts afterwards see the same mount.
//
//   SmallDisk disk;
//   const QString why = disk.Mount(profile.Dir(), 64);
//   if (!why.isEmpty()) GTEST_SKIP() << why.toStdString();
//   disk.Fill(0); // nothing left

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

class SmallDisk {
public:
    SmallDisk() = default;
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    ~SmallDisk() { Unmount(); }

    // Empty when mounted, else why not.
    QString Mount(const QString& dir, int sizeKb) {
        if (::geteuid() != 0)
            return QStringLiteral("a tmpfs of its own needs root");
        static const QString entered = EnterNamespace();
        if (!entered.isEmpty())
            return entered;
        const QByteArray options = "size=" + QByteArray::number(sizeKb) + "k,mode=0700";
        if (::mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", 0, options.constData()) !=
            0)
            return QStringLiteral("mount -t tmpfs: %1")
                .arg(QString::fromLocal8Bit(std::strerror(errno)));
        m_dir = dir;
        return QString();
    }
    void Unmount() {
        if (m_dir.isEmpty())
            return;
        ::umount2(QFile::encodeName(m_dir).constData(), MNT_DETACH);
        m_dir.clear();
    }

    // Fills the disk with a file of its own until at most `leave` bytes are free.
    bool Fill(qint64 leave) {
        const QByteArray path = QFile::encodeName(FillerPath());
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fd < 0)
            return false;
        const QByteArray block(4096, 'f');
        while (::write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        bool ok = errno == ENOSPC;
        if (ok && leave > 0) {
            struct stat st {};
            ok = ::fstat(fd, &st) == 0 && ::ftruncate(fd, qMax<off_t>(0, st.st_size - leave)) == 0;
        }
        ::close(fd);
        return ok;
    }
    void Unfill() { QFile::remove(FillerPath()); }
    QString FillerPath() const { return m_dir + QStringLiteral("/.filler"); }
    qint64 Free() const {
        struct statvfs s {};
        return ::statvfs(QFile::encodeName(m_dir).constData(), &s) == 0
                   ? qint64(s.f_bavail) * qint64(s.f_frsize)
                   : -1;
    }

private:
    static QString EnterNamespace() {
        if (::unshare(CLONE_NEWNS) != 0)
            return QStringLiteral("unshare(CLONE_NEWNS): %1")
                .arg(QString::fromLocal8Bit(std::strerror(errno)));
        // Mounts made here stay here.
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return QStringLiteral("mount --make-rprivate /: %1")
                .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return QString();
    }

    QString m_dir;
};
