// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SecureFile.h"

#include <QByteArray>
#include <QString>
#include <memory>

class QSaveFile;

// One whole file written so that it cannot lie: the bytes go to a temporary file beside the file
// they replace (or the file its link leads to), and only when every write, the flush and the
// sync to disk have succeeded is it renamed over that file. Any failure removes the temporary
// file and leaves the old one as it was; Error() then names the file and the reason.
//
// Never written in place: where no temporary file can be made beside it, the write fails.
class AtomicFile {
public:
    explicit AtomicFile(const QString& path, SecureFile::Place place = SecureFile::Place::Profile);
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile(); // an open file not committed is dropped

    // After the link check of SecureFile, with its mode rule.
    bool Open();
    // False once any write failed; the later calls then fail too.
    bool Write(const char* data, qint64 size);
    bool Write(const QByteArray& bytes) { return Write(bytes.constData(), bytes.size()); }
    // Flushes, syncs and renames. False (the old file kept) when any step or write failed.
    bool Commit();
    // Drops the temporary file.
    void Cancel();

    QString Path() const { return m_path; }
    // "<file>: <reason>", or empty.
    QString Error() const { return m_error; }
    // The reason alone (a refusal's text names the file itself).
    QString Reason() const { return m_reason; }
    // Whether Open refused a link (Error() says which and why).
    bool Refused() const { return m_refused; }

private:
    bool Fail(const QString& reason);

    QString m_path;
    SecureFile::Place m_place;
    std::unique_ptr<QSaveFile> m_file;
    qint64 m_taken = 0; // of the space left for tests
    bool m_failed = false;
    bool m_refused = false;
    QString m_error;
    QString m_reason;
};
