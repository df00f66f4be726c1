// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

struct stat;

// A lock between programs (and threads) over one file of the profile: the store, the registry.
//
// The lock is a kernel lock (flock) on a lock file beside the file it guards, so a run that was
// killed leaves nothing that blocks the next one: whatever the lock file holds (a process that
// has ended, nothing, junk) it is taken over at once when no process holds the lock. The file
// names its holder (LockFileText) so that a waiting run can say whom it waits for.
// On a file system without locks (flock fails with ENOLCK or EOPNOTSUPP) the lock is the file
// itself: written whole under a name of its own, then given the lock's name unless it is taken,
// so no live maker's lock is ever seen empty. One that names a process that has ended, or that
// holds nothing or junk for a few seconds (a crash of an older run), is taken over.
// A lock file that is a symbolic link, not a plain file of its own, or cannot be opened is
// refused with a message naming it. A folder where no lock file can be made (read-only, full)
// gives Unavailable. While held the file is 0600; it is removed on release.
class FileLock {
public:
    enum class Outcome {
        Acquired,    // held until Release or destruction
        Busy,        // another holder kept it past the time-out
        Refused,     // the lock file is not one we may use (message says why)
        Unavailable, // no lock can be had here (read-only folder): reading is still safe,
                     // changing the guarded file is not
    };
    struct Result {
        Outcome outcome = Outcome::Refused;
        // Busy: who holds it. Refused, Unavailable: what is wrong, naming the file.
        QString message;
        // Acquired: a note on what was taken over (a lock left by an ended run, junk), or "".
        QString notice;
        bool Held() const { return outcome == Outcome::Acquired; }
    };

    // lockPath: the lock file. appName is written into it for the message of a waiting run.
    explicit FileLock(const QString& lockPath, const QString& appName = QString());
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

    // Tries once (timeoutMs 0) or until timeoutMs have passed. onWait is called once, with
    // the holder ("mrsms-cli (process 123)"), when the first try finds the lock held. Two
    // FileLock objects on one file exclude each other within one process too.
    Result Acquire(int timeoutMs, const std::function<void(const QString& holder)>& onWait = {});
    bool IsHeld() const { return m_fd >= 0; }
    void Release();

    QString Path() const { return m_path; }

    // Who the lock file names, as a waiting run shows it; "another program" when it names no one.
    static QString DescribeHolder(const QByteArray& content);

    // Test seam: called at steps where a stalled run must not let another in: "created" (our
    // lock is written under a name of its own, not yet under the lock's) and "guarded" (a stale
    // lock file is about to be removed under the take-over guard). nullptr for none.
    static void SetStepHookForTest(void (*hook)(const char* step));

private:
    enum class Try { Acquired, Busy, Refused, Unavailable, Changed };
    Try TryOnce(Result& result);
    Try OpenFile(int& fd, bool& writable, bool& created, Result& result) const;
    void WriteOwnInfo(Result& result);
    enum class Kernel { Unknown, Locks, NoLocks };
    Kernel ProbeKernelLocks() const;
    // The lock without flock: the file itself, put in place whole with our name in it.
    Try TryLockless(Result& result);
    Try JudgeExisting(Result& result);
    Try JudgeHolder(int fd, const struct stat& st, Result& result);
    Try TakeOverStale(const struct stat& judged, const QByteArray& content, Result& result);
    Try TakeGuard(const QByteArray& guard, int& fd, Result& result) const;
    QByteArray ReadContent() const;

    QString m_path;
    QString m_appName;
    int m_fd = -1;
    Kernel m_kernel = Kernel::Unknown; // whether flock works beside the lock file
    QString m_takenOver; // the notice of a take-over made by an earlier try of this Acquire
};
