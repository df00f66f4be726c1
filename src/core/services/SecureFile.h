#pragma once

#include <QByteArray>
#include <QString>

// Files that hold messages, contacts, logs or the password digest are the user's alone (0600),
// and whole-file writes replace the old file only once the new one is complete.
namespace SecureFile {

// Writes bytes to a new file beside path and renames it over path. On failure the old file is
// untouched and error says why.
bool WriteAtomic(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Creates or appends to a file with owner-only permissions (for logs).
bool Append(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Sets owner read/write only.
void MakePrivate(const QString& path);

} // namespace SecureFile
